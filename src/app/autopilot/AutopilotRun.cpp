/*
 * Plays missions with the autopilot and reports how each one ended. RunAutopilot first loads the
 * driving scene to count its levels, checks the mission text against those counts, and then plays
 * the chosen missions one after another. Each mission gets an engine of its own, so neither saved
 * keys nor a fault carries over to the next. The outcome of a mission is judged from the
 * autopilot's verdict together with the keys the game has written to its store. The results become
 * printed lines, a table and the process's exit code.
 */
#include "app/autopilot/AutopilotRun.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "app/setup/GameSetup.h"
#include "app/setup/PlayOptions.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/Autopilot.h"
#include "platform/core/Engine.h"
#include "platform/core/SaveStore.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

// A mission still under way after this much game time has lost its way.
constexpr double kGameSecondsLimit = 900;
// The coins a completed mission must leave in the store. PlayMission compares the whole balance
// with it, which works because the store starts out empty.
constexpr int kReward = 1000;

// The level key the level map writes for a mission of this kind and set.
IntKey LevelKey(const AutopilotMission& mission) {
    // Any mode but Cargo gets a cultivation key, so callers must keep Tochan missions out, as
    // PlayMission does.
    bool cargo = mission.mode == AutopilotMission::Mode::Cargo;
    if (mission.levelSet == 1) return cargo ? keys::LevelsCity : keys::LevelsCityCultivation;
    return cargo ? keys::Levels : keys::LevelsCultivation;
}

// Takes no level set: both sets share the same two keys for progress.
IntKey PassedKey(AutopilotMission::Mode mode) {
    return mode == AutopilotMission::Mode::Cargo ? keys::LevelPassed : keys::LevelPassedCultivation;
}

// Accepts only text that is a number from start to end: "12" gives 12, while "12x", " 12", an
// empty text and a value too big for int give nullopt. "-1" does parse, so ParseMissions checks
// the range itself.
std::optional<int> LevelNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

void PrintLine(const MissionResult& result) {
    std::printf("%s: %s, %.2f s of game time, %llu frames\n", result.mission.Name().c_str(), result.outcome.c_str(),
                result.seconds, static_cast<unsigned long long>(result.frames));
    // Shows each line as soon as its mission ends, even when the output goes to a pipe or a file.
    std::fflush(stdout);
}

}  // namespace

const char* LevelSetScene(int levelSet) {
    switch (levelSet) {
        case 0: return "GamePlay";
        case 1: return "GamePlay 1";
        default: return nullptr;
    }
}

bool CountLevels(const PlayOptions& options, int levelSet, int& cargo, int& cultivation) {
    const char* scene = LevelSetScene(levelSet);
    if (!scene) {
        std::cerr << "furrow: there is no level set " << levelSet << " (0 or 1)\n";
        return false;
    }
    // With no seed in the options, this and PlayMission use the same fixed one, so unseeded runs
    // start alike. The options' log must be set, as it is used without a check.
    Engine engine(EngineOptions{options.projectDir, {}, options.seed.value_or(5489u), true}, options.log->Sinks());
    PrepareGame(engine);
    // The build list is read before the scene is loaded, and a failure of either stops here with
    // both counts left as they were.
    if (!engine.Scenes().ReadBuildList() || !engine.Scenes().LoadScene(scene)) return false;
    engine.RunFrame();
    ActivityManager* game = ActivityManager::Instance(engine);
    if (!game) {
        std::cerr << "furrow: the scene \"" << scene << "\" has no ActivityManager\n";
        return false;
    }
    cargo = static_cast<int>(game->Setup().cargoLevels.size());
    cultivation = static_cast<int>(game->Setup().cultivationLevels.size());
    return true;
}

