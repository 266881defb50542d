#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/LogFile.h"

namespace furrow {

struct EngineSinks;

enum class LogLevel { Error, Warning, Info };

// The game's log: its own lines (the scenes it loads and how) at info,
// faults at error, what it worked around (a bad setting) at warning, each
// stamped and written to furrow.log in the log folder, capped and rotated.
// Errors and warnings are said on stderr as "furrow: ..." as well; info
// lines only when the run is verbose. Stdout is left to what a command prints.
class GameLog {
public:
    // Without a folder nothing is written to a file.
    GameLog() = default;
    GameLog(const std::filesystem::path& dir, bool verbose);

    void Write(LogLevel level, std::string_view text);
    // Into the file alone (and stderr when verbose), for what is said elsewhere.
    void Note(LogLevel level, std::string_view text);
    // For an engine: its log lines at info, its faults at error.
    EngineSinks Sinks();
    // Empty without a folder.
    std::filesystem::path File() const;

private:
    void Say(LogLevel level, std::string_view text, bool onStderr);

    std::optional<CappedLogFile> file_;
    bool verbose_ = false;
};

}  // namespace furrow
