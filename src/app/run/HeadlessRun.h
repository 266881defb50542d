#pragma once

#include "app/setup/PlayOptions.h"

namespace furrow {

// Runs the game without a window: a scenario script, or the game from its
// first scene for a number of seconds of game time. Returns the exit status.
int RunHeadless(const PlayOptions& options);

}  // namespace furrow
