#include "app/setup/PlayOptions.h"

#include "platform/core/Engine.h"

namespace furrow {

EngineOptions StartPlay(const PlayOptions& options, bool headless) {
    EngineOptions engineOptions;
    engineOptions.projectDir = options.projectDir;
    engineOptions.saveDir = options.saveDir;
    engineOptions.headless = headless;
    // The store removes the old file itself once it holds the folder, so a
    // fresh start never takes a store from under another copy of the game.
    engineOptions.freshStore = options.fresh;
    if (options.seed) engineOptions.seed = *options.seed;
    return engineOptions;
}

}  // namespace furrow
