/*
 * Loads assets first, then asks the engine for the advert module, discarding the result.
 */
#include "app/setup/GameSetup.h"

#include "ads/AdService.h"
#include "platform/audio/AssetLoader.h"
#include "platform/core/Engine.h"

namespace furrow {

void PrepareGame(Engine& engine) {
    LoadAssets(engine);
    engine.Module<AdService>();
}

}  // namespace furrow
