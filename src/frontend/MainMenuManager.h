#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "progression/MenuHost.h"

namespace furrow {

class Engine;
class Image;
class Slider;
class Text;
struct AudioClip;
struct Picture;

// The main menu scene's controller: opens on the profile panel or the menu,
// restores the sound settings into the sliders and the sound service, marks
// the control mode, and carries the operations that the menu's buttons and
// sliders are bound to. The level map and the garage reach its panels, its
// click sound and its adverts as their MenuHost.
class MainMenuManager : public Component, public MenuHost {
public:
    Slider* SFXSlider = nullptr;
    Slider* MusicSlider = nullptr;
    std::vector<Text*> ProfileName;
    Text* AgePlayer = nullptr;
    std::vector<Image*> AvatarDP;
    std::vector<Image*> CountryFlags;
    std::vector<const Picture*> AllAvatar;
    std::vector<const Picture*> AllFlags;
    SceneObject* Control1 = nullptr;  // mark of the touch buttons
    SceneObject* Control2 = nullptr;  // mark of the steering wheel
    SceneObject* ProfilePanel = nullptr;
    SceneObject* MenuPanel = nullptr;
    SceneObject* MenuCam = nullptr;
    SceneObject* RewardFail = nullptr;
    SceneObject* RewardedPanel = nullptr;
    SceneObject* AddsPanel = nullptr;
    SceneObject* MenuEnv = nullptr;
    SceneObject* loadingpanelbar = nullptr;

    // The controller of the loaded main menu, or null.
    static MainMenuManager* instance(Engine& engine);

    // Sound.
    void SFX();
    void Music();
    void CHeckSFXAndMusic();
    void ButtonClickSoundPlay() override;
    // The sound service's music source plays this clip from its start.
    void MainMenuMusicSet(const AudioClip* clip);

    // Control mode: 0 touch buttons, 1 steering wheel, 2 tilt.
    void TOuchScreenControl();
    void SteeringWheelControl();
    void GyroControl();
    void ControlStatus();

    // Panels and scenes.
    void OpenPanel(SceneObject* PanelName);
    void ClosePanel(SceneObject* PanelName);
    void PanelTween(SceneObject* Panel);
    void LoadingPanelBar();
    void LoadScenes(std::string SceneName);
    void QuitGame();

    // Adverts.
    void StartAdd();
    void OnMainMenu();
    void GenericAdNew();
    void GenericAd();
    void OpenInstersialAdd();

    // Web pages, at the addresses of the build settings.
    void NextGameLink();
    void Privacy();
    void MoreGames();
    void RateUS();

    // Bound by the settings and exit buttons; the menu applies and stores no
    // quality level.
    void SetQualityLevel() {}
    void OnChangeQualitySetting(int32_t /*_qualityIndex*/) {}
    void OnExitButton() {}
    void OnModeSelection() {}

    // The profile on the menu, from the saved keys.
    void ProfileAvatar();
    void ProfileCountry();
    void ProfileUserName();
    // Leaves the profile panel for the menu.
    void SaveCountryBtn();
    void SaveCntryBtn();

    // What the level map and the garage use.
    Panels MenuPanels() const override;
    void ShowInterstitial() override;
    void ShowRewarded(std::function<void()> onReward, std::function<void()> onFailure) override;
    void HideBanner(int32_t slot) override;

protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnDestroyed() override;

private:
    void LoadingDisactive();
    Routine AddInterstitial();
    Routine SaveCountryAfterWait();
    void OpenLink(const char* setting);
    void SetControl(int32_t mode);
    void ShowMenu();
};

}  // namespace furrow
