#include <gtest/gtest.h>

#include <SDL.h>

#include "../platform/TempProject.h"
#include "OffscreenWindow.h"
#include "app/setup/Settings.h"
#include "app/window/Game.h"
#include "platform/core/Engine.h"

namespace furrow::testing {
namespace {

void PressF11() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// F11 goes full screen, and the settings file remembers it with the window
// it was before, which is what the game opens when it goes back.
TEST(WindowSettings, FullScreenIsRememberedWithTheWindowBeforeIt) {
    std::string whyNot;
    std::unique_ptr<WindowContext> window = OpenOffscreenWindow(400, 300, whyNot);
    if (!window) GTEST_SKIP() << whyNot;
    Engine engine;
    WindowGame game(engine, *window);
    PressF11();
    ASSERT_TRUE(game.Frame());
    const WindowPlacement full = window->Placement();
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
    ASSERT_TRUE(game.Frame());
    const WindowPlacement back = window->Placement();
    EXPECT_FALSE(back.fullscreen);
    EXPECT_EQ(back.width, 400);
    EXPECT_EQ(back.height, 300);
}

}  // namespace
}  // namespace furrow::testing
