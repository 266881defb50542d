#pragma once

#include "platform/core/Component.h"

namespace furrow {

// The first scene's loader: opens build index 1, the front scene, before
// its own first frame.
class SceneLoad : public Component {
protected:
    void OnFirstRun() override;
};

// The splash scene: a second of game time, then the main menu.
class SplashScreenManager : public Component {
public:
    double loadingTime = 1;

protected:
    void OnFirstRun() override;

private:
    Routine Loading();
};

// The loading scene: seven seconds at normal speed, then the main menu with
// the profile panel asked for again.
class LoadScene : public Component {
protected:
    void OnFirstRun() override;

private:
    Routine waitLoad();
};

}  // namespace furrow
