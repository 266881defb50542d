#include <gtest/gtest.h>

#include <SDL.h>

#include "../platform/TempProject.h"
#include "OffscreenWindow.h"
#include "app/desktop/Settings.h"

namespace furrow::testing {
namespace {

void PressF11() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

class WindowSettings : public OffscreenWindowTest {
protected:
    WindowSettings() : OffscreenWindowTest(400, 300) {}
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        if (IsSkipped()) return;
        StartGame(engine_);
    }

    Engine engine_;
};

// F11 goes full screen, and the settings file remembers it with the window
// it was before, which is what the game opens when it goes back.
TEST_F(WindowSettings, FullScreenIsRememberedWithTheWindowBeforeIt) {
    PressF11();
    ASSERT_TRUE(game_->Frame());
    const WindowPlacement full = window_->Placement();
    EXPECT_TRUE(full.fullscreen);
    EXPECT_EQ(full.width, 400);
    EXPECT_EQ(full.height, 300);

    TempProject home;
    SettingsFile settings(home.Dir() / "settings.ini");
    ASSERT_EQ(settings.RememberWindow(full, {"width", "height", "x", "y", "fullscreen"}), "");
    SettingsFile next(home.Dir() / "settings.ini");
    EXPECT_TRUE(next.Settings().window.fullscreen);
    EXPECT_EQ(next.Settings().window.width, 400);

    PressF11();
    ASSERT_TRUE(game_->Frame());
    const WindowPlacement back = window_->Placement();
    EXPECT_FALSE(back.fullscreen);
    EXPECT_EQ(back.width, 400);
    EXPECT_EQ(back.height, 300);
}

}  // namespace
}  // namespace furrow::testing
