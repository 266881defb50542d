#include "app/desktop/UserDirs.h"

#include <cstdlib>

namespace furrow {

namespace {

// The XDG rules ignore a relative path in the variable.
std::filesystem::path UserDir(const char* variable, const char* underHome, const char* withoutHome) {
    if (const char* dir = std::getenv(variable); dir && *dir == '/') return std::filesystem::path(dir) / "furrow";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / underHome / "furrow";
    return std::filesystem::current_path() / withoutHome;
}

}  // namespace

std::filesystem::path UserConfigDir() { return UserDir("XDG_CONFIG_HOME", ".config", "furrow-config"); }
std::filesystem::path UserDataDir() { return UserDir("XDG_DATA_HOME", ".local/share", "furrow-data"); }
std::filesystem::path UserStateDir() { return UserDir("XDG_STATE_HOME", ".local/state", "furrow-state"); }

}  // namespace furrow
