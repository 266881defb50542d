#include "app/setup/PlayOptions.h"

#include "platform/core/Engine.h"

namespace furrow {

void ClearSaveStore(const std::filesystem::path& saveDir) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(saveDir / (std::string("store.db") + suffix), ignored);
    }
}

EngineOptions StartPlay(const PlayOptions& options, bool headless) {
    if (options.fresh) ClearSaveStore(options.saveDir);
    EngineOptions engineOptions;
    engineOptions.projectDir = options.projectDir;
    engineOptions.saveDir = options.saveDir;
    engineOptions.headless = headless;
    if (options.seed) engineOptions.seed = *options.seed;
    return engineOptions;
}

}  // namespace furrow
