/*
 * Narrows collisions down to those with a player-tagged object and runs the list for them.
 */
#include "mechanics/CollisionEvent.h"

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"

namespace furrow {

namespace {

const ClassRegistration<CollisionEvent> registration("CollisionEvent", [](auto& c) {
    c.Field("EnterEvent", &CollisionEvent::EnterEvent);
});

}  // namespace

void CollisionEvent::OnCollisionEnter(const Collision& collision) {
    SceneObject* other = collision.object;
    if (!other || !other->CompareTag("Player")) return;
    // The tag goes before the list runs, so listeners already see the object untagged.
    other->SetTag("Untagged");
    EnterEvent.Invoke();
}

}  // namespace furrow
