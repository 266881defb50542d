#pragma once

#include "platform/core/Component.h"

namespace furrow {

// Where the player hears from, usually on the camera. Sound is not placed
// in space, so only its enabled switch matters to the game.
class AudioListener : public Component {};

}  // namespace furrow
