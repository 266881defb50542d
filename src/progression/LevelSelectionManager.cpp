/*
 * Opens the level buttons of two pages from the saved pass counters and takes a pressed button to
 * its driving scene. The first run shuts each list, then reopens it as far as its counter or the
 * scene's own choice allows; a cargo reward raises the cargo counter first and then repeats the
 * passes that read it. Choosing a level saves the mode, set and level, then starts a routine that
 * covers the map, asks for an interstitial and hands over to the background load. Advert requests
 * go to the currently published menu, which is looked up at each use and skipped when null.
 */
#include "progression/LevelSelectionManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGraphics.h"
#include "progression/Counters.h"
#include "progression/LoadingPercent.h"
#include "progression/MenuHost.h"
#include "progression/RewardOnce.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

using L = LevelSelectionManager;

void CheckLocksCover(const std::vector<Button*>& buttons, const std::vector<SceneObject*>& locks, const char* field,
                     std::vector<std::string>& problems) {
    // Only a shortage is a problem: 12 buttons with 10 locks adds one line, while spare locks pass
    // because HideLocks stops at the button count.
    if (locks.size() < buttons.size()) {
        problems.push_back(std::string(field) + ": " + std::to_string(locks.size()) + " lock pictures for " +
                           std::to_string(buttons.size()) + " buttons; every button needs its lock");
    }
}

const ClassRegistration<L> registration("LevelSelectionManager", [](auto& c) {
    c.Field("loadingPanel", &L::loadingPanel);
    c.Field("tochinLock", &L::tochinLock);
    c.Field("tochinbtn", &L::tochinbtn);
    c.Field("AddsPanel", &L::AddsPanel);
    c.Field("percentLoaded", &L::percentLoaded);
    c.Field("Levels", &L::Levels);
    c.Field("LevelsCultivation", &L::LevelsCultivation);
    c.Field("Lock", &L::Lock);
    c.Field("LockCultivation", &L::LockCultivation);
    c.Field("currentLevel", &L::currentLevel);
    c.Field("Unlockedindex", &L::Unlockedindex);
    c.Field("currentLevelCultivation", &L::currentLevelCultivation);
    c.Field("UnlockedindexCultivation", &L::UnlockedindexCultivation);
    // The second page's lists sit in the nested CityPage, so each is reached by two member
    // pointers: city, then the field inside it.
    c.Field("LevelsCity", &L::city, &L::CityPage::levels);
    c.Field("LevelsCityCultivation", &L::city, &L::CityPage::levelsCultivation);
    c.Field("LockCity", &L::city, &L::CityPage::lock);
    c.Field("LockCityCultivation", &L::city, &L::CityPage::lockCultivation);
    c.Field("tochinCityLock", &L::city, &L::CityPage::tochinLock);
    c.Field("tochinCitybtn", &L::city, &L::CityPage::tochinbtn);
    c.Field("tochinVideoBtn", &L::tochinVideoBtn);
    c.Field("cargoVideoBtn", &L::cargoVideoBtn);
    c.Operation("SelectLevel", &L::SelectLevel);
    c.Operation("SelectLevelCultivation", &L::SelectLevelCultivation);
    c.Operation("SelectLevelTochan", &L::SelectLevelTochan);
    c.Operation("SelectLevelCity", &L::SelectLevelCity);
    c.Operation("SelectLevelCityCultivation", &L::SelectLevelCityCultivation);
    c.Operation("SelectLevelTochanCity", &L::SelectLevelTochanCity);
    c.Operation("SelectCityCargo", &L::SelectCityCargo);
    c.Operation("TochinVideo", &L::TochinVideo);
    c.Operation("GiveReward", &L::GiveReward);
    c.Operation("CargoVideo", &L::CargoVideo);
    c.Operation("AutosyncOff", &L::AutosyncOff);
    c.Operation("UnlockLevel", &L::UnlockLevel);
    c.Operation("UnlockLevelCultivation", &L::UnlockLevelCultivation);
    c.Operation("AddPanel", &L::AddPanel);
    c.Check([](L& map, std::vector<std::string>& problems) {
        CheckLocksCover(map.Levels, map.Lock, "Lock", problems);
        CheckLocksCover(map.LevelsCultivation, map.LockCultivation, "LockCultivation", problems);
        CheckLocksCover(map.city.levels, map.city.lock, "LockCity", problems);
        CheckLocksCover(map.city.levelsCultivation, map.city.lockCultivation, "LockCityCultivation", problems);
    });
});

