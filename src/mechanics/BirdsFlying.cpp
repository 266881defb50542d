/*
 * Starting sets a flag and plays the clip on the birds, after which each frame moves this
 * component's own object, not the listed birds, toward wherever the target is at that moment.
 */
#include "mechanics/BirdsFlying.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/Animation.h"

namespace furrow {

namespace {

const ClassRegistration<BirdsFlying> registration("BirdsFlying", [](auto& c) {
    c.Field("Birds", &BirdsFlying::Birds);
    c.Field("target", &BirdsFlying::target);
    c.Field("speed", &BirdsFlying::speed);
    c.Field("check", &BirdsFlying::check);
    c.Operation("FlyBirdsStart", &BirdsFlying::FlyBirdsStart);
});

}  // namespace

// Clears a stored true as well, so movement waits for a FlyBirdsStart that comes after this.
void BirdsFlying::OnFirstRun() { check = false; }

void BirdsFlying::FlyBirdsStart() {
    check = true;
    for (SceneObject* bird : Birds) {
        if (!bird) continue;
        if (auto* animation = bird->GetComponent<Animation>()) animation->Play("fly");
    }
}

void BirdsFlying::OnFrame() {
    if (!check || !target) return;
    Transform& own = GetTransform();
    Vector3 way = target->GetTransform().Position() - own.Position();
    float step = speed * GetEngine().GetTime().deltaTime;
    float length = way.Length();
    // At speed 3, a 0.1 second frame gives a step of 0.3: from 3 away that covers a tenth of the
    // way, and from 0.2 away it lands exactly on the target instead of overshooting.
    own.SetPosition(length <= step ? target->GetTransform().Position() : own.Position() + way * (step / length));
}

}  // namespace furrow
