#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

struct PlayOptions;

// One mission the autopilot can be asked to play.
struct AutopilotMission {
    enum class Mode { Cargo = 0, Cultivation = 1, Tochan = 2 };
    Mode mode = Mode::Cultivation;
    int level = 0;
    int levelSet = 0;  // "GameMode": 0 the main set, 1 the second set's scene
    std::string Name() const;
};

// The driving scene that holds a level set: "GamePlay" or "GamePlay 1".
// nullptr for a set there is not.
const char* LevelSetScene(int levelSet);

// How one mission played out under the autopilot.
struct MissionResult {
    AutopilotMission mission;
    std::string outcome;  // "completed", "failed", ... with any detail after a colon
    double seconds = 0;   // of game time
    uint64_t frames = 0;
    bool completed = false;
};

// The table printed after several missions: one row each, the outcome
// without its detail, in a column as wide as the longest, and a count of
// those completed.
std::string OutcomeTable(const std::vector<MissionResult>& results);

// "cargo:N", "cultivation:N", "tochan" or "all" (every mission of the
// driving scene, cargo first). Levels are checked against the scene's own
// level lists; an unknown mission gives nullopt and `error` says why.
std::optional<std::vector<AutopilotMission>> ParseMissions(const std::string& text, int cargoLevels,
                                                          int cultivationLevels, std::string& error);

// Plays one mission headless from an empty store in memory with the level
// map's keys set for its level set, until it ends or loses its way.
MissionResult PlayMission(const PlayOptions& options, const AutopilotMission& mission);

// The level counts of a level set's driving scene, read from the scene
// itself; false (and a message on standard error) when it cannot be read.
bool CountLevels(const PlayOptions& options, int levelSet, int& cargo, int& cultivation);

// Plays the missions of the options' level set, and prints one line per
// mission (and a table after "all"). 0 only when every mission ended on its
// completion panel with its reward paid.
int RunAutopilot(const PlayOptions& options, const std::string& missions);

}  // namespace furrow