MissionResult PlayMission(const PlayOptions& options, const AutopilotMission& mission) {
    // Starts out as not completed, so the early returns below need only fill in the outcome.
    MissionResult result{mission, "", 0, 0, false};
    const char* scene = LevelSetScene(mission.levelSet);
    if (!scene) {
        result.outcome = "no level set " + std::to_string(mission.levelSet);
        return result;
    }
    // Declared before the engine so that it is destroyed after it; the engine's error sink holds a
    // reference to it.
    std::string fault;
    Engine engine(EngineOptions{options.projectDir, {}, options.seed.value_or(5489u), true},
                  EngineSinks{[&options](const std::string& line) { options.log->Write(LogLevel::Info, line); },
                              [&options, &fault](const std::string& message) {
                                  // Told in the mission's line.
                                  options.log->Note(LogLevel::Error, message);
                                  // Keeps the first error only, as later ones may just follow from
                                  // it. A non-empty fault also ends the loop below.
                                  if (fault.empty()) fault = message;
                              }});
    PrepareGame(engine);
    SaveStore& store = engine.Store();
    // The keys are written before the scene is loaded, so its code finds them from the start.
    Write(store, keys::LevelMode, static_cast<int32_t>(mission.mode));
    Write(store, keys::GameMode, mission.levelSet);
    if (mission.mode != AutopilotMission::Mode::Tochan) {
        Write(store, LevelKey(mission), mission.level);
        // Sets the progress to the mission's own level, so that completing it can be seen as a
        // rise by one: level 3 is written as 3 and must read 4 afterwards.
        Write(store, PassedKey(mission.mode), mission.level);
    }
    if (!engine.Scenes().ReadBuildList() || !engine.Scenes().LoadScene(scene)) {
        result.outcome = std::string("could not load ") + scene;
        return result;
    }
    Autopilot& pilot = engine.Module<Autopilot>();
    pilot.Start();
    // Ends on the autopilot's verdict, on the first error or at the time limit. All three are
    // checked between frames, so the time can run slightly past the limit, and an error raised
    // while loading means that no frame is run.
    while (pilot.GetOutcome() == Autopilot::Outcome::Playing && fault.empty() &&
           engine.GetTime().time < kGameSecondsLimit) {
        engine.RunFrame();
    }
    result.seconds = engine.GetTime().time;
    result.frames = engine.GetTime().frameCount;
    // A verdict goes ahead of an error from the same frame, which is then found only in the log.
    switch (pilot.GetOutcome()) {
        case Autopilot::Outcome::Completed: {
            // The completion panel alone is not enough: the coins must match exactly and, except
            // for Tochan, which has no levels, the progress must have moved on by one.
            bool paid = Read(store, keys::Coins) == kReward;
            bool passed = mission.mode == AutopilotMission::Mode::Tochan ||
                          Read(store, PassedKey(mission.mode)) == mission.level + 1;
            result.completed = paid && passed;
            result.outcome = result.completed ? "completed" : "completed without its reward";
            break;
        }
        case Autopilot::Outcome::Failed: result.outcome = "failed"; break;
        case Autopilot::Outcome::NotPlayable: result.outcome = "not playable: " + pilot.Problem(); break;
        default: result.outcome = fault.empty() ? "still under way after the game-time limit" : "fault: " + fault;
    }
    return result;
}

std::string AutopilotMission::Name() const {
    switch (mode) {
        case Mode::Cargo: return "cargo:" + std::to_string(level);
        case Mode::Cultivation: return "cultivation:" + std::to_string(level);
        case Mode::Tochan: return "tochan";
    }
    return "";
}

