/*
 * Picks the save folder from the first source that answers: environment variables on a Linux
 * desktop, SDL elsewhere, the working directory last.
 */
#include "app/setup/SaveDir.h"

#include <cstdlib>
#include <memory>

#include <SDL.h>

namespace furrow {

std::filesystem::path DefaultSaveDir() {
#if defined(__linux__) && !defined(__ANDROID__)
    // An empty variable counts as unset.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "furrow";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/furrow";
    }
#else
    // SDL makes the folder as it names it.
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath(nullptr, "furrow"), SDL_free);
    // SDL's path ends in a separator, which parent_path() drops.
    if (pref) return std::filesystem::path(pref.get()).parent_path();
#endif
    return std::filesystem::current_path() / "furrow-data";
}

}  // namespace furrow
