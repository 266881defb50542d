#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "OffscreenWindow.h"
#include "ads/AdService.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderers.h"

namespace furrow::testing {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 240;

// A grey guide marking flat on the ground, seen from straight above with its
// length running up the picture.
class WindowArrowsTest : public OffscreenWindowTest {
protected:
    WindowArrowsTest() : OffscreenWindowTest(kWidth, kHeight) {}

    void SetUp() override {
        OffscreenWindowTest::SetUp();
        if (IsSkipped()) return;
        engine_.Module<AdService>().AnswerConsent(true);
        auto scene = std::make_unique<Scene>();
        auto camera = std::make_unique<SceneObject>("Camera");
        camera->GetTransform().SetLocalPosition({0, 5, 0});
        camera->GetTransform().SetLocalRotation(Quaternion::Euler({90, 0, 0}));
        camera->AddComponent<Camera>();
        scene->roots.push_back(std::move(camera));
        auto marking = std::make_unique<SceneObject>("Marking");
        marking->GetTransform().SetLocalPosition({0, 0.03f, 0});
        marking->GetTransform().SetLocalScale({1.2f, 0.02f, 4});
        marking_ = &marking->AddComponent<MeshRenderer>();
        scene->roots.push_back(std::move(marking));
        engine_.Scenes().Activate(std::move(scene));
        marking_->OwnMaterial().color = {0.4f, 0.4f, 0.4f, 1};
        StartGame(engine_);
    }

    // Which rows of the picture's middle column are drawn yellow.
    std::vector<bool> YellowRows() {
        game_->Draw();
        int width = 0, height = 0;
        std::vector<unsigned char> pixels = window_->ReadPixels(width, height);
        std::vector<bool> rows;
        for (int y = 0; y < height; ++y) {
            // Pixels take four bytes each, row after row; in a picture 160 wide the middle column
            // is x 80.
            const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + width / 2) * 4];
            rows.push_back(p[0] > 150 && p[1] > 120 && p[2] < 90);
        }
        return rows;
    }

    Engine engine_;
    MeshRenderer* marking_ = nullptr;
};

TEST_F(WindowArrowsTest, ArrowsShowOnlyOnAScrolledTextureAndMoveWithIt) {
    std::vector<bool> plain = YellowRows();
    EXPECT_EQ(std::count(plain.begin(), plain.end(), true), 0) << "a marking without a moved texture has no arrows";

    // Setting an offset is what brings the arrows out, even when the offset is zero.
    marking_->OwnMaterial().SetMainTextureOffset({0, 0});
    std::vector<bool> start = YellowRows();
    int yellow = static_cast<int>(std::count(start.begin(), start.end(), true));
    EXPECT_GT(yellow, 20) << "arrows painted on the marking";

    // Half an arrow's repeat on, the stripes stand where the gaps were.
    marking_->OwnMaterial().SetMainTextureOffset({-0.25f, 0});
    std::vector<bool> moved = YellowRows();
    int stillYellow = 0;
    for (size_t row = 0; row < start.size(); ++row) stillYellow += start[row] && moved[row];
    // The yellow total must hold within three rows, which shows that the arrows moved and did not
    // just vanish; the overlap check alone would pass on an empty picture.
    EXPECT_NEAR(static_cast<int>(std::count(moved.begin(), moved.end(), true)), yellow, 3);
    EXPECT_LT(stillYellow, yellow / 4);

    // A whole repeat on, they are back where they started (give or take a
    // row where an edge falls on a pixel's centre).
    marking_->OwnMaterial().SetMainTextureOffset({-0.5f, 0});
    std::vector<bool> repeated = YellowRows();
    int differing = 0;
    for (size_t row = 0; row < start.size(); ++row) differing += start[row] != repeated[row];
    EXPECT_LE(differing, 2);
}

}  // namespace
}  // namespace furrow::testing
