#include "app/desktop/UserDirs.h"

#include <cstdlib>
#include <memory>

#include <SDL.h>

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
std::filesystem::path UserDataDir() {
#if defined(__linux__) && !defined(__ANDROID__)
    return UserDir("XDG_DATA_HOME", ".local/share", "furrow-data");
#else
    // Where there is no XDG (a browser, a phone): the platform's own place
    // for a program's files, which SDL makes as it names it.
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath(nullptr, "furrow"), SDL_free);
    if (pref) return std::filesystem::path(pref.get()).parent_path();
    return std::filesystem::current_path() / "furrow-data";
#endif
}
std::filesystem::path UserStateDir() { return UserDir("XDG_STATE_HOME", ".local/state", "furrow-state"); }

}  // namespace furrow
