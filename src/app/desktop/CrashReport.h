#pragma once

#include <filesystem>
#include <string>

namespace furrow {

// From now on a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS)
// writes a short report with a backtrace to crash-STAMP-PID.txt in `dir`
// (STAMP the time the game started, in UTC),
// says on stderr where it is, and then ends the game as the signal would
// have. The newest few reports are kept. Returns "" or why no report could
// be written.
std::string InstallCrashReport(const std::filesystem::path& dir);

}  // namespace furrow
