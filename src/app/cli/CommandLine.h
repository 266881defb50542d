#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/setup/PlayOptions.h"

namespace furrow {

// What the command line said, as parsing fills it in.
struct CommandLine {
    std::string saveDir;
    bool verbose = false;
    PlayOptions play;
    std::string script, trace, screenshot, mission, window, gl;
    bool headless = false, autopilot = false, fullscreen = false, windowed = false;
    std::optional<int> levelSet;
    std::vector<std::string> validateFiles;

    CLI::App* playCommand = nullptr;
    CLI::App* validateCommand = nullptr;
    CLI::App* dumpCommand = nullptr;
};

// The game's command line: every subcommand and option, with its help. One
// table for parsing, for --help and for the man page, which a test checks
// against it.
std::unique_ptr<CLI::App> MakeCommandLine(CommandLine& into);

}  // namespace furrow
