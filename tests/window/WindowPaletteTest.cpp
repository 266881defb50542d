#include <gtest/gtest.h>

#include <memory>

#include "app/window/render/Palette.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderers.h"

namespace furrow::testing {
namespace {

// A picture taken mid-run colours the materials for that picture only. A
// renderer that copied its material before then (the scrolling arrows do)
// must be coloured too, and every colour put back afterwards.
TEST(WindowPalette, APictureColoursSharedMaterialsAndEarlyCopiesThenPutsThemBack) {
    Engine engine;
    auto scene = std::make_unique<Scene>();
    auto arrows = std::make_unique<SceneObject>("Arrows");
    MeshRenderer& copied = arrows->AddComponent<MeshRenderer>();
    copied.material = "GuideArrows";
    auto painted = std::make_unique<SceneObject>("Painted");
    MeshRenderer& ownColour = painted->AddComponent<MeshRenderer>();
    ownColour.material = "GuideArrows";
    scene->roots.push_back(std::move(arrows));
    scene->roots.push_back(std::move(painted));
    engine.Scenes().Activate(std::move(scene));
    copied.OwnMaterial().textureOffsets["_MainTex"] = {0.25f, 0};
    const Color red{1, 0, 0, 1};
    ownColour.OwnMaterial().color = red;

    MaterialPalette palette;
    const Color slate{0.2f, 0.25f, 0.3f, 1};
    palette.colors["GuideArrows"] = slate;
    PaletteChanges changes = ApplyPalette(palette, engine.Module<MaterialLibrary>());
    ApplyPaletteToCopies(palette, engine, changes);
    EXPECT_EQ(engine.Module<MaterialLibrary>().Shared("GuideArrows").color, slate);
    EXPECT_EQ(copied.CurrentMaterial().color, slate);
    EXPECT_EQ(ownColour.CurrentMaterial().color, red) << "a colour of its own is kept";

    changes.Undo();
    EXPECT_EQ(engine.Module<MaterialLibrary>().Shared("GuideArrows").color, Color{});
    EXPECT_EQ(copied.CurrentMaterial().color, Color{});
    EXPECT_EQ(ownColour.CurrentMaterial().color, red);
}

}  // namespace
}  // namespace furrow::testing