// Counters and indices count from 0 and may run past the list: every loop
// stops at the end of its own list.
size_t OpenCount(int32_t highestOpen, size_t listSize) {
    // Without this test a negative counter such as -2 would turn into a huge count in the cast
    // below.
    if (highestOpen < 0) return 0;
    // The counter is the highest open index, so 0 opens one button and 3 opens four; 20 with 12
    // buttons gives 12. Adding 1 after the cast keeps the largest int32_t from overflowing.
    return std::min(static_cast<size_t>(highestOpen) + 1, listSize);
}

void MakeUnavailable(const std::vector<Button*>& buttons) {
    for (Button* button : buttons) {
        if (button) button->interactable = false;
    }
}

// Lock pictures are only ever hidden, never shown again.
void HideLocks(const std::vector<SceneObject*>& locks, size_t buttonCount, int32_t passed) {
    // Bounded by both lists, as the locks may be fewer: passed 5 with 12 buttons and 4 locks hides
    // 4.
    size_t count = std::min(OpenCount(passed, buttonCount), locks.size());
    for (size_t i = 0; i < count; ++i) SetActive(locks[i], false);
}

// A `current` above 3 is the scene's own choice and is used without
// reading the counter again.
void OpenButtons(const std::vector<Button*>& buttons, int32_t& current, int32_t passed) {
    // With current 2 and passed 5, current becomes 5 and buttons 0 to 5 open; with current 7 and
    // passed 5, current stays and 0 to 7 open.
    if (current <= 3) {
        current = passed;
        if (current < 0) return;
    }
    for (size_t i = 0; i < OpenCount(current, buttons.size()); ++i) {
        if (buttons[i]) buttons[i]->interactable = true;
    }
}

// The second page's buttons open as far as the counter allows, whatever
// the first page's scene choice.
void OpenPage(const std::vector<Button*>& buttons, const std::vector<SceneObject*>& locks, int32_t passed) {
    // Shut first, because the loop below only switches buttons on: one beyond the counter would
    // otherwise keep the state it had.
    MakeUnavailable(buttons);
    HideLocks(locks, buttons.size(), passed);
    for (size_t i = 0; i < OpenCount(passed, buttons.size()); ++i) {
        if (buttons[i]) buttons[i]->interactable = true;
    }
}

MenuHost* Menu(Engine& engine) { return MenuHost::Current(engine); }

}  // namespace

LevelSelectionManager* LevelSelectionManager::instance(Engine& engine) { return engine.Current<LevelSelectionManager>(); }

// Paired with OnDestroyed, so that instance() finds the map from its creation until its
// destruction.
void LevelSelectionManager::OnCreated() { GetEngine().SetCurrent(this); }

void LevelSelectionManager::OnDestroyed() {
    GetEngine().ForgetCurrent(*this);
}

void LevelSelectionManager::OnFirstRun() {
    CheckUnlockedLevels();
    CheckUnlockedLevelsCultivation();
    UnlockCityPage();
    const SaveStore& store = GetEngine().Store();
    // Two ways to an open contest: a cultivation counter of 2 or more, or the 1 that
    // Giverewardtochin saved after an advert in an earlier run.
    if (Read(store, keys::LevelPassedCultivation) > 1 || Read(store, keys::TochanVideo) == 1) OpenTochan();
}

void LevelSelectionManager::UnlockCityPage() {
    const SaveStore& store = GetEngine().Store();
    OpenPage(city.levels, city.lock, Read(store, keys::LevelPassed));
    OpenPage(city.levelsCultivation, city.lockCultivation, Read(store, keys::LevelPassedCultivation));
}