std::string OutcomeTable(const std::vector<MissionResult>& results) {
    // "fault: some text" becomes "fault". Without a colon find gives npos, and substr then keeps
    // the whole text.
    auto shortOutcome = [](const MissionResult& result) { return result.outcome.substr(0, result.outcome.find(':')); };
    size_t width = std::string_view("outcome").size();
    for (const MissionResult& result : results) width = std::max(width, shortOutcome(result).size());
    // The min keeps the unsigned subtraction from wrapping when the text is wider than its column;
    // such text is printed whole and pushes the rest of its row to the right.
    auto left = [](std::string text, size_t columns) { return text + std::string(columns - std::min(columns, text.size()), ' '); };
    auto right = [](std::string text, size_t columns) { return std::string(columns - std::min(columns, text.size()), ' ') + text; };
    auto row = [&](std::string mission, std::string outcome, std::string seconds, std::string frames) {
        // "cultivation:10" is 14 characters long and just fits its column.
        return left(std::move(mission), 14) + " " + left(std::move(outcome), width) + " " + right(std::move(seconds), 10) + " " +
               right(std::move(frames), 8) + "\n";
    };
    std::string table = row("mission", "outcome", "game s", "frames");
    size_t completed = 0;
    for (const MissionResult& result : results) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", result.seconds);
        table += row(result.mission.Name(), shortOutcome(result), seconds, std::to_string(result.frames));
        completed += result.completed ? 1 : 0;
    }
    return table + std::to_string(completed) + " of " + std::to_string(results.size()) + " missions completed\n";
}

std::optional<std::vector<AutopilotMission>> ParseMissions(const std::string& text, int cargoLevels,
                                                          int cultivationLevels, std::string& error) {
    using Mode = AutopilotMission::Mode;
    std::vector<AutopilotMission> missions;
    // Two cargo and three cultivation levels give six missions: cargo 0 and 1, cultivation 0 to 2,
    // then tochan. The level set stays 0 here, and RunAutopilot fills it in.
    if (text == "all") {
        for (int i = 0; i < cargoLevels; ++i) missions.push_back({Mode::Cargo, i});
        for (int i = 0; i < cultivationLevels; ++i) missions.push_back({Mode::Cultivation, i});
        missions.push_back({Mode::Tochan, 0});
        return missions;
    }
    if (text == "tochan") return std::vector<AutopilotMission>{{Mode::Tochan, 0}};
    size_t colon = text.find(':');
    std::string kind = text.substr(0, colon);
    // Without a colon, kind is the whole text, so a bare "cargo" must be turned away here and gets
    // the general message at the end.
    if (colon != std::string::npos && (kind == "cargo" || kind == "cultivation")) {
        int count = kind == "cargo" ? cargoLevels : cultivationLevels;
        std::optional<int> level = LevelNumber(std::string_view(text).substr(colon + 1));
        if (level && *level >= 0 && *level < count) {
            return std::vector<AutopilotMission>{{kind == "cargo" ? Mode::Cargo : Mode::Cultivation, *level}};
        }
        error = "--mission " + text + ": the " + kind + " level must be a number from 0 to " + std::to_string(count - 1);
        return std::nullopt;
    }
    error = "--mission " + text + ": expected cargo:N, cultivation:N, tochan or all";
    return std::nullopt;
}

// Returns 2 for mission text that cannot be used, and 1 when the scene cannot be read or some
// mission was not completed.
int RunAutopilot(const PlayOptions& options, const std::string& missionText) {
    int cargo = 0, cultivation = 0;
    if (!CountLevels(options, options.levelSet, cargo, cultivation)) return 1;
    std::string error;
    auto missions = ParseMissions(missionText, cargo, cultivation, error);
    if (!missions) {
        std::cerr << "furrow: " << error << "\n";
        return 2;
    }
    std::vector<MissionResult> results;
    if (options.levelSet != 0) std::printf("level set %d: \"%s\"\n", options.levelSet, LevelSetScene(options.levelSet));
    // Taken by copy, so that the level set can be filled in without changing the parsed list.
    for (AutopilotMission mission : *missions) {
        mission.levelSet = options.levelSet;
        results.push_back(PlayMission(options, mission));
        PrintLine(results.back());
    }
    if (missions->size() > 1) std::printf("\n%s", OutcomeTable(results).c_str());
    // The list is never empty, since a successful parse gives at least one mission, so this cannot
    // pass without anything having been played.
    bool all = std::all_of(results.begin(), results.end(), [](const MissionResult& result) { return result.completed; });
    return all ? 0 : 1;
}

}  // namespace furrow
