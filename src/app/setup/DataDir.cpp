#include "app/setup/DataDir.h"

#include <cstdlib>
#include <memory>

#include <SDL.h>

namespace furrow {

namespace {

// share/furrow under the install prefix the executable sits in, if it holds a build list.
std::filesystem::path InstalledDataDir() {
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    if (!base) return {};
    std::filesystem::path dir = std::filesystem::path(base.get()).parent_path().parent_path() / "share" / "furrow";
    std::error_code error;
    return std::filesystem::is_regular_file(dir / "scenes" / "build.json", error) ? dir : std::filesystem::path();
}

}  // namespace

std::filesystem::path GameDataDir() {
    if (const char* dir = std::getenv("FURROW_DATA_DIR"); dir && *dir) return dir;
    if (std::filesystem::path installed = InstalledDataDir(); !installed.empty()) return installed;
    return FURROW_SOURCE_DIR;
}

}  // namespace furrow
