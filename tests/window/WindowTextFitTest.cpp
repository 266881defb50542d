#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "OffscreenWindow.h"
#include "PlacedOnCanvas.h"
#include "Picture.h"
#include "ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGraphics.h"

namespace furrow::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr ScreenRect kPanel{{120, 200}, {520, 300}};
constexpr ScreenRect kLabel{{220, 60}, {420, 110}};
constexpr const char* kBriefing =
    "Drive your tractor and attach trolly of slide and play house to reach at destination by following arrows ASAP!";

// The ink of light text on a dark backdrop: its bounding box and how many
// pixel rows it covers.
struct Ink {
    ScreenRect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    int pixels = 0;
};

Ink InkIn(const Picture& picture, const ScreenRect& area) {
    Ink ink;
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y) {
        for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) {
            if (picture.At(x, y).Brightness() < 3 * 150) continue;
            ++ink.pixels;
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            ink.box = {{std::min(ink.box.min.x, fx), std::min(ink.box.min.y, fy)},
                       {std::max(ink.box.max.x, fx), std::max(ink.box.max.y, fy)}};
        }
    }
    return ink;
}

// A long briefing in a panel's rectangle, and a short label in its own, on
// a dark backdrop, drawn in an offscreen window.
class WindowTextFit : public OffscreenWindowTest {
protected:
    WindowTextFit() : OffscreenWindowTest(kWidth, kHeight) {}

    void SetUp() override {
        OffscreenWindowTest::SetUp();
        if (IsSkipped()) return;
        engine_.Module<AdService>().AnswerConsent(true);
        auto scene = std::make_unique<Scene>();
        auto canvas = std::make_unique<SceneObject>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<Image>().color = {0.05f, 0.05f, 0.05f, 1};
        briefing_ = &PlacedOnCanvas(*canvas, "Briefing", kPanel).AddComponent<Text>();
        briefing_->text = kBriefing;
        briefing_->fontSize = 24;
        label_ = &PlacedOnCanvas(*canvas, "Label", kLabel).AddComponent<Text>();
        label_->text = "Ok";
        label_->fontSize = 24;
        scene->roots.push_back(std::move(canvas));
        engine_.Scenes().Activate(std::move(scene));
        StartGame(engine_);
    }

    Engine engine_;
    Text* briefing_ = nullptr;
    Text* label_ = nullptr;
};

TEST_F(WindowTextFit, ALongTextWrapsInsideItsRectangleAndAShortOneStaysAsItIs) {
    Picture picture = Drawn();
    const ScreenRect everywhere{{0, 0}, {kWidth, kHeight}};
    Ink briefing = InkIn(picture, {{0, 150}, {kWidth, kHeight}});
    ASSERT_GT(briefing.pixels, 500);
    EXPECT_GE(briefing.box.min.x, kPanel.min.x);
    EXPECT_LE(briefing.box.max.x, kPanel.max.x);
    EXPECT_GE(briefing.box.min.y, kPanel.min.y);
    EXPECT_LE(briefing.box.max.y, kPanel.max.y);
    // Set on several lines: far taller than one line of it.
    EXPECT_GT(briefing.box.Size().y, 2 * 24 * 0.7f);

    // A label that fits keeps its size and its one line, centred.
    Ink label = InkIn(picture, {{0, 0}, {kWidth, 150}});
    ASSERT_GT(label.pixels, 50);
    EXPECT_LT(label.box.Size().y, 24);
    EXPECT_GT(label.box.Size().y, 24 * 0.6f);
    EXPECT_NEAR(label.box.Center().x, kLabel.Center().x, 3);
    EXPECT_EQ(InkIn(picture, everywhere).pixels, briefing.pixels + label.pixels) << "nothing drawn elsewhere";
}

}  // namespace
}  // namespace furrow::testing
