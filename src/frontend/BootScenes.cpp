/*
 * Moves the game on from its boot scenes. Each component acts in OnFirstRun, either loading the
 * next scene at once or starting a routine that waits and then loads the main menu.
 */
#include "frontend/BootScenes.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

const ClassRegistration<SceneLoad> sceneLoad("SceneLoad", [](auto&) {});
const ClassRegistration<SplashScreenManager> splash("SplashScreenManager", [](auto&) {});
const ClassRegistration<LoadScene> loadScene("LoadScene", [](auto&) {});

constexpr double kLoadingSceneSeconds = 7;

}  // namespace

void SceneLoad::OnFirstRun() { GetEngine().Scenes().LoadScene(1); }

void SplashScreenManager::OnFirstRun() { StartRoutine(Loading()); }

Routine SplashScreenManager::Loading() {
    co_await Wait(loadingTime);
    GetEngine().Scenes().LoadScene("MainMenu");
}

void LoadScene::OnFirstRun() {
    // A scene entered while paused must still move on.
    GetEngine().SetTimeScale(1);
    StartRoutine(waitLoad());
}

Routine LoadScene::waitLoad() {
    co_await Wait(kLoadingSceneSeconds);
    // Must be stored before the load: MainMenuManager::OnCreated opens the profile panel when it
    // reads 0 here.
    Write(GetEngine().Store(), keys::ProfilePanel, 0);
    GetEngine().Scenes().LoadScene("MainMenu");
}

}  // namespace furrow
