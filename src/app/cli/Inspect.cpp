#include "app/cli/Inspect.h"

#include <iostream>
#include <sstream>

#include "app/cli/AssetCheck.h"
#include "app/setup/DataDir.h"
#include "app/desktop/GameLog.h"
#include "app/setup/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/SaveStore.h"
#include "platform/core/SceneFile.h"

namespace furrow {

namespace {

std::filesystem::path ProjectDir() { return GameDataDir(); }

// A game as validate starts it: headless, with a store in memory, keeping
// the faults it reports instead of printing them.
struct ValidationGame {
    std::vector<std::string> faults;
    GameLog& log;
    Engine engine{EngineOptions{ProjectDir(), {}, 5489u, true},
                  EngineSinks{[this](const std::string& line) { log.Write(LogLevel::Info, line); },
                              [this](const std::string& message) { faults.push_back(message); }}};
    explicit ValidationGame(GameLog& gameLog) : log(gameLog) { PrepareGame(engine); }
};

std::string DisplayName(const std::filesystem::path& file) {
    std::error_code error;
    auto relative = std::filesystem::relative(file, ProjectDir(), error);
    if (!error && !relative.empty() && !relative.string().starts_with("..")) return relative.string();
    return file.string();
}

// A scene file's faults: those of reading it, then, if it reads, those that
// putting it in place and running its first frames reports (components check
// what they are given as they start), in a game of its own.
std::vector<std::string> SceneFaults(const std::filesystem::path& file, GameLog& log) {
    ValidationGame game(log);
    game.faults.clear();  // the game's start is checked once, not per scene
    SceneLoadResult result = ReadSceneFile(file, ProjectDir(), game.engine.Assets());
    if (!result.scene) return result.faults;
    game.engine.Scenes().ReadBuildList();
    result.scene->name = file.stem().string();
    game.engine.Scenes().Activate(std::move(result.scene));
    // The first frame only starts the clocks; by the fourth, physics has
    // stepped twice, and what is checked at the first step has been.
    for (int frame = 0; frame < 4; ++frame) game.engine.RunFrame();
    std::vector<std::string> faults;
    for (const auto& fault : game.faults) faults.push_back(DisplayName(file) + ": " + fault);
    return faults;
}

}  // namespace

int Validate(const std::vector<std::string>& files, GameLog& log) {
    ValidationGame game(log);
    std::vector<std::filesystem::path> paths;
    if (files.empty()) {
        game.engine.Scenes().ReadBuildList();
        for (const auto& scene : game.engine.Scenes().BuildList()) paths.push_back(scene.file);
    } else {
        paths.assign(files.begin(), files.end());
    }
    // The game's start (its sounds, settings and scene list) is checked too,
    // and the assets the window reads.
    std::vector<std::string> faults = std::move(game.faults);
    for (auto& fault : AssetFaults(ProjectDir())) faults.push_back(std::move(fault));
    for (const auto& path : paths) {
        for (auto& fault : SceneFaults(path, log)) faults.push_back(std::move(fault));
    }
    for (const auto& fault : faults) std::cout << fault << "\n";
    std::cout << paths.size() << " scene files, " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << "\n";
    return faults.empty() ? 0 : 1;
}

int DumpSave(const std::filesystem::path& saveDir) {
    bool failed = false;
    // Looking must not change what is looked at: no folder, file or backup is made.
    SaveStore store(
        saveDir / "store.db",
        [&](const std::string& message) {
            std::cerr << "furrow: " << message << "\n";
            failed = true;
        },
        SaveStore::Access::ReadOnly);
    for (const auto& entry : store.Entries()) {
        std::cout << entry.key << '\t';
        switch (entry.GetKind()) {
            case SaveStore::Kind::Int: std::cout << "int\t" << std::get<int32_t>(entry.value); break;
            case SaveStore::Kind::Float: {
                std::ostringstream text;
                text.precision(9);
                text << std::get<float>(entry.value);
                std::cout << "float\t" << text.str();
                break;
            }
            case SaveStore::Kind::String: std::cout << "string\t" << std::get<std::string>(entry.value); break;
        }
        std::cout << '\n';
    }
    return failed ? 1 : 0;
}

}  // namespace furrow
