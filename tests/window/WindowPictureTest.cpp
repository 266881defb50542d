/*
 * Checks how a UI image is drawn by sampling pixels of an offscreen window: its picture, tint,
 * fill, pressed look and pointer highlight. The fixture writes small PNG files, registers them
 * with the engine's assets and puts one object on a canvas that is image, pedal and button at
 * once. Each test picks a sprite, changes one thing about the image or its input, takes a picture
 * with Drawn() and compares colours at known points. Screen points count from the bottom left, so
 * a larger y is higher up.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "OffscreenWindow.h"
#include "../platform/TempProject.h"
#include "PlacedOnCanvas.h"
#include "Picture.h"
#include "ads/AdService.h"
#include "app/window/Context.h"
#include "app/window/Game.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/DrivingButton.h"

namespace furrow::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// 240 by 160 pixels centred on (160, 120). The 16 texels across are stretched to 15 pixels each
// and the halves meet at x = 160, so samples at x = 100 and x = 220 lie 60 pixels from the seam,
// clear of blending between the colours.
constexpr ScreenRect kShown{{40, 40}, {280, 200}};
constexpr int kSide = 16;

// Wide enough for rounding and filtering, yet narrow enough to tell the halves apart: their red
// and blue channels differ by 210.
bool Near(Rgb p, Rgb want) {
    return std::abs(p.r - want.r) < 40 && std::abs(p.g - want.g) < 40 && std::abs(p.b - want.b) < 40;
}

// An image on a canvas in an offscreen window, showing pictures written to a
// scratch folder: a red left half and a blue right half (opaque or
// clear), or a file that is no PNG at all. The image is a button, too.
class WindowPictureTest : public OffscreenWindowTest {
protected:
    WindowPictureTest() : OffscreenWindowTest(kWidth, kHeight) {}

    void SetUp() override {
        OffscreenWindowTest::SetUp();
        // The base class's skip ends only its own SetUp, so this one has to stop as well.
        if (IsSkipped()) return;
        engine_.Module<AdService>().AnswerConsent(true);
        folder_ = scratch_.Dir();

        WriteHalves(folder_ / "halves.png", 255);
        WriteHalves(folder_ / "left-only.png", 0);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the file is used.
        std::ofstream(folder_ / "broken.png") << "not a picture";
        // Written with its namespace because plain Picture in these tests means the pixels read
        // back from the window.
        halves_ = &engine_.Assets().AddPicture(furrow::Picture{"halves", folder_ / "halves.png"});
        broken_ = &engine_.Assets().AddPicture(furrow::Picture{"broken", folder_ / "broken.png"});
        leftOnly_ = &engine_.Assets().AddPicture(furrow::Picture{"left-only", folder_ / "left-only.png"});

        auto scene = std::make_unique<Scene>();
        auto canvas = std::make_unique<SceneObject>("Canvas");
        canvas->AddComponent<Canvas>();
        // Three components share this object, so the tests can hold the pedal or hover the button
        // and see the effect on the image. The kept pointers do not own anything; the scene does.
        SceneObject& shown = PlacedOnCanvas(*canvas, "Shown", kShown);
        image_ = &shown.AddComponent<Image>();
        pedal_ = &shown.AddComponent<DrivingButton>();
        shown.AddComponent<Button>();
        scene->roots.push_back(std::move(canvas));
        engine_.Scenes().Activate(std::move(scene));
        StartGame(engine_);
    }

    // A red left half and a blue right half of opacity `rightAlpha`.
    static void WriteHalves(const std::filesystem::path& file, unsigned char rightAlpha) {
        std::vector<unsigned char> pixels(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Rows follow one another with four bytes a pixel: x = 3, y = 2 starts at (2 * 16
                // + 3) * 4 = 140.
                unsigned char* p = &pixels[static_cast<size_t>((y * kSide + x) * 4)];
                bool left = x < kSide / 2;
                p[0] = left ? 230 : 20;
                p[1] = 20;
                p[2] = left ? 20 : 230;
                // A clear right half still keeps its blue colour values, so drawing that ignored
                // alpha would show up as blue.
                p[3] = left ? 255 : rightAlpha;
            }
        }
        ASSERT_TRUE(stbi_write_png(file.c_str(), kSide, kSide, 4, pixels.data(), kSide * 4));
    }

    size_t FaultsNaming(const std::string& what) const {
        const auto& faults = engine_.Faults();
        return static_cast<size_t>(std::count_if(faults.begin(), faults.end(), [&](const std::string& fault) {
            return fault.find(what) != std::string::npos;
        }));
    }

    Engine engine_;
    TempProject scratch_;  // its own folder, so runs side by side never share one
    std::filesystem::path folder_;
    const furrow::Picture* halves_ = nullptr;
    const furrow::Picture* broken_ = nullptr;
    const furrow::Picture* leftOnly_ = nullptr;
    Image* image_ = nullptr;
    DrivingButton* pedal_ = nullptr;
};

TEST_F(WindowPictureTest, ImageShowsItsPictureTintedAndCutByItsFill) {
    using Check = bool (*)(Rgb);
    struct Case {
        const char* what;
        Color color;
        float fill;
        Check left, right;  // at a quarter and three quarters across
    };
    Check red = [](Rgb p) { return Near(p, {230, 20, 20}); };
    Check blue = [](Rgb p) { return Near(p, {20, 20, 230}); };
    // The tint multiplies channel by channel: blue (20, 20, 230) times yellow (1, 1, 0) gives (20,
    // 20, 0). The red half becomes (230, 20, 0), which the `red` check still accepts.
    Check black = [](Rgb p) { return Near(p, {20, 20, 0}); };
    // Fixes no exact dimming, only that blue still leads and has dropped well below its full 230.
    Check dimBlue = [](Rgb p) { return p.b > p.r && p.b < 180; };
    const Case cases[] = {
        {"untinted", {1, 1, 1, 1}, 1, red, blue},
        {"tinted yellow: blue turns dark", {1, 1, 0, 1}, 1, red, black},
        {"half filled: the rest is dimmed", {1, 1, 1, 1}, 0.5f, red, dimBlue},
    };
    image_->sprite = halves_;
    const float y = kShown.Center().y;
    // x = 100 and x = 220. With a fill of 0.5 the cut falls at x = 160, so the left sample is
    // inside the filled part and the right one beyond it.
    const float quarter = kShown.min.x + kShown.Size().x / 4, threeQuarters = kShown.min.x + kShown.Size().x * 3 / 4;
    for (const Case& c : cases) {
        // Every case sets both colour and fill, so nothing is left over from the case before.
        image_->color = c.color;
        image_->SetFillAmount(c.fill);
        Picture picture = Drawn();
        Rgb left = picture.At(Vector2{quarter, y}), right = picture.At(Vector2{threeQuarters, y});
        EXPECT_TRUE(c.left(left)) << c.what << ": " << left.r << ' ' << left.g << ' ' << left.b;
        EXPECT_TRUE(c.right(right)) << c.what << ": " << right.r << ' ' << right.g << ' ' << right.b;
    }
    EXPECT_TRUE(engine_.Faults().empty());
}

TEST_F(WindowPictureTest, UnreadablePictureIsReportedOnceAndDrawnAsItsColour) {
    image_->sprite = broken_;
    image_->color = {0.1f, 0.8f, 0.1f, 1};
    Picture first = Drawn();
    // Drawn twice on purpose: the fault count must stay at one, and the second frame must look
    // like the first.
    Picture second = Drawn();
    EXPECT_EQ(FaultsNaming("broken.png"), 1u);
    for (const Picture* picture : {&first, &second}) {
        // The image's own colour in bytes: 0.1 * 255 is about 25 and 0.8 * 255 is 204.
        EXPECT_TRUE(Near(picture->At(kShown.Center()), {25, 204, 25}));
        EXPECT_TRUE(Near(picture->At(Vector2{kShown.min.x + 10, kShown.Center().y}), {25, 204, 25}));
    }
}

// A pedal held down is drawn pushed in: darker, and a little lower.
TEST_F(WindowPictureTest, HeldPedalIsDrawnPushedIn) {
    image_->sprite = halves_;
    Vector2 left{kShown.min.x + kShown.Size().x / 4, kShown.Center().y};
    Picture resting = Drawn();
    pedal_->SetPressed(true);
    Picture held = Drawn();
    EXPECT_LT(held.At(left).r, resting.At(left).r - 30);
    // One pixel inside the bottom edge the resting picture is still plain red, which shows that it
    // fills its rectangle before the press.
    EXPECT_TRUE(Near(resting.At(Vector2{left.x, kShown.min.y + 1}), {230, 20, 20}));
    // (161, 14, 14) is the red half at 0.7 of its brightness. One pixel inside the top edge that
    // colour must be gone, because the picture has moved down.
    EXPECT_FALSE(Near(held.At(Vector2{left.x, kShown.max.y - 1}), {161, 14, 14})) << "the top edge has sunk";
}

// The pointer's highlight lights the picture, not the clear part of its square.
TEST_F(WindowPictureTest, HighlightOverAPictureKeepsItsShape) {
    image_->sprite = leftOnly_;
    const float y = kShown.Center().y;
    Vector2 left{kShown.min.x + kShown.Size().x / 4, y}, right{kShown.min.x + kShown.Size().x * 3 / 4, y};
    // Run before the plain picture, so that both pictures come from a game already under way and
    // differ by the pointer.
    ASSERT_TRUE(game_->Frame());
    Picture plain = Drawn();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = static_cast<int>(left.x);
    // SDL counts y from the top and these points from the bottom, hence the flip: a height of 200
    // would become 40.
    motion.motion.y = kHeight - static_cast<int>(left.y);
    // SDL returns 1 only when the event was queued; 0 means filtered out and a negative value an
    // error.
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    // The event waits in SDL's queue until the game polls it, so frames have to run before the
    // second picture is taken.
    ASSERT_TRUE(game_->Frame());
    ASSERT_TRUE(game_->Frame());
    Picture hovered = Drawn();
    EXPECT_GT(hovered.At(left).Brightness(), plain.At(left).Brightness() + 25) << "the red half, washed lighter";
    Rgb before = plain.At(right), after = hovered.At(right);
    // Much tighter than Near, whose margin of 40 would let a faint wash over the clear half go
    // unnoticed.
    EXPECT_TRUE(std::abs(after.r - before.r) < 4 && std::abs(after.g - before.g) < 4 && std::abs(after.b - before.b) < 4)
        << "the clear half shows what is behind it, as before";
}

}  // namespace
}  // namespace furrow::testing
