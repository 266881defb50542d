#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <epoxy/gl.h>

#include "OffscreenWindow.h"
#include "app/window/Context.h"
#include "app/window/ui/Quads.h"

namespace furrow::testing {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 200;

struct Ink {
    ScreenRect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    int pixels = 0;
    int partial = 0;  // edge pixels the rasteriser smoothed

    float Height() const { return box.max.y - box.min.y + 1; }
    float Width() const { return box.max.x - box.min.x + 1; }
};

class WindowText : public OffscreenWindowTest {
protected:
    WindowText() : OffscreenWindowTest(kWidth, kHeight) {}
};

// White text on black, drawn at two sizes into an offscreen window and
// measured by the pixels it inks.
TEST_F(WindowText, IsSetInTheFontAtEachSize) {
    WindowQuads quads;
    const Vector2 smallCenter{100, 100}, largeCenter{280, 100};
    const float smallSize = 18, largeSize = 36;
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    quads.AddText("Harvest", smallCenter, smallSize, {1, 1, 1, 1});
    quads.AddText("Harvest", largeCenter, largeSize, {1, 1, 1, 1});
    quads.Flush({kWidth, kHeight});
    int width = 0, height = 0;
    std::vector<unsigned char> pixels = window_->ReadPixels(width, height);

    auto measure = [&](float fromX, float toX) {
        Ink ink;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = static_cast<int>(fromX); x < static_cast<int>(toX); ++x) {
                int value = pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                if (value < 30) continue;
                ++ink.pixels;
                ink.partial += value < 220;
                float fx = static_cast<float>(x), fy = static_cast<float>(y);
                ink.box = {{std::min(ink.box.min.x, fx), std::min(ink.box.min.y, fy)},
                           {std::max(ink.box.max.x, fx), std::max(ink.box.max.y, fy)}};
            }
        }
        return ink;
    };
    Ink small = measure(0, 190), large = measure(190, kWidth);
    ASSERT_GT(small.pixels, 50);
    ASSERT_GT(large.pixels, 200);
    // Twice the size inks twice as tall and wide, and four times the area, give or take the hinting.
    EXPECT_NEAR(large.Height() / small.Height(), 2, 0.3);
    EXPECT_NEAR(large.Width() / small.Width(), 2, 0.3);
    EXPECT_NEAR(static_cast<float>(large.pixels) / static_cast<float>(small.pixels), 4, 1.2);
    // A smoothed outline, not blocks: many edge pixels are part-covered.
    EXPECT_GT(small.partial * 5, small.pixels);
    // Centred on the point given, across and (by the capitals) up.
    for (const auto& [ink, center] : {std::pair{small, smallCenter}, std::pair{large, largeCenter}}) {
        EXPECT_NEAR(ink.box.Center().x, center.x, 2);
        EXPECT_NEAR(ink.box.Center().y, center.y, 2);
    }
    // The measure agrees with what is drawn.
    EXPECT_NEAR(quads.TextSize("Harvest", largeSize).x, large.Width(), 4);
}

}  // namespace
}  // namespace furrow::testing
