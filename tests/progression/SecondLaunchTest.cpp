/*
 * Plays two scripted headless runs of the whole game against one save folder and checks that the
 * second finds the profile name, volumes and control choice set in the first.
 */
#include <gtest/gtest.h>

#include "../app/RunFurrow.h"
#include "../platform/TempProject.h"

namespace furrow::testing {
namespace {

// Two runs of the game on one save folder: what the first leaves in the
// store is what the second opens on.
TEST(SecondLaunch, OpensOnTheMenuWithTheSettingsTheFirstLeft) {
    TempProject folder;
    // Both runs are given this folder, which lies inside the temporary project.
    std::string saves = (folder.Dir() / "saves").string();
    std::string first = folder.Write("first.scn", R"(boot
wait 1.1
expect-active $MainMenuManager.ProfilePanel true
type Canvas/ProfilePanel/NameField "Farmer Jo"
click Canvas/ProfilePanel/SaveProfile
click Canvas/MenuPanel/Settings
call Canvas/SettingsPanel/SFXSlider Slider.SetValue 0.3
call Canvas/SettingsPanel/MusicSlider Slider.SetValue 0.6
click Canvas/SettingsPanel/Wheel
)").string();
    // This script changes nothing itself, so each value it expects must come from the save folder.
    // The profile panel stays closed because a name is already stored.
    std::string second = folder.Write("second.scn", R"(boot
wait 1.1
expect-scene MainMenu
expect-active $MainMenuManager.ProfilePanel false
expect-active $MainMenuManager.MenuPanel true
expect-near Canvas/SettingsPanel/SFXSlider Slider.value 0.3 1e-6
expect-near Canvas/SettingsPanel/MusicSlider Slider.value 0.6 1e-6
expect-near SoundManager/Music AudioSource.volume 0.6 1e-6
expect-self $MainMenuManager.Control2 true
expect-text Canvas/MenuPanel/Name "Farmer Jo"
)").string();
    // The order matters: the second script fails unless the first has already saved its settings.
    for (const std::string& script : {first, second}) {
        Outcome run = RunFurrow("play --headless --script '" + script + "' --save-dir '" + saves + "'");
        EXPECT_EQ(run.status, 0) << script << "\n" << run.output;
        EXPECT_NE(run.output.find("scenario passed"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace furrow::testing
