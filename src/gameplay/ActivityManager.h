#pragma once

#include <string>
#include <vector>

#include "gameplay/AdvertCues.h"
#include "gameplay/Briefings.h"
#include "gameplay/DrivingSound.h"
#include "gameplay/LevelSetup.h"
#include "gameplay/MissionOutcome.h"
#include "gameplay/VehicleRig.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace furrow {

class Engine;

class AudioSource;
class SceneObject;
class Slider;
class Text;
class VehicleController;
struct AudioClip;

// The controller of a driving scene, as scenes and scripts name it: its
// fields and operations. The work is done by the jobs it owns: start-up and
// level set-up, sound, adverts, the mission's outcome and navigation, and
// the vehicle rig. Every other script of the scene reaches it through
// Instance; the last created one wins.
class ActivityManager : public Component {
public:
    static ActivityManager* Instance(Engine& engine);

    // Set in the scene.
    SceneObject* ENV = nullptr;
    Slider* SliderCultivation = nullptr;
    const AudioClip* MainMenuMusic = nullptr;
    const AudioClip* GamePlayMusic = nullptr;
    AudioSource* LevelCompleteSound = nullptr;
    AudioSource* LevelFailSound = nullptr;
    SceneObject* VehicleCam = nullptr;
    SceneObject* PlayerUI = nullptr;
    SceneObject* PlayerCam = nullptr;
    SceneObject* CompletedLevelPanel = nullptr;
    SceneObject* FailPanel = nullptr;
    SceneObject* InfoPanel = nullptr;
    SceneObject* TractorPnl = nullptr;
    SceneObject* TractorPnl1 = nullptr;
    SceneObject* AttachPnl = nullptr;
    SceneObject* FieldPanel = nullptr;
    SceneObject* rewardfail = nullptr;
    std::vector<SceneObject*> Levels;
    std::vector<SceneObject*> LevelsCultivation;
    std::vector<const AudioClip*> Music;
    SceneObject* PlayerCanvas = nullptr;
    SceneObject* Dog = nullptr;
    SceneObject* VehicleCanvas = nullptr;
    SceneObject* VehicleUI = nullptr;
    SceneObject* CompleteCanvas = nullptr;
    SceneObject* CompleteCamera = nullptr;
    SceneObject* PlayerCharacter = nullptr;
    VehicleController* Harvester = nullptr;
    SceneObject* loadingPanel = nullptr;
    Text* percentLoaded = nullptr;
    SceneObject* loadingPanelPlayer = nullptr;
    Text* percentLoadedPlayer = nullptr;
    SceneObject* adsLoadingPanel = nullptr;
    SceneObject* adsLoadingPanelPlayer = nullptr;
    SceneObject* pausePanel = nullptr;
    SceneObject* pausePanelPlayer = nullptr;
    SceneObject* CargoLevels = nullptr;
    SceneObject* CultivationLevels = nullptr;
    SceneObject* TochanLEvels = nullptr;
    std::vector<SceneObject*> OponnentTractor;
    std::vector<SceneObject*> TruckPlayer;
    SceneObject* Tochan = nullptr;
    SceneObject* WaterFilling = nullptr;
    SceneObject* FillerOff = nullptr;
    SceneObject* VehicleChangeCam = nullptr;
    SceneObject* TochanChangeCam = nullptr;
    SceneObject* TimelineCamera = nullptr;
    SceneObject* VehicleDrag = nullptr;
    float SpeedMove = 0.5f;  // sky rotation per second of game time

    // Set by the code.
    SceneObject* Player = nullptr;
    VehicleController* playerVehicle = nullptr;
    int32_t SelectLevel = 0;
    int32_t RandomLevelSelect = 0;
    int32_t CurrentLevel = 0;
    int32_t SelectLevelCultivation = 0;
    int32_t RandomLevelSelectCultivation = 0;
    int32_t CurrentLevelCultivation = 0;
    int32_t randomClip = 0;
    int32_t index = 0;  // the pulling contest's camera toggle
    int32_t RandomLevel = 0;
    int32_t RandomLevelCultivation = 0;
    int32_t CurrentCoins = 0;

