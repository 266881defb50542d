#include "gameplay/ActivityManager.h"

#include <utility>

#include "gameplay/Equipments.h"
#include "mechanics/FieldWorkSignals.h"
#include "mechanics/Fields.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/Material.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGraphics.h"
#include "platform/vehicle/VehicleController.h"
#include "progression/LoadingPercent.h"

namespace furrow {

namespace {

const ClassRegistration<ActivityManager> registration("ActivityManager", [](auto& c) {
    using A = ActivityManager;
    c.Field("ENV", &A::ENV);
    c.Field("SliderCultivation", &A::SliderCultivation);
    c.Field("MainMenuMusic", &A::MainMenuMusic);
    c.Field("GamePlayMusic", &A::GamePlayMusic);
    c.Field("LevelCompleteSound", &A::LevelCompleteSound);
    c.Field("LevelFailSound", &A::LevelFailSound);
    c.Field("VehicleCam", &A::VehicleCam);
    c.Field("PlayerUI", &A::PlayerUI);
    c.Field("PlayerCam", &A::PlayerCam);
    c.Field("CompletedLevelPanel", &A::CompletedLevelPanel);
    c.Field("FailPanel", &A::FailPanel);
    c.Field("InfoPanel", &A::InfoPanel);
    c.Field("TractorPnl", &A::TractorPnl);
    c.Field("TractorPnl1", &A::TractorPnl1);
    c.Field("AttachPnl", &A::AttachPnl);
    c.Field("FieldPanel", &A::FieldPanel);
    c.Field("rewardfail", &A::rewardfail);
    c.Field("Levels", &A::Levels);
    c.Field("LevelsCultivation", &A::LevelsCultivation);
    c.Field("Music", &A::Music);
    c.Field("PlayerCanvas", &A::PlayerCanvas);
    c.Field("Dog", &A::Dog);
    c.Field("VehicleCanvas", &A::VehicleCanvas);
    c.Field("VehicleUI", &A::VehicleUI);
    c.Field("CompleteCanvas", &A::CompleteCanvas);
    c.Field("CompleteCamera", &A::CompleteCamera);
    c.Field("PlayerCharacter", &A::PlayerCharacter);
    c.Field("Harvester", &A::Harvester);
    c.Field("loadingPanel", &A::loadingPanel);
    c.Field("percentLoaded", &A::percentLoaded);
    c.Field("loadingPanelPlayer", &A::loadingPanelPlayer);
    c.Field("percentLoadedPlayer", &A::percentLoadedPlayer);
    c.Field("adsLoadingPanel", &A::adsLoadingPanel);
    c.Field("adsLoadingPanelPlayer", &A::adsLoadingPanelPlayer);
    c.Field("pausePanel", &A::pausePanel);
    c.Field("pausePanelPlayer", &A::pausePanelPlayer);
    c.Field("CargoLevels", &A::CargoLevels);
    c.Field("CultivationLevels", &A::CultivationLevels);
    c.Field("TochanLEvels", &A::TochanLEvels);
    c.Field("OponnentTractor", &A::OponnentTractor);
    c.Field("TruckPlayer", &A::TruckPlayer);
    c.Field("Tochan", &A::Tochan);
    c.Field("WaterFilling", &A::WaterFilling);
    c.Field("FillerOff", &A::FillerOff);
    c.Field("VehicleChangeCam", &A::VehicleChangeCam);
    c.Field("TochanChangeCam", &A::TochanChangeCam);
    c.Field("TimelineCamera", &A::TimelineCamera);
    c.Field("VehicleDrag", &A::VehicleDrag);
    c.Field("SpeedMove", &A::SpeedMove);
    c.Field("Player", &A::Player);
    c.Field("playerVehicle", &A::playerVehicle);
    c.Field("SelectLevel", &A::SelectLevel);
    c.Field("RandomLevelSelect", &A::RandomLevelSelect);
    c.Field("CurrentLevel", &A::CurrentLevel);
    c.Field("SelectLevelCultivation", &A::SelectLevelCultivation);
    c.Field("RandomLevelSelectCultivation", &A::RandomLevelSelectCultivation);
    c.Field("CurrentLevelCultivation", &A::CurrentLevelCultivation);
    c.Field("randomClip", &A::randomClip);
    c.Field("index", &A::index);
    c.Field("RandomLevel", &A::RandomLevel);
    c.Field("RandomLevelCultivation", &A::RandomLevelCultivation);
    c.Field("CurrentCoins", &A::CurrentCoins);

    c.Operation("LoadPlayer", &A::LoadPlayer);
    c.Operation("Hide", &A::Hide);
    c.Operation("LoadLevel", &A::LoadLevel);
    c.Operation("LoadLevelCultivation", &A::LoadLevelCultivation);
    c.Operation("LoadTochan", &A::LoadTochan);
    c.Operation("TochanComponentsEnable", &A::TochanComponentsEnable);
    c.Operation("SetQualitySettings", &A::SetQualitySettings);
    c.Operation("SetSound", &A::SetSound);
    c.Operation("MusicSoundOn", &A::MusicSoundOn);
    c.Operation("MusicSoundOff", &A::MusicSoundOff);
    c.Operation("ButtonClickSoundPlay", &A::ButtonClickSoundPlay);
    c.Operation("OffTruckSound", &A::OffTruckSound);
    c.Operation("OnTruckSound", &A::OnTruckSound);
    c.Operation("OnStartAdd", &A::OnStartAdd);
    c.Operation("PlayerKinematic", &A::PlayerKinematic);
    c.Operation("CompletedLevel", &A::CompletedLevel);
    c.Operation("CompletedLevelCultivation", &A::CompletedLevelCultivation);
    c.Operation("FailLevel", &A::FailLevel);
    c.Operation("Pause", &A::Pause);
    c.Operation("PauseFromPlayer", &A::PauseFromPlayer);
    c.Operation("Continue", &A::Continue);
    c.Operation("ContinueFromPlayer", &A::ContinueFromPlayer);
    c.Operation("ReStart", &A::ReStart);
    c.Operation("ReStartFromPlayer", &A::ReStartFromPlayer);
    c.Operation("Home", &A::Home);
    c.Operation("HomeFromPlayer", &A::HomeFromPlayer);
    c.Operation("Next", &A::Next);
    c.Operation("LoadScene", &A::LoadScene);
    c.Operation("LoadScenePlayer", &A::LoadScenePlayer);
    c.Operation("OpenInstersialAdd", &A::OpenInstersialAdd);
    c.Operation("OpenInstersialAddPlayer", &A::OpenInstersialAddPlayer);
    c.Operation("GiveCoinReward", &A::GiveCoinReward);
    c.Operation("RewardFail", &A::RewardFail);
    c.Operation("InfoPanelAdd", &A::InfoPanelAdd);
    c.Operation("SetInfoText", &A::SetInfoText);
    c.Operation("OkBtnInfo", &A::OkBtnInfo);
    c.Operation("FieldPnl", &A::FieldPnl);
    c.Operation("ontriggerfix", &A::ontriggerfix);
    c.Operation("OkFieldbtn", &A::OkFieldbtn);
    c.Operation("PlayRandomMusic", &A::PlayRandomMusic);
    c.Operation("MiniMapStatus", &A::MiniMapStatus);
    c.Operation("EnableTractorControl", &A::EnableTractorControl);
    c.Operation("OkBtnTrctrPnl", &A::OkBtnTrctrPnl);
    c.Operation("ChangeVehicleAtCamera", &A::ChangeVehicleAtCamera);
    c.Operation("EnableTractorTrolly", &A::EnableTractorTrolly);
    c.Operation("EnableVarloTrolly", &A::EnableVarloTrolly);
    c.Operation("EnableTractorPloghing", &A::EnableTractorPloghing);
    c.Operation("AttachPanel", &A::AttachPanel);
    c.Operation("okbtnattchpnl", &A::okbtnattchpnl);
    c.Operation("EnableSeedingScene", &A::EnableSeedingScene);
    c.Operation("EnableWaterFillerScene", &A::EnableWaterFillerScene);
    c.Operation("EnableSeeder", &A::EnableSeeder);
    c.Operation("EnableSpraytank", &A::EnableSpraytank);
    c.Operation("EnableGrassCutter", &A::EnableGrassCutter);
    c.Operation("EnableWaterTanker", &A::EnableWaterTanker);
    c.Operation("EnableWatertank", &A::EnableWatertank);
    c.Operation("EnablePlanner", &A::EnablePlanner);
    c.Operation("Ploughing", &A::Ploughing);
    c.Operation("OnEmitting", &A::OnEmitting);
    c.Operation("OffEmitting", &A::OffEmitting);
    c.Operation("TractorStunt", &A::TractorStunt);
    c.Operation("TractorNormal", &A::TractorNormal);
    c.Operation("CambtnTochan", &A::CambtnTochan);
    c.Operation("FinishAnim2ndmode", &A::FinishAnim2ndmode);
    c.Operation("DrivingControlsAdvert", &A::DrivingControlsAdvert);

    c.Check([](A& a, std::vector<std::string>& problems) {
        if (a.TruckPlayer.size() < 6) problems.push_back("TruckPlayer needs the garage's six tractors or more");
        for (size_t i = 0; i < a.TruckPlayer.size(); ++i) {
            if (!a.TruckPlayer[i] || !a.TruckPlayer[i]->GetComponent<VehicleController>()) {
                problems.push_back("TruckPlayer[" + std::to_string(i) + "] has no VehicleController");
            }
        }
        if (a.OponnentTractor.size() < a.TruckPlayer.size()) {
            problems.push_back("OponnentTractor needs one opponent for each tractor of TruckPlayer");
        }
        if (!a.Harvester) problems.push_back("Harvester is not set: the scene needs the harvester's VehicleController");
    });
});

}  // namespace

ActivityManager* ActivityManager::Instance(Engine& engine) { return engine.Current<ActivityManager>(); }

void ActivityManager::OnCreated() {
    GetEngine().SetCurrent(this);
    ListenToFieldWork();
    SetActive(ENV, true);
    LoadPlayer();
    setup_.ApplyControlMode();
    setup_.ShowModeGroup();
}

void ActivityManager::ListenToFieldWork() {
    FieldWorkSignals& signals = GetEngine().Module<FieldWorkSignals>();
    auto answers = [this] { return Instance(GetEngine()) == this; };
    fieldWork_.push_back(signals.Progress.Connect([this, answers](int32_t count, float maximum) {
        if (answers()) rig_.ShowFieldProgress(count, maximum);
    }));
    fieldWork_.push_back(signals.Completed.Connect([this, answers](bool byHarvester) {
        if (answers()) rig_.FieldFinished(byHarvester);
    }));
    fieldWork_.push_back(signals.MissionComplete.Connect([this, answers] {
        if (answers()) CompletedLevelCultivation();
    }));
    fieldWork_.push_back(signals.PlaceWalkingDriver.Connect([this, answers](const SceneObject& marker) {
        if (answers()) rig_.PlaceWalkingDriver(marker);
    }));
    fieldWork_.push_back(signals.PlaceTractor.Connect([this, answers](const SceneObject& marker) {
        if (answers()) rig_.PlaceTractor(marker);
    }));
    fieldWork_.push_back(signals.HoldPlayer.Connect([this, answers](bool hold) {
        if (answers()) PlayerKinematic(hold);
    }));
    fieldWork_.push_back(signals.LoadLost.Connect([this, answers] {
        if (answers()) FailLevel();
    }));
}

void ActivityManager::OnFirstRun() {
    GetEngine().SetTimeScale(1);
    CurrentLevel = 0;
    CurrentLevelCultivation = 0;
    Hide();
    LoadLevel();
    LoadLevelCultivation();
    ScheduleCall<&ActivityManager::LoadTochan>(0.5);
    GamePlayMusicSet(GamePlayMusic);
    OffTruckSound();
    OnStartAdd();
    SetSound();
}

void ActivityManager::OnFrame() {
    Engine& engine = GetEngine();
    engine.Module<MaterialLibrary>().Sky().SetFloat("_Rotation", static_cast<float>(engine.GetTime().time) * SpeedMove);
}

VehicleController* ActivityManager::PlayerVehicleController() {
    if (Player != lookedUpPlayer_ || !lookedUpVehicle_) {
        lookedUpPlayer_ = Player;
        lookedUpVehicle_ = Player ? Player->GetComponent<VehicleController>() : nullptr;
    }
    return lookedUpVehicle_;
}

void ActivityManager::OnDestroyed() {
    fieldWork_.clear();
    GetEngine().ForgetCurrent(*this);
}

// Start-up and level set-up.
void ActivityManager::LoadPlayer() { setup_.LoadPlayer(); }
void ActivityManager::Hide() { setup_.HideLevels(); }
void ActivityManager::LoadLevel() { setup_.LoadLevel(); }
void ActivityManager::LoadLevelCultivation() { setup_.LoadLevelCultivation(); }
void ActivityManager::LoadTochan() { setup_.LoadTochan(); }
void ActivityManager::TochanComponentsEnable() { setup_.TochanComponentsEnable(); }
void ActivityManager::PlayerKinematic(bool status) { rig_.PlayerKinematic(status); }

// Sound and adverts.
void ActivityManager::GamePlayMusicSet(const AudioClip* clip) { sound_.PlayMusic(clip); }
void ActivityManager::SetSound() { sound_.CapMusic(); }
void ActivityManager::MusicSoundOn() { sound_.MusicOn(); }
void ActivityManager::MusicSoundOff() { sound_.MusicOff(); }
void ActivityManager::ButtonClickSoundPlay() { sound_.ButtonClick(); }
void ActivityManager::OffTruckSound() { sound_.EnginesOff(); }
void ActivityManager::OnTruckSound() { sound_.EnginesOn(); }
void ActivityManager::OnStartAdd() { adverts_.StartBanners(); }
void ActivityManager::OpenInstersialAdd() { adverts_.InterstitialBehind(adsLoadingPanel); }
void ActivityManager::OpenInstersialAddPlayer() { adverts_.InterstitialBehind(adsLoadingPanelPlayer); }
void ActivityManager::RewardFail() { SetActive(rewardfail, true); }
void ActivityManager::DrivingControlsAdvert() {
    adverts_.Rewarded([] {}, [this] { RewardFail(); });
}

// Mission outcome and navigation.
void ActivityManager::CompletedLevel() { outcome_.CompletedLevel(); }
void ActivityManager::CompletedLevelCultivation() { outcome_.CompletedLevelCultivation(); }
void ActivityManager::FailLevel() { outcome_.FailLevel(); }
void ActivityManager::Pause() { outcome_.PauseIn(adsLoadingPanel, pausePanel); }
void ActivityManager::PauseFromPlayer() { outcome_.PauseIn(adsLoadingPanelPlayer, pausePanelPlayer); }
void ActivityManager::Continue() { outcome_.ContinueIn(pausePanel); }
void ActivityManager::ContinueFromPlayer() { outcome_.ContinueIn(pausePanelPlayer); }
void ActivityManager::ReStart() { outcome_.ReStart(); }
void ActivityManager::ReStartFromPlayer() { outcome_.ReStartFromPlayer(); }
void ActivityManager::Home() { outcome_.Home(); }
void ActivityManager::HomeFromPlayer() { outcome_.HomeFromPlayer(); }
void ActivityManager::Next() { outcome_.Next(); }
void ActivityManager::LoadScene(std::string SceneName) {
    outcome_.LoadScene(std::move(SceneName), loadingPanel, percentLoaded);
}
void ActivityManager::LoadScenePlayer(std::string SceneName) {
    outcome_.LoadScene(std::move(SceneName), loadingPanelPlayer, percentLoadedPlayer);
}
std::string ActivityManager::PercentText(float progress) { return LoadingPercentText(progress); }

// Briefings, panels and music.
void ActivityManager::InfoPanelAdd() { briefings_.InfoPanelAdd(); }
void ActivityManager::SetInfoText() { briefings_.SetInfoText(); }
void ActivityManager::OkBtnInfo() { briefings_.OkBtnInfo(); }
void ActivityManager::FieldPnl() { briefings_.FieldPnl(); }
void ActivityManager::ontriggerfix() { briefings_.ontriggerfix(); }
void ActivityManager::OkFieldbtn() { briefings_.OkFieldbtn(); }
void ActivityManager::PlayRandomMusic() { briefings_.PlayRandomMusic(); }

// Vehicles, implements and cameras.
void ActivityManager::EnableTractorControl() { rig_.EnableTractorControl(); }
void ActivityManager::OkBtnTrctrPnl() { rig_.OkBtnTrctrPnl(); }
void ActivityManager::ChangeVehicleAtCamera() { rig_.ChangeVehicleAtCamera(); }
void ActivityManager::EnableTractorTrolly(SceneObject* Pos) { rig_.EnableTrolley(&Equipments::Trolly, 14, Pos); }
void ActivityManager::EnableVarloTrolly(SceneObject* Pos) { rig_.EnableTrolley(&Equipments::VarloTrolly, 16, Pos); }
void ActivityManager::EnableTractorPloghing(SceneObject* Pos) { rig_.EnableTractorPloghing(Pos); }
void ActivityManager::AttachPanel() { rig_.AttachPanel(); }
void ActivityManager::okbtnattchpnl() { rig_.okbtnattchpnl(); }
void ActivityManager::EnableSeedingScene(SceneObject* Pos) { rig_.EnableSeedingScene(Pos); }
void ActivityManager::EnableWaterFillerScene(SceneObject* Pos) { rig_.EnableWaterFillerScene(Pos); }
void ActivityManager::EnableSeeder() { rig_.SelectImplement(&Equipments::Seeder); }
void ActivityManager::EnableSpraytank() { rig_.SelectImplement(&Equipments::SprayTank); }
void ActivityManager::EnableGrassCutter() { rig_.SelectImplement(&Equipments::Cutter); }
void ActivityManager::EnableWaterTanker() {
    rig_.SelectImplement(&Equipments::WaterTanker);
    rig_.SetFollowDistance(13);
}
void ActivityManager::EnableWatertank() {
    rig_.SelectImplement(&Equipments::WaterTank);
    rig_.SetFollowDistance(13);
}
void ActivityManager::EnablePlanner() { rig_.SelectImplement(&Equipments::Planner); }
void ActivityManager::Ploughing() { rig_.Ploughing(); }
void ActivityManager::OnEmitting() {
    if (Fields* fields = Fields::Instance(GetEngine())) fields->OnEmitting();
}
void ActivityManager::OffEmitting() {
    if (Fields* fields = Fields::Instance(GetEngine())) fields->OffEmitting();
}
void ActivityManager::TractorStunt() { rig_.TractorStunt(); }
void ActivityManager::TractorNormal() { rig_.TractorNormal(); }
void ActivityManager::CambtnTochan() { rig_.CambtnTochan(); }
void ActivityManager::FinishAnim2ndmode() { rig_.FinishAnim2ndmode(); }

}  // namespace furrow