void LevelSelectionManager::CheckUnlockedLevels() {
    // The order matters: UnlockLevel only switches buttons on, so they are shut before it, and
    // ShowCargoVideo needs the Unlockedindex that UnlockLevel has just refreshed.
    MakeUnavailable(Levels);
    UnlockLevel();
    ShowCargoVideo();
}

// GiveReward opens no more once the index read at the last rebuild is past 3.
void LevelSelectionManager::ShowCargoVideo() { SetActive(cargoVideoBtn, Unlockedindex <= 3); }

void LevelSelectionManager::CheckUnlockedLevelsCultivation() {
    MakeUnavailable(LevelsCultivation);
    UnlockLevelCultivation();
}

void LevelSelectionManager::CheckLevelLock() {
    // Kept in the field as well as used here: GiveReward and ShowCargoVideo compare this copy, not
    // the store, with 3.
    Unlockedindex = Read(GetEngine().Store(), keys::LevelPassed);
    HideLocks(Lock, Levels.size(), Unlockedindex);
}

void LevelSelectionManager::CheckLevelLockCultivation() {
    UnlockedindexCultivation = Read(GetEngine().Store(), keys::LevelPassedCultivation);
    HideLocks(LockCultivation, LevelsCultivation.size(), UnlockedindexCultivation);
}

void LevelSelectionManager::UnlockLevel() {
    CheckLevelLock();
    OpenButtons(Levels, currentLevel, Read(GetEngine().Store(), keys::LevelPassed));
}

void LevelSelectionManager::UnlockLevelCultivation() {
    CheckLevelLockCultivation();
    OpenButtons(LevelsCultivation, currentLevelCultivation, Read(GetEngine().Store(), keys::LevelPassedCultivation));
}

void LevelSelectionManager::GiveReward() {
    // The index read at the last rebuild caps the reward at "LevelPassed" 4.
    if (Unlockedindex <= 3) {
        // With "LevelPassed" at 2 the store gets 3 and the rebuild below opens button 3. At 3 it
        // gets 4, and the same rebuild then hides the advert button.
        SaveStore& store = GetEngine().Store();
        Write(store, keys::LevelPassed, SaturatingAdd(Read(store, keys::LevelPassed), 1));
    }
    // Must follow the write, since the rebuild reads the counter back from the store. The second
    // page shares that counter and needs its own pass.
    CheckUnlockedLevels();
    UnlockCityPage();
}

// The key goes by address so that choices without a level of their own can pass null to Choose.
void LevelSelectionManager::SelectLevel(int32_t index) { Choose(0, 0, &keys::Levels, index); }

void LevelSelectionManager::SelectLevelCultivation(int32_t index) {
    Choose(1, 0, &keys::LevelsCultivation, index);
}

// The contest has no level of its own: the level keys stay as they are.
void LevelSelectionManager::SelectLevelTochan() { Choose(2, 0, nullptr, 0); }

void LevelSelectionManager::SelectLevelCity(int32_t index) { Choose(0, 1, &keys::LevelsCity, index); }

void LevelSelectionManager::SelectLevelCityCultivation(int32_t index) {
    Choose(1, 1, &keys::LevelsCityCultivation, index);
}

void LevelSelectionManager::SelectLevelTochanCity() { Choose(2, 1, nullptr, 0); }

// The second set's cargo run at the level its key holds.
void LevelSelectionManager::SelectCityCargo() { Choose(0, 1, nullptr, 0); }

// The mode, the level set and the level are written in this order; the
// contest switches the transform sync off. Then the road to the set's
// driving scene.
void LevelSelectionManager::Choose(int32_t mode, int32_t set, const SavedKey<int32_t>* levelKey, int32_t index) {
    SaveStore& store = GetEngine().Store();
    Write(store, keys::LevelMode, mode);
    Write(store, keys::GameMode, set);
    if (levelKey) Write(store, *levelKey, index);
    // Only the contest touches this setting here. Other modes leave it as it stands, and
    // AutosyncOff is what sets it to true again.
    if (mode == 2) GetEngine().Settings().autoSyncTransforms = false;
    // Started after the writes, because the driving scene reads these keys to know what to run.
    StartRoutine(AddPanelRoutine(set == 1 ? "GamePlay 1" : "GamePlay"));
}


