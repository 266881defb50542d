#pragma once

#include "app/setup/PlayOptions.h"

namespace furrow {

// Plays the game in a window from the build's first scene on the wall
// clock until the player closes it (or --seconds of game time pass). With
// no display to open a window on, says so in one line and runs headless.
// Returns the exit status.
int RunWindowed(const PlayOptions& options);

}  // namespace furrow
