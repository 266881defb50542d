#pragma once

#include <functional>
#include <string>

#include "platform/core/Routine.h"

namespace furrow {

class SceneManager;
class Text;

// What a loading panel shows for a background load's progress: 0.9, where a
// load waits to be let in, reads "100%".
std::string LoadingPercentText(float progress);

// Loads a scene in the background behind a loading panel: `percent` (if set)
// shows the progress each frame; once the scene is read, it holds for
// `holdSeconds` of game time, runs `beforeLettingIn` (if set) and lets the
// scene in. A scene not in the build is reported by the engine, and nothing
// else happens.
Routine LoadBehindPercentage(SceneManager& scenes, std::string sceneName, Text* percent, double holdSeconds,
                             std::function<void()> beforeLettingIn = {});

}  // namespace furrow
