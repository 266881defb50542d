/*
 * Joins the jobs of a driving scene into one component, by binding scene names to job members and
 * by leading the jobs through the component's life. On creation the controller makes itself and
 * its player tractor the engine's current ones, connects to the field work signals and starts the
 * level set-up; its first run then loads the levels and starts music and banners. From there on,
 * control comes in through a registered operation or a signal and is handed to one job. A signal
 * handler first tests that this controller is still the current one, while the bindings of
 * operations add no such test.
 */
#include "gameplay/ActivityManager.h"

#include <string>

#include "mechanics/FieldWorkSignals.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Material.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGraphics.h"
#include "platform/vehicle/VehicleController.h"

namespace furrow {

namespace {

// Each scene name binds to the member of the job that owns it; the C++
// names need not be the scene's.
const ClassRegistration<ActivityManager> registration("ActivityManager", [](auto& c) {
    using A = ActivityManager;
    using View = MissionOutcome::View;
    using Choice = LevelSetup::Choice;
    // A binding is a path: the accessor picks the job, the next pointer picks the member inside
    // it. Moving a member to another job means changing its path here, while the quoted name has
    // to stay as the scene has it.
    c.Field("ENV", &A::Setup, &LevelSetup::environment);
    c.Field("SliderCultivation", &A::Rig, &VehicleRig::fieldProgress);
    c.Field("MainMenuMusic", &A::Sound, &DrivingSound::mainMenuMusic);
    c.Field("GamePlayMusic", &A::Sound, &DrivingSound::gamePlayMusic);
    c.Field("LevelCompleteSound", &A::Outcome, &MissionOutcome::levelCompleteSound);
    c.Field("LevelFailSound", &A::Outcome, &MissionOutcome::levelFailSound);
    c.Field("VehicleCam", &A::Rig, &VehicleRig::vehicleCam);
    c.Field("PlayerUI", &A::Rig, &VehicleRig::walkingUI);
    c.Field("PlayerCam", &A::Rig, &VehicleRig::walkingCamera);
    c.Field("CompletedLevelPanel", &A::Outcome, &MissionOutcome::completedPanel);
    c.Field("FailPanel", &A::Outcome, &MissionOutcome::failPanel);
    c.Field("InfoPanel", &A::Briefing, &Briefings::infoPanel);
    c.Field("TractorPnl", &A::Rig, &VehicleRig::tractorPanelCultivation);
    c.Field("TractorPnl1", &A::Rig, &VehicleRig::tractorPanelCargo);
    c.Field("AttachPnl", &A::Rig, &VehicleRig::attachPanel);
    c.Field("FieldPanel", &A::Briefing, &Briefings::fieldPanel);
    c.Field("rewardfail", &A::Adverts, &AdvertCues::rewardFailPanel);
    // Levels and LevelsCultivation bind to cargoLevels and cultivationLevels, while the similar
    // names CargoLevels and CultivationLevels further down bind to cargoGroup and
    // cultivationGroup. Swapping them would be easy to miss.
    c.Field("Levels", &A::Setup, &LevelSetup::cargoLevels);
    c.Field("LevelsCultivation", &A::Setup, &LevelSetup::cultivationLevels);
    c.Field("Music", &A::Sound, &DrivingSound::music);
    c.Field("PlayerCanvas", &A::Rig, &VehicleRig::walkingCanvas);
    c.Field("Dog", &A::Rig, &VehicleRig::dog);
    c.Field("VehicleCanvas", &A::Rig, &VehicleRig::vehicleCanvas);
    c.Field("VehicleUI", &A::Rig, &VehicleRig::vehicleUI);
    c.Field("CompleteCanvas", &A::Outcome, &MissionOutcome::completeCanvas);
    c.Field("CompleteCamera", &A::Outcome, &MissionOutcome::completeCamera);
    c.Field("PlayerCharacter", &A::Rig, &VehicleRig::walkingDriver);
    c.Field("Harvester", &A::Rig, &VehicleRig::harvester);
    // These paths are one step longer, because MissionOutcome holds the same View type twice, as
    // driving and as onFoot. The names ending in Player go to onFoot, so loadingPanel and
    // loadingPanelPlayer set the same View member in different objects.
    c.Field("loadingPanel", &A::Outcome, &MissionOutcome::driving, &View::loading);
    c.Field("percentLoaded", &A::Outcome, &MissionOutcome::driving, &View::percent);
    c.Field("loadingPanelPlayer", &A::Outcome, &MissionOutcome::onFoot, &View::loading);
    c.Field("percentLoadedPlayer", &A::Outcome, &MissionOutcome::onFoot, &View::percent);
    c.Field("adsLoadingPanel", &A::Outcome, &MissionOutcome::driving, &View::adsLoading);
    c.Field("adsLoadingPanelPlayer", &A::Outcome, &MissionOutcome::onFoot, &View::adsLoading);
    c.Field("pausePanel", &A::Outcome, &MissionOutcome::driving, &View::pause);
    c.Field("pausePanelPlayer", &A::Outcome, &MissionOutcome::onFoot, &View::pause);
    c.Field("CargoLevels", &A::Setup, &LevelSetup::cargoGroup);
    c.Field("CultivationLevels", &A::Setup, &LevelSetup::cultivationGroup);
    // Autopilot recognises the pulling contest by comparing the playing level with this very
    // object, and then plans no route.
    c.Field("TochanLEvels", &A::Setup, &LevelSetup::contestGroup);
    c.Field("OponnentTractor", &A::Setup, &LevelSetup::opponents);
    c.Field("TruckPlayer", &A::Setup, &LevelSetup::tractors);
    c.Field("Tochan", &A::Setup, &LevelSetup::contest);
    c.Field("WaterFilling", &A::Rig, &VehicleRig::waterFilling);
    c.Field("FillerOff", &A::Rig, &VehicleRig::fillerOff);
    c.Field("VehicleChangeCam", &A::Setup, &LevelSetup::vehicleChangeCam);
    c.Field("TochanChangeCam", &A::Setup, &LevelSetup::contestChangeCam);
    c.Field("TimelineCamera", &A::Setup, &LevelSetup::timelineCamera);
    c.Field("VehicleDrag", &A::Setup, &LevelSetup::vehicleDrag);
    // The sky speed belongs to the controller itself, so no job accessor comes first.
    c.Field("SpeedMove", &A::skySpeed);
    // Both names fill the one PlayerTractor inside the rig, the same object that OnCreated makes
    // current. They are set separately, so they have to describe the same tractor.
    c.Field("Player", &A::Rig, &VehicleRig::player, &PlayerTractor::object);
    c.Field("playerVehicle", &A::Rig, &VehicleRig::player, &PlayerTractor::vehicle);
    // Cargo and cultivation each have a Choice of their own, with the members selected,
    // randomSelected and random. The bindings for random follow a few lines below.
    c.Field("SelectLevel", &A::Setup, &LevelSetup::cargo, &Choice::selected);
    c.Field("RandomLevelSelect", &A::Setup, &LevelSetup::cargo, &Choice::randomSelected);
    c.Field("CurrentLevel", &A::Outcome, &MissionOutcome::currentLevel);
    c.Field("SelectLevelCultivation", &A::Setup, &LevelSetup::cultivation, &Choice::selected);
    c.Field("RandomLevelSelectCultivation", &A::Setup, &LevelSetup::cultivation, &Choice::randomSelected);
    c.Field("CurrentLevelCultivation", &A::Outcome, &MissionOutcome::currentLevelCultivation);
    c.Field("randomClip", &A::Sound, &DrivingSound::randomClip);
    c.Field("index", &A::Rig, &VehicleRig::contestCamera);
    c.Field("RandomLevel", &A::Setup, &LevelSetup::cargo, &Choice::random);
    c.Field("RandomLevelCultivation", &A::Setup, &LevelSetup::cultivation, &Choice::random);
    c.Field("CurrentCoins", &A::Outcome, &MissionOutcome::currentCoins);

    // Operations use the same paths as fields but end at a method, so a call by scene name runs
    // directly on the job.
    c.Operation("LoadPlayer", &A::Setup, &LevelSetup::LoadPlayer);
    c.Operation("Hide", &A::Setup, &LevelSetup::HideLevels);
    c.Operation("LoadLevel", &A::Setup, &LevelSetup::LoadLevel);
    c.Operation("LoadLevelCultivation", &A::Setup, &LevelSetup::LoadLevelCultivation);
    c.Operation("LoadTochan", &A::Setup, &LevelSetup::LoadTochan);
    c.Operation("TochanComponentsEnable", &A::Setup, &LevelSetup::TochanComponentsEnable);
    c.Operation("SetQualitySettings", &A::SetQualitySettings);
    c.Operation("SetSound", &A::Sound, &DrivingSound::CapMusic);
    c.Operation("MusicSoundOn", &A::Sound, &DrivingSound::MusicOn);
    c.Operation("MusicSoundOff", &A::Sound, &DrivingSound::MusicOff);
    c.Operation("ButtonClickSoundPlay", &A::Sound, &DrivingSound::ButtonClick);
    c.Operation("OffTruckSound", &A::Sound, &DrivingSound::EnginesOff);
    c.Operation("OnTruckSound", &A::Sound, &DrivingSound::EnginesOn);
    c.Operation("OnStartAdd", &A::Adverts, &AdvertCues::StartBanners);
    // The HoldPlayer signal ends in this same method, so a change to it affects both the scene's
    // calls and field work.
    c.Operation("PlayerKinematic", &A::Rig, &VehicleRig::PlayerKinematic);
    c.Operation("CompletedLevel", &A::Outcome, &MissionOutcome::CompletedLevel);
    // Also the end of the MissionComplete signal, as FailLevel is of LoadLost. Both can therefore
    // be reached by name as well as by signal.
    c.Operation("CompletedLevelCultivation", &A::Outcome, &MissionOutcome::CompletedLevelCultivation);
    c.Operation("FailLevel", &A::Outcome, &MissionOutcome::FailLevel);
    c.Operation("Pause", &A::Outcome, &MissionOutcome::Pause);
    c.Operation("PauseFromPlayer", &A::Outcome, &MissionOutcome::PauseFromPlayer);
    c.Operation("Continue", &A::Outcome, &MissionOutcome::Continue);
    c.Operation("ContinueFromPlayer", &A::Outcome, &MissionOutcome::ContinueFromPlayer);
    c.Operation("ReStart", &A::Outcome, &MissionOutcome::ReStart);
    c.Operation("ReStartFromPlayer", &A::Outcome, &MissionOutcome::ReStartFromPlayer);
    c.Operation("Home", &A::Outcome, &MissionOutcome::Home);
    c.Operation("HomeFromPlayer", &A::Outcome, &MissionOutcome::HomeFromPlayer);
    c.Operation("Next", &A::Outcome, &MissionOutcome::Next);
    c.Operation("LoadScene", &A::Outcome, &MissionOutcome::LoadScene);
    c.Operation("LoadScenePlayer", &A::Outcome, &MissionOutcome::LoadScenePlayer);
    c.Operation("OpenInstersialAdd", &A::Outcome, &MissionOutcome::OpenInterstitial);
    c.Operation("OpenInstersialAddPlayer", &A::Outcome, &MissionOutcome::OpenInterstitialFromPlayer);
    c.Operation("GiveCoinReward", &A::GiveCoinReward);
    c.Operation("RewardFail", &A::Adverts, &AdvertCues::RewardFail);
    c.Operation("InfoPanelAdd", &A::Briefing, &Briefings::InfoPanelAdd);
    c.Operation("SetInfoText", &A::Briefing, &Briefings::SetInfoText);
    c.Operation("OkBtnInfo", &A::Briefing, &Briefings::OkBtnInfo);
    c.Operation("FieldPnl", &A::Briefing, &Briefings::FieldPnl);
    c.Operation("ontriggerfix", &A::Briefing, &Briefings::HoldAtFieldPanel);
    c.Operation("OkFieldbtn", &A::Briefing, &Briefings::OkFieldbtn);
    c.Operation("PlayRandomMusic", &A::Sound, &DrivingSound::PlayRandomMusic);
    c.Operation("MiniMapStatus", &A::MiniMapStatus);
    c.Operation("EnableTractorControl", &A::Rig, &VehicleRig::EnableTractorControl);
    c.Operation("OkBtnTrctrPnl", &A::Rig, &VehicleRig::OkBtnTrctrPnl);
    c.Operation("ChangeVehicleAtCamera", &A::Rig, &VehicleRig::ChangeVehicleAtCamera);
    c.Operation("EnableTractorTrolly", &A::Rig, &VehicleRig::EnableTractorTrolly);
    c.Operation("EnableVarloTrolly", &A::Rig, &VehicleRig::EnableVarloTrolly);
    c.Operation("EnableTractorPloghing", &A::Rig, &VehicleRig::EnableTractorPloghing);
    c.Operation("AttachPanel", &A::Rig, &VehicleRig::AttachPanel);
    c.Operation("okbtnattchpnl", &A::Rig, &VehicleRig::OkAttachPanel);
    c.Operation("EnableSeedingScene", &A::Rig, &VehicleRig::EnableSeedingScene);
    c.Operation("EnableWaterFillerScene", &A::Rig, &VehicleRig::EnableWaterFillerScene);
    c.Operation("EnableSeeder", &A::Rig, &VehicleRig::EnableSeeder);
    c.Operation("EnableSpraytank", &A::Rig, &VehicleRig::EnableSpraytank);
    c.Operation("EnableGrassCutter", &A::Rig, &VehicleRig::EnableGrassCutter);
    c.Operation("EnableWaterTanker", &A::Rig, &VehicleRig::EnableWaterTanker);
    c.Operation("EnableWatertank", &A::Rig, &VehicleRig::EnableWatertank);
    c.Operation("EnablePlanner", &A::Rig, &VehicleRig::EnablePlanner);
    c.Operation("Ploughing", &A::Rig, &VehicleRig::Ploughing);
    c.Operation("OnEmitting", &A::Rig, &VehicleRig::OnEmitting);
    c.Operation("OffEmitting", &A::Rig, &VehicleRig::OffEmitting);
    c.Operation("TractorStunt", &A::Rig, &VehicleRig::TractorStunt);
    c.Operation("TractorNormal", &A::Rig, &VehicleRig::TractorNormal);
    c.Operation("CambtnTochan", &A::Rig, &VehicleRig::CambtnTochan);
    c.Operation("FinishAnim2ndmode", &A::Rig, &VehicleRig::FinishAnim2ndmode);
    c.Operation("DrivingControlsAdvert", &A::Adverts, &AdvertCues::RewardedAdvert);

    // Each finding is added to the list and the check goes on, so one run can report several
    // problems in the same scene.
    c.Check([](A& a, std::vector<std::string>& problems) {
        const std::vector<SceneObject*>& tractors = a.Setup().tractors;
        if (tractors.size() < 6) problems.push_back("TruckPlayer needs the garage's six tractors or more");
        for (size_t i = 0; i < tractors.size(); ++i) {
            // The null test has to come first, as GetComponent is called through the pointer. An
            // empty slot and an object without the component give the same message, with the index
            // counted from 0.
            if (!tractors[i] || !tractors[i]->GetComponent<VehicleController>()) {
                problems.push_back("TruckPlayer[" + std::to_string(i) + "] has no VehicleController");
            }
        }
        // Just the lengths are compared: six tractors with five opponents are reported, six with
        // seven are not.
        if (a.Setup().opponents.size() < tractors.size()) {
            problems.push_back("OponnentTractor needs one opponent for each tractor of TruckPlayer");
        }
        if (!a.Rig().harvester) {
            problems.push_back("Harvester is not set: the scene needs the harvester's VehicleController");
        }
    });
});

}  // namespace

// The engine keeps the current controller, so there is no static pointer here. Callers have to
// expect null, as Autopilot does before it takes a step.
ActivityManager* ActivityManager::Instance(Engine& engine) { return engine.Current<ActivityManager>(); }

// The order matters. The handlers compare this controller with Instance, so it has to be current
// before they can answer, and they are connected before setup_.Start so that a signal sent during
// that call finds them.
void ActivityManager::OnCreated() {
    GetEngine().SetCurrent(this);
    // The engine is given the address of a member of this controller, which is why OnDestroyed has
    // to take it back.
    GetEngine().SetCurrent(&rig_.player);
    ListenToFieldWork();
    setup_.Start();
}

void ActivityManager::ListenToFieldWork() {
    FieldWorkSignals& signals = GetEngine().Module<FieldWorkSignals>();
    // The test runs at each signal, not once at connection. If a second controller is created
    // while the first still exists, the first one's handlers stay connected but do nothing from
    // then on. Each handler keeps its own copy of this small test.
    auto answers = [this] { return Instance(GetEngine()) == this; };
    // The handlers hold a plain pointer to this controller, so their connections are kept in
    // fieldWork_ and must not outlast it.
    fieldWork_.push_back(signals.Progress.Connect([this, answers](int32_t count, float maximum) {
        if (answers()) rig_.ShowFieldProgress(count, maximum);
    }));
    fieldWork_.push_back(signals.Completed.Connect([this, answers](bool byHarvester) {
        if (answers()) rig_.FieldFinished(byHarvester);
    }));
    // Field work that completes a mission is closed as a cultivation mission; the cargo ending,
    // CompletedLevel, is not reached from these signals.
    fieldWork_.push_back(signals.MissionComplete.Connect([this, answers] {
        if (answers()) outcome_.CompletedLevelCultivation();
    }));
    fieldWork_.push_back(signals.PlaceWalkingDriver.Connect([this, answers](const SceneObject& marker) {
        if (answers()) rig_.PlaceWalkingDriver(marker);
    }));
    fieldWork_.push_back(signals.PlaceTractor.Connect([this, answers](const SceneObject& marker) {
        if (answers()) rig_.PlaceTractor(marker);
    }));
    fieldWork_.push_back(signals.HoldPlayer.Connect([this, answers](bool hold) {
        if (answers()) rig_.PlayerKinematic(hold);
    }));
    fieldWork_.push_back(signals.LoadLost.Connect([this, answers] {
        if (answers()) outcome_.FailLevel();
    }));
}

void ActivityManager::OnFirstRun() {
    // The time scale belongs to the engine and not to this scene, so it is set here rather than
    // taken as found.
    GetEngine().SetTimeScale(1);
    // Both counters are bound to scene names, but a value set in the scene is replaced by 0 here.
    outcome_.currentLevel = 0;
    outcome_.currentLevelCultivation = 0;
    // Hiding comes before loading so that it cannot put away a level the loads have just brought
    // up. Both loads are called in every case; this method does not look at the mode.
    setup_.HideLevels();
    setup_.LoadLevel();
    setup_.LoadLevelCultivation();
    // The template arguments name the job and its method, so the delayed call lands on setup_. The
    // rest of this method runs before it.
    ScheduleCall<&ActivityManager::setup_, &LevelSetup::LoadTochan>(0.5);
    sound_.PlayMusic(sound_.gamePlayMusic);
    sound_.EnginesOff();
    adverts_.StartBanners();
    sound_.CapMusic();
}

void ActivityManager::OnFrame() {
    Engine& engine = GetEngine();
    // The angle is worked out from the total game time, not added up frame by frame, so the frame
    // rate does not affect it. With a speed of 0.5, time 60 gives 30. Changing the speed during
    // play makes the sky jump: at time 100, going from 0.5 to 0.6 moves it from 50 to 60 at once.
    engine.Module<MaterialLibrary>().Sky().SetFloat("_Rotation", static_cast<float>(engine.GetTime().time) * skySpeed);
}

void ActivityManager::OnDestroyed() {
    // Undoes OnCreated in reverse. The handlers go first because they point to this controller,
    // then the engine forgets the tractor inside the rig, and last the controller itself.
    fieldWork_.clear();
    GetEngine().ForgetCurrent(rig_.player);
    GetEngine().ForgetCurrent(*this);
}

}  // namespace furrow
