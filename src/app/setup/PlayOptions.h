#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/GameLog.h"

namespace furrow {

struct EngineOptions;

// What `furrow play` was asked for, windowed, headless or under the autopilot.
struct PlayOptions {
    std::filesystem::path projectDir;
    std::filesystem::path saveDir;
    std::optional<std::filesystem::path> script;
    std::optional<double> seconds;
    std::optional<uint32_t> seed;
    std::optional<std::filesystem::path> trace;
    bool fresh = false;
    // A windowed run writes its last frame here as a PNG when it ends.
    std::optional<std::filesystem::path> screenshot;
    // Missions for the autopilot to play headless ("all", "cultivation:1"...).
    std::optional<std::string> autopilot;
    // The level set ("GameMode") the autopilot plays: 0 main, 1 second.
    int levelSet = 0;
    // A windowed run's settings file, and what this run says instead of it.
    std::filesystem::path settingsFile;
    std::optional<std::pair<int, int>> windowSize;
    std::optional<bool> fullscreen;
    // Where the run's log lines and faults go; by default stderr alone.
    std::shared_ptr<GameLog> log = std::make_shared<GameLog>();
};

// What every run of `furrow play` starts from, windowed or headless; a run
// that asks for a fresh store starts from an empty one.
EngineOptions StartPlay(const PlayOptions& options, bool headless);

}  // namespace furrow