    // Start-up and level set-up.
    void LoadPlayer();
    void Hide();
    void LoadLevel();
    void LoadLevelCultivation();
    void LoadTochan();
    void TochanComponentsEnable();
    void SetQualitySettings() {}
    void GamePlayMusicSet(const AudioClip* clip);
    void SetSound();
    void MusicSoundOn();
    void MusicSoundOff();
    void ButtonClickSoundPlay();
    void OffTruckSound();
    void OnTruckSound();
    void OnStartAdd();
    void PlayerKinematic(bool status);

    // Mission outcome and navigation.
    void CompletedLevel();
    void CompletedLevelCultivation();
    void FailLevel();
    void Pause();
    void PauseFromPlayer();
    void Continue();
    void ContinueFromPlayer();
    void ReStart();
    void ReStartFromPlayer();
    void Home();
    void HomeFromPlayer();
    void Next();
    void LoadScene(std::string SceneName);
    void LoadScenePlayer(std::string SceneName);
    void OpenInstersialAdd();
    void OpenInstersialAddPlayer();
    void GiveCoinReward() {}
    void RewardFail();

    // Briefings, panels and music.
    void InfoPanelAdd();
    void SetInfoText();
    void OkBtnInfo();
    void FieldPnl();
    // The field panel with the tractor held still until its OK.
    void ontriggerfix();
    void OkFieldbtn();
    void PlayRandomMusic();
    // The mini-map toggle: there is no mini-map, so it changes nothing.
    void MiniMapStatus(bool /*status*/) {}

    // Vehicles, implements and cameras.
    void EnableTractorControl();
    void OkBtnTrctrPnl();
    void ChangeVehicleAtCamera();
    void EnableTractorTrolly(SceneObject* Pos);
    void EnableVarloTrolly(SceneObject* Pos);
    void EnableTractorPloghing(SceneObject* Pos);
    void AttachPanel();
    void okbtnattchpnl();
    void EnableSeedingScene(SceneObject* Pos);
    void EnableWaterFillerScene(SceneObject* Pos);
    void EnableSeeder();
    void EnableSpraytank();
    void EnableGrassCutter();
    void EnableWaterTanker();
    void EnableWatertank();
    void EnablePlanner();
    void Ploughing();
    void OnEmitting();
    void OffEmitting();
    void TractorStunt();
    void TractorNormal();
    void CambtnTochan();
    void FinishAnim2ndmode();
    // The driving canvas's control switch and the dashboard's change-camera
    // button each ask for a rewarded advert that pays nothing.
    void DrivingControlsAdvert();

    // The VehicleController on Player, or null. Player may be set at any
    // time, so the lookup is kept only while Player stays the same object
    // (components are only ever added, so one found stays found).
    VehicleController* PlayerVehicleController();

    // The loading panel's text for a load progress: clamp(p / 0.9) as a
    // whole percentage, halves to even.
    static std::string PercentText(float progress);

protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // Field work, a level's start-up and the widgets tell the controller through
    // signals; only the last created controller answers, as only it is
    // Instance.
    void ListenToFieldWork();

    // The jobs, in the order they are built: the later ones use the earlier.
    DrivingSound sound_{*this};
    AdvertCues adverts_{*this};
    LevelSetup setup_{*this};
    MissionOutcome outcome_{*this, sound_, adverts_};
    VehicleRig rig_{*this, adverts_};
    Briefings briefings_{*this, sound_, adverts_};
    std::vector<Connection> fieldWork_;
    const SceneObject* lookedUpPlayer_ = nullptr;
    VehicleController* lookedUpVehicle_ = nullptr;
};

}  // namespace furrow