void LevelSelectionManager::AutosyncOff() { GetEngine().Settings().autoSyncTransforms = true; }

// Each press starts its own road to the driving scene.
void LevelSelectionManager::AddPanel() { StartRoutine(AddPanelRoutine("GamePlay")); }

// The name is taken by value: the routine goes on after its caller has returned, so a reference to
// the caller's string would dangle after the first wait.
Routine LevelSelectionManager::AddPanelRoutine(std::string SceneName) {
    SetActive(AddsPanel, true);
    co_await Wait(kCoverSeconds);
    // Looked up after the wait, as the menu may have changed meanwhile. A null menu skips the
    // advert but not the load.
    if (MenuHost* menu = Menu(GetEngine())) menu->ShowInterstitial();
    co_await Wait(kAfterAdvertSeconds);
    // The loading panel replaces the cover with no wait in between, so the map is not uncovered
    // before the load starts.
    SetActive(loadingPanel, true);
    SetActive(AddsPanel, false);
    StartRoutine(LoadSceneAsync(std::move(SceneName)));
}

std::string LevelSelectionManager::PercentText(float progress) { return LoadingPercentText(progress); }

Routine LevelSelectionManager::LoadSceneAsync(std::string SceneName) {
    std::shared_ptr<SceneLoadOperation> load = GetEngine().Scenes().LoadSceneAsync(SceneName);
    if (!load) co_return;  // not in the build: the engine reports it and the menu stays
    // Holds the load at 0.9 until the branch below lets it in; otherwise the scene could switch
    // before the label reached its end.
    load->allowSceneActivation = false;
    while (!load->IsDone()) {
        // Progress 0.45 reads "50%" and 0.9 reads "100%".
        if (percentLoaded) percentLoaded->SetText(PercentText(load->Progress()));
        if (load->Progress() >= 0.9f) {
            co_await Wait(kHoldAtLoadedSeconds);
            // The banner goes before activation, while the menu's scene is still loaded and the
            // menu can be found.
            if (MenuHost* menu = Menu(GetEngine())) menu->HideBanner(1);
            load->allowSceneActivation = true;
        }
        // Hands control back to the engine on each pass; below 0.9 nothing else in the loop waits,
        // so it would spin within one frame.
        co_await NextFrame();
    }
}

void LevelSelectionManager::TochinVideo() {
    ShowRewarded([this] { Giverewardtochin(); });
}

void LevelSelectionManager::CargoVideo() {
    ShowRewarded([this] { GiveReward(); });
}

void LevelSelectionManager::ShowRewarded(std::function<void()> reward) {
    MenuHost* menu = Menu(GetEngine());
    // Without a menu neither callback runs: no reward is granted and no failure panel appears.
    if (!menu) return;
    // Both callbacks hold this map's pointer, so the map must still exist when the advert answers.
    RewardCallbacks callbacks = RewardOnce(std::move(reward), [this] { RewardFail(); });
    menu->ShowRewarded(std::move(callbacks.onReward), std::move(callbacks.onFailure));
}

// The contest opens on both pages, and its advert button goes.
void LevelSelectionManager::OpenTochan() {
    // Sets fixed states only, so it can run again on a contest that is already open.
    for (auto [lock, button] : {std::pair{tochinLock, tochinbtn}, std::pair{city.tochinLock, city.tochinbtn}}) {
        SetActive(lock, false);
        if (button) button->interactable = true;
    }
    SetActive(tochinVideoBtn, false);
}

void LevelSelectionManager::Giverewardtochin() {
    OpenTochan();
    Write(GetEngine().Store(), keys::TochanVideo, 1);
}

void LevelSelectionManager::RewardFail() {
    // Asked for again here, since the advert may answer long after ShowRewarded found the menu.
    if (MenuHost* menu = Menu(GetEngine())) SetActive(menu->MenuPanels().RewardFail, true);
}

}  // namespace furrow
