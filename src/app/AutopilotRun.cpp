/*
 * Plays missions on the autopilot and reports how each one ended. RunAutopilot loads the driving
 * scene once to learn how many levels there are, turns the mission text into a list checked
 * against those counts, then plays the missions in turn, each in an Engine of its own. A mission
 * counts as completed only if the pilot says so and the save store shows the expected reward and
 * progress. The exit status is 0 when every mission completed, 1 when one did not or the scene
 * gave no counts, and 2 when the mission text is wrong.
 */
#include "app/AutopilotRun.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "app/GameSetup.h"
#include "app/HeadlessRun.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/Autopilot.h"
#include "platform/core/Engine.h"
#include "platform/core/SaveStore.h"

namespace furrow {

namespace {

// A mission still under way after this much game time has lost its way.
constexpr double kGameSecondsLimit = 900;
constexpr int kReward = 1000;

// `outcome` is only text for the report; `completed` alone decides the tally and the exit status.
struct MissionResult {
    AutopilotMission mission;
    std::string outcome;
    double seconds = 0;
    uint64_t frames = 0;
    bool completed = false;
};

// Every mode but Cargo gets the cultivation key here and in PassedKey, so Tochan, which has no
// level, must be ruled out first, as Play does.
const char* ModeKey(AutopilotMission::Mode mode) {
    return mode == AutopilotMission::Mode::Cargo ? "levels" : "levelsCultivation";
}

const char* PassedKey(AutopilotMission::Mode mode) {
    return mode == AutopilotMission::Mode::Cargo ? "LevelPassed" : "LevelPassedCultivation";
}

// Accepts a number only if it uses up the whole text: "3x" stops at the x and gives nothing, as
// does a number too large for an int. "-1" does parse, and is left to the range check in
// ParseMissions.
std::optional<int> LevelNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The driving scene's level counts, read from the scene itself.
bool CountLevels(const PlayOptions& options, int& cargo, int& cultivation) {
    Engine engine(EngineOptions{options.projectDir, {}, options.seed.value_or(5489u), true});
    engine.faultSink = [](const std::string& message) { std::cerr << "furrow: " << message << "\n"; };
    PrepareGame(engine);
    if (!engine.Scenes().ReadBuildList() || !engine.Scenes().LoadScene("GamePlay")) return false;
    engine.RunFrame();
    ActivityManager* game = ActivityManager::Instance;
    if (!game) {
        std::cerr << "furrow: the scene \"GamePlay\" has no ActivityManager\n";
        return false;
    }
    // Copied out as plain numbers because this engine, with the scene it loaded, ends with the
    // function.
    cargo = static_cast<int>(game->Levels.size());
    cultivation = static_cast<int>(game->LevelsCultivation.size());
    return true;
}

// A run ends at the first of three things: the pilot reports an outcome, the engine reports a
// fault, or game time reaches the limit. The sink is set before PrepareGame, so a fault raised
// during loading is caught too, and then no frame is run.
MissionResult Play(const PlayOptions& options, const AutopilotMission& mission) {
    MissionResult result{mission, "", 0, 0, false};
    Engine engine(EngineOptions{options.projectDir, {}, options.seed.value_or(5489u), true});
    std::string fault;
    engine.faultSink = [&fault](const std::string& message) {
        // Only the first fault is kept, as later ones may be mere consequences of it.
        if (fault.empty()) fault = message;
    };
    PrepareGame(engine);
    SaveStore& store = engine.Store();
    // The mission is written to the store before the scene loads, so it is already there for
    // anything that reads it while loading.
    store.SetInt("LevelMode", static_cast<int>(mission.mode));
    store.SetInt("GameMode", 0);
    if (mission.mode != AutopilotMission::Mode::Tochan) {
        store.SetInt(ModeKey(mission.mode), mission.level);
        // Progress starts at the chosen level, so that completing it can be seen as a step of one:
        // cargo:3 stores 3 here and must leave 4.
        store.SetInt(PassedKey(mission.mode), mission.level);
    }
    if (!engine.Scenes().ReadBuildList() || !engine.Scenes().LoadScene("GamePlay")) {
        result.outcome = "could not load GamePlay";
        return result;
    }
    Autopilot& pilot = engine.Module<Autopilot>();
    pilot.Start();
    while (pilot.GetOutcome() == Autopilot::Outcome::Playing && fault.empty() &&
           engine.GetTime().time < kGameSecondsLimit) {
        engine.RunFrame();
    }
    result.seconds = engine.GetTime().time;
    result.frames = engine.GetTime().frameCount;
    switch (pilot.GetOutcome()) {
        case Autopilot::Outcome::Completed: {
            // Exactly the reward, not at least that much: a run that ends with 2000 coins is
            // reported as without its reward too.
            bool paid = store.GetInt("Coins") == kReward;
            bool passed = mission.mode == AutopilotMission::Mode::Tochan ||
                          store.GetInt(PassedKey(mission.mode)) == mission.level + 1;
            result.completed = paid && passed;
            result.outcome = result.completed ? "completed" : "completed without its reward";
            break;
        }
        case Autopilot::Outcome::Failed: result.outcome = "failed"; break;
        case Autopilot::Outcome::NotPlayable: result.outcome = "not playable: " + pilot.Problem(); break;
        // A fault is named only if the pilot was still playing; an outcome reached in the same
        // frame takes precedence.
        default: result.outcome = fault.empty() ? "still under way after the game-time limit" : "fault: " + fault;
    }
    return result;
}

void PrintLine(const MissionResult& result) {
    std::printf("%s: %s, %.2f s of game time, %llu frames\n", result.mission.Name().c_str(), result.outcome.c_str(),
                result.seconds, static_cast<unsigned long long>(result.frames));
    // Flushed so that each line shows as soon as its mission ends, even when the output goes to a
    // pipe or a file.
    std::fflush(stdout);
}

}  // namespace

// Gives the spelling that ParseMissions reads, so a printed name can be passed back as a mission.
std::string AutopilotMission::Name() const {
    switch (mode) {
        case Mode::Cargo: return "cargo:" + std::to_string(level);
        case Mode::Cultivation: return "cultivation:" + std::to_string(level);
        case Mode::Tochan: return "tochan";
    }
    return "";
}

// `error` is set only when nothing is returned. With 3 cargo and 2 cultivation levels, "all" gives
// six missions: cargo 0 to 2, cultivation 0 to 1, then tochan, whose level of 0 is a mere filler.
std::optional<std::vector<AutopilotMission>> ParseMissions(const std::string& text, int cargoLevels,
                                                          int cultivationLevels, std::string& error) {
    using Mode = AutopilotMission::Mode;
    std::vector<AutopilotMission> missions;
    if (text == "all") {
        for (int i = 0; i < cargoLevels; ++i) missions.push_back({Mode::Cargo, i});
        for (int i = 0; i < cultivationLevels; ++i) missions.push_back({Mode::Cultivation, i});
        missions.push_back({Mode::Tochan, 0});
        return missions;
    }
    if (text == "tochan") return std::vector<AutopilotMission>{{Mode::Tochan, 0}};
    size_t colon = text.find(':');
    // Without a colon this is the whole text, so a bare "cargo" fails the test below and gets the
    // general message.
    std::string kind = text.substr(0, colon);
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

int RunAutopilot(const PlayOptions& options, const std::string& missionText) {
    int cargo = 0, cultivation = 0;
    if (!CountLevels(options, cargo, cultivation)) return 1;
    std::string error;
    auto missions = ParseMissions(missionText, cargo, cultivation, error);
    if (!missions) {
        std::cerr << "furrow: " << error << "\n";
        return 2;
    }
    std::vector<MissionResult> results;
    for (const AutopilotMission& mission : *missions) {
        results.push_back(Play(options, mission));
        PrintLine(results.back());
    }
    size_t completed = 0;
    for (const MissionResult& result : results) completed += result.completed ? 1 : 0;
    if (missions->size() > 1) {
        std::printf("\n%-14s %-40s %10s %8s\n", "mission", "outcome", "game s", "frames");
        for (const MissionResult& result : results) {
            // The table cuts the outcome at its first colon, so "fault: ..." becomes "fault"; text
            // without a colon stays whole. The full reason was already printed by PrintLine.
            std::printf("%-14s %-40.40s %10.2f %8llu\n", result.mission.Name().c_str(),
                        result.outcome.substr(0, result.outcome.find(':')).c_str(),
                        result.seconds, static_cast<unsigned long long>(result.frames));
        }
        std::printf("%zu of %zu missions completed\n", completed, results.size());
    }
    // The list is never empty, since "all" holds tochan even when there are no levels, so 0 cannot
    // mean that nothing was played.
    return completed == results.size() ? 0 : 1;
}

}  // namespace furrow
