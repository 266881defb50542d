#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class SceneObject;

// A flock that sits still until it is started, then flies to its target
// and stays there, following the target if it moves.
class BirdsFlying : public Component {
public:
    std::vector<SceneObject*> Birds;  // each with an Animation holding "fly"
    SceneObject* target = nullptr;
    float speed = 3;
    bool check = false;  // flying

    void FlyBirdsStart();

protected:
    void OnFirstRun() override;
    void OnFrame() override;
};

}  // namespace furrow
