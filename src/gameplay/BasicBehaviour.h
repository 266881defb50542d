#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

class Animator;
class GenericBehaviour;
class Joystick;
class Rigidbody;
class SceneObject;
class ThirdPersonOrbitCamBasic;

// The walking driver: reads the on-screen joystick into the animator's
// direction parameters, runs the current movement behaviour on every
// physics step, tells whether the driver stands on the ground, and boards
// the tractor at its seat trigger ("Sittractor"). The driver's body is moved
// by its walking animation, never by this code; this code only turns it.
class BasicBehaviour : public Component {
public:
    // Set in the scene.
    Joystick* joystick = nullptr;
    SceneObject* playerCamera = nullptr;  // carries the ThirdPersonOrbitCamBasic
    float turnSmoothing = 0.06f;          // slerp factor per physics step

    // Kept by the code.
    float h = 0, v = 0;  // the joystick this frame, each -1 to 1
    int32_t currentBehaviour = 0;
    int32_t defaultBehaviour = 0;
    Vector3 lastDirection;
    Animator* anim = nullptr;
    ThirdPersonOrbitCamBasic* camScript = nullptr;
    std::vector<GenericBehaviour*> behaviours;
    Rigidbody* rBody = nullptr;
    Vector3 colExtents;  // half-size of the driver's collider at creation

    void SubscribeBehaviour(GenericBehaviour* behaviour);
    void RegisterDefaultBehaviour(int32_t behaviourCode);
    bool IsCurrentBehaviour(int32_t behaviourCode) const { return currentBehaviour == behaviourCode; }
    bool IsGrounded();
    bool IsMoving() const { return h != 0 || v != 0; }
    // Turns the body a step towards the last walking direction.
    void Repositioning();
    void SetLastDirection(Vector3 direction) { lastDirection = direction; }

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    void Board(SceneObject& seatTrigger);
};

// A movement behaviour of the walking driver. The BasicBehaviour on the
// same object runs the physics step of the one whose code is current.
class GenericBehaviour : public Component {
public:
    BasicBehaviour* behaviourManager = nullptr;
    // Tells the behaviour's class apart from the others: a hash of its name.
    int32_t behaviourCode = 0;

    // The behaviour's share of a physics step, while it is the current one.
    virtual void LocalFixedUpdate() = 0;

protected:
    void OnCreated() override;
};

}  // namespace furrow
