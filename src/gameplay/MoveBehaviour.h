#pragma once

#include "gameplay/BasicBehaviour.h"

namespace furrow {

// Walking: turns the driver towards where the joystick points, seen from
// the camera, and sets the animator's "Speed", which paces the walking
// animation (and so the driver) and the dog.
class MoveBehaviour : public GenericBehaviour {
public:
    float walkSpeed = 0.15f;  // lowest speed factor
    float runSpeed = 1.0f;    // highest speed factor, and the one it starts at
    float speedDampTime = 0.1f;

    float speed = 0;        // this physics step's walking speed
    float speedSeeker = 0;  // the speed factor
    bool isColliding = false;

    void LocalFixedUpdate() override;

    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionLeave(const Collision& collision) override;

protected:
    void OnFirstRun() override;

private:
    void Rotating(float horizontal, float vertical);
    void PaceTheDog();
    void SetFriction(float friction);
};

}  // namespace furrow
