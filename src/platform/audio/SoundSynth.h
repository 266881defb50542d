#pragma once

#include <vector>

#include "platform/core/Assets.h"

namespace furrow {

// The game's sounds made at start-up, so a build needs no sound files:
// "Click", "Engine" (loops seamlessly), "LevelComplete", "LevelFail",
// "Reward", "AnimalCall", and the looping tracks "MenuMusic",
// "GameplayMusic1" and "GameplayMusic2".
std::vector<AudioClip> SynthesizeStartupClips();

}  // namespace furrow
