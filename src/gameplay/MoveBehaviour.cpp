/*
 * Each physics step turns the driver towards the camera-relative input, then gives the animator
 * the input's strength times a wheel-adjusted factor as "Speed", and last lets the dog match that
 * pace. Nothing here moves the body along the ground; it only turns it and stops it rising. The
 * collision callbacks run beside this and switch the capsule between no friction and grip. The
 * step uses the manager without a null test, so the object must carry one, which the registered
 * check reports.
 */
#include "gameplay/MoveBehaviour.h"

#include <algorithm>
#include <cmath>

#include "gameplay/ActivityManager.h"
#include "gameplay/BasicBehaviour.h"
#include "platform/presentation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<MoveBehaviour> registration("MoveBehaviour", [](auto& c) {
    using M = MoveBehaviour;
    c.template BaseClass<GenericBehaviour>();
    c.Field("walkSpeed", &M::walkSpeed);
    c.Field("runSpeed", &M::runSpeed);
    c.Field("speedDampTime", &M::speedDampTime);
    c.Field("speed", &M::speed);
    c.Field("speedSeeker", &M::speedSeeker);
    c.Field("isColliding", &M::isColliding);
    c.Check([](M& move, std::vector<std::string>& problems) {
        if (!move.Object().GetComponent<BasicBehaviour>()) {
            problems.push_back("MoveBehaviour needs a BasicBehaviour on its object");
        }
    });
});

// Below this "Speed" the dog idles, above it the dog walks.
constexpr float kDogPace = 0.1f;
// A contact whose normal rises less than this is a wall, not ground.
constexpr float kWallNormal = 0.1f;
constexpr float kGripFriction = 0.6f;

// A direction straight up or down has no flat part and gives zero, which avoids dividing by a
// length near nothing.
Vector3 Flat(Vector3 direction) {
    direction.y = 0;
    float length = direction.Length();
    return length > 1e-5f ? direction / length : Vector3{};
}

}  // namespace

void MoveBehaviour::OnFirstRun() {
    if (behaviourManager && behaviourManager->anim) behaviourManager->anim->SetBool("Grounded", true);
    if (behaviourManager) {
        behaviourManager->SubscribeBehaviour(this);
        behaviourManager->RegisterDefaultBehaviour(behaviourCode);
    }
    // Full input therefore gives runSpeed from the start, and the wheel can only lower the factor
    // from here.
    speedSeeker = runSpeed;
}

void MoveBehaviour::LocalFixedUpdate() {
    BasicBehaviour& manager = *behaviourManager;
    Rigidbody* body = manager.rBody;
    Animator* anim = manager.anim;
    if (!body || !anim) return;

    // Off the ground and not jumping (this driver never jumps), it does not rise.
    if (manager.IsGrounded()) {
        body->SetUseGravity(true);
    } else if (!anim->GetBool("Jump") && body->Velocity().y > 0) {
        Vector3 velocity = body->Velocity();
        velocity.y = 0;
        body->SetVelocity(velocity);
    }

    Rotating(manager.h, manager.v);

    Vector2 input{manager.h, manager.v};
    float length = input.Length();
    // A diagonal of (1, 1) has length 1.41 and is cut back to 1, so diagonals are no faster.
    // Shorter input keeps its length, so a half push stays 0.5.
    if (length > 1) input = input * (1 / length);
    speed = input.Length();
    float wheel = GetEngine().Module<Input>().GetAxis("Mouse ScrollWheel");
    // The factor carries over between steps. With the default limits it stays within 0.15 and 1,
    // and a half push at factor 0.6 gives a speed of 0.3.
    speedSeeker = std::clamp(speedSeeker + wheel, walkSpeed, runSpeed);
    speed *= speedSeeker;
    anim->SetFloat("Speed", speed, speedDampTime, GetEngine().GetTime().deltaTime);
    PaceTheDog();
}

// Forward is where the camera looks, flattened onto the ground.
void MoveBehaviour::Rotating(float horizontal, float vertical) {
    BasicBehaviour& manager = *behaviourManager;
    Vector3 forward = manager.playerCamera ? Flat(manager.playerCamera->GetTransform().Forward()) : Vector3{};
    // Forward turned a quarter about the vertical: (0, 0, 1) gives (1, 0, 0).
    Vector3 right{forward.z, 0, -forward.x};
    Vector3 target = forward * vertical + right * horizontal;
    // A zero target has no facing to turn to, so the body and the last direction keep what they
    // had.
    if (manager.IsMoving() && Vector3::Dot(target, target) >= 1e-10f) {
        Quaternion facing = Quaternion::LookRotation(target, Vector3::Up());
        manager.rBody->MoveRotation(Quaternion::Slerp(manager.rBody->Rotation(), facing, manager.turnSmoothing));
        manager.SetLastDirection(target);
    }
    // Only an axis beyond 0.9 skips this, so a push of 0.5 can turn the body above and still get
    // here.
    if (!(std::abs(horizontal) > 0.9f || std::abs(vertical) > 0.9f)) manager.Repositioning();
}

// The dog walks while the driver does; at exactly the pace it keeps on.
void MoveBehaviour::PaceTheDog() {
    ActivityManager* activity = ActivityManager::Instance(GetEngine());
    Animator* dog = activity && activity->Rig().dog ? activity->Rig().dog->GetComponent<Animator>() : nullptr;
    if (!dog) return;
    float pace = behaviourManager->anim->GetFloat("Speed");
    if (pace < kDogPace) dog->Play("Idle");
    if (pace > kDogPace) dog->Play("Walk");
}

// Against a wall the driver slides instead of sticking.
void MoveBehaviour::OnCollisionStay(const Collision& collision) {
    isColliding = true;
    // Flat ground has a normal with y near 1 and keeps its grip, while an upright wall has y near
    // 0.
    if (behaviourManager && behaviourManager->IsCurrentBehaviour(behaviourCode) && collision.normal.y <= kWallNormal) {
        SetFriction(0);
    }
}

void MoveBehaviour::OnCollisionLeave(const Collision&) {
    isColliding = false;
    // The end of one contact restores grip even if a wall is still touched; that wall's next stay
    // call takes it away again.
    SetFriction(kGripFriction);
}

void MoveBehaviour::SetFriction(float friction) {
    if (auto* capsule = Object().GetComponent<CapsuleCollider>()) {
        capsule->SetDynamicFriction(friction);
        capsule->SetStaticFriction(friction);
    }
}

}  // namespace furrow
