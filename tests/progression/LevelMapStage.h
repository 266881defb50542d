#pragma once

// The level map on a small stage: five cargo and eight cultivation buttons,
// each under its lock picture, the contest button and its lock, the cover
// and loading panels, wired to the controller as the menu scene is. The
// scenes as the scene starts them: every button unavailable, every lock
// shown. Keys are written before Start().

#include <string>
#include <vector>

#include "../platform/TempProject.h"
#include "../presentation/Stage.h"
#include "FakeMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGraphics.h"
#include "progression/LevelSelectionManager.h"

namespace furrow::testing {

// A project whose "GamePlay" is one empty object, so that the map's load
// has something to read.
inline EngineOptions ProjectWithGamePlay(const TempProject& project) {
    project.Scenes({{"MainMenu", R"({"objects": []})"}, {"GamePlay", R"({"objects": [{"name": "Drive"}]})"}});
    EngineOptions options;
    options.projectDir = project.Dir();
    return options;
}

// Made before the stage, whose engine reads the project.
struct GamePlayProject {
    TempProject project;
};

class LevelMapStage : private GamePlayProject, public Stage {
public:
    LevelMapStage() : Stage(ProjectWithGamePlay(project)) {
        engine.Scenes().ReadBuildList();
        menu.panels.RewardFail = &Add("RewardFail", false);
        map = &Add("LevelMap").AddComponent<LevelSelectionManager>();
        map->AddsPanel = &Add("Cover", false);
        map->loadingPanel = &Add("Loading", false);
        map->percentLoaded = &Add("Percent").AddComponent<Text>();
        map->tochinLock = &Add("ContestLock");
        map->tochinbtn = Unavailable("Contest");
        for (int i = 0; i < 5; ++i) {
            map->Levels.push_back(Unavailable("Cargo" + std::to_string(i)));
            map->Lock.push_back(&Add("CargoLock" + std::to_string(i)));
        }
        for (int i = 0; i < 8; ++i) {
            map->LevelsCultivation.push_back(Unavailable("Cultivation" + std::to_string(i)));
            map->LockCultivation.push_back(&Add("CultivationLock" + std::to_string(i)));
        }
    }

    // "+" for an available button, "-" for one that is not; one per button.
    static std::string Open(const std::vector<Button*>& buttons) {
        std::string shown;
        for (Button* button : buttons) shown += button->interactable ? '+' : '-';
        return shown;
    }
    // "L" for a lock that shows, "." for a hidden one.
    static std::string Locks(const std::vector<SceneObject*>& locks) {
        std::string shown;
        for (SceneObject* lock : locks) shown += lock->ActiveSelf() ? 'L' : '.';
        return shown;
    }
    bool ContestOpen() const { return map->tochinbtn->interactable && !map->tochinLock->ActiveSelf(); }

    FakeMenu menu{engine};
    LevelSelectionManager* map;

private:
    Button* Unavailable(const std::string& name) {
        Button& button = Add(name).AddComponent<Button>();
        button.interactable = false;
        return &button;
    }
};

}  // namespace furrow::testing
