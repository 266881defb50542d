#include "app/setup/DataDir.h"

#include <cstdlib>
#include <memory>

#include <SDL.h>

namespace furrow {

namespace {

// The first place beside the executable that holds a build list: Debian's
// games layout, any other install prefix, a build tree. Nothing there leaves
// the plain install's, and the missing build list is reported as usual.
std::filesystem::path DataDirBesideExecutable() {
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    if (!base) return {};
    const std::filesystem::path executableDir = std::filesystem::path(base.get()).parent_path();
    const std::filesystem::path share = executableDir.parent_path() / "share";
    for (const std::filesystem::path& dir :
         {share / "games" / "furrow", share / "furrow", executableDir / "furrow-data"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(dir / "scenes" / "build.json", error)) return dir;
    }
    return share / "furrow";
}

}  // namespace

std::filesystem::path GameDataDir() {
    if (const char* dir = std::getenv("FURROW_DATA_DIR"); dir && *dir) return dir;
    return DataDirBesideExecutable();
}

}  // namespace furrow
