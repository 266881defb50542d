/*
 * Turns the player's entry and exit into one switch on the parent's EditorPath, looked up afresh
 * on each crossing, while the scene check reports a parent that has none.
 */
#include "mechanics/CheckPlayer.h"

#include "mechanics/EditorPath.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace furrow {

namespace {

const ClassRegistration<checkplayer> registration("checkplayer", [](auto& c) {
    c.Check([](checkplayer& check, std::vector<std::string>& problems) {
        SceneObject* parent = check.Object().Parent();
        if (!parent || !parent->GetComponent<EditorPath>()) {
            problems.push_back("checkplayer on " + check.Object().Path() + " needs a parent with an EditorPath");
        }
    });
});

}  // namespace

void checkplayer::OnTriggerEnter(Collider& other) {
    if (other.Object().CompareTag("Player")) SetRouteEnabled(false);
}

void checkplayer::OnTriggerLeave(Collider& other) {
    if (other.Object().CompareTag("Player")) SetRouteEnabled(true);
}

// Only the component is switched. Switching off the parent object would also deactivate this
// child, whose trigger has to notice the player leaving.
void checkplayer::SetRouteEnabled(bool on) {
    SceneObject* parent = Object().Parent();
    if (!parent) return;
    if (auto* route = parent->GetComponent<EditorPath>()) route->SetEnabled(on);
}

}  // namespace furrow
