/*
 * Readies an engine before its scenes are read: assets first, then ads.
 */
#include "app/GameSetup.h"

#include "ads/AdService.h"
#include "platform/AssetLoader.h"
#include "platform/Engine.h"

namespace furrow {

void PrepareGame(Engine& engine) {
    LoadAssets(engine);
    engine.Module<AdService>();
}

}  // namespace furrow
