/*
 * Relays a cut-scene player's played and stopped signals to two event lists, and makes itself the
 * engine's current TImelineEvents for as long as it lives or until another takes over.
 */
#include "mechanics/TImelineEvents.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/presentation/CutscenePlayer.h"

namespace furrow {

namespace {

const ClassRegistration<TImelineEvents> registration("TImelineEvents", [](auto& c) {
    c.Field("Director", &TImelineEvents::Director);
    c.Field("StartEvent", &TImelineEvents::StartEvent);
    c.Field("EndEvent", &TImelineEvents::EndEvent);
});

}  // namespace

TImelineEvents* TImelineEvents::Instance(Engine& engine) { return engine.Current<TImelineEvents>(); }

void TImelineEvents::OnCreated() {
    GetEngine().SetCurrent(this);
    // Without a Director this is still Instance, but its lists run only if the handlers are called
    // directly.
    if (!Director) return;
    reports_.push_back(Director->played.Connect([this](CutscenePlayer& player) { Director_Played(player); }));
    reports_.push_back(Director->stopped.Connect([this](CutscenePlayer& player) { Director_Stoped(player); }));
}

void TImelineEvents::OnDestroyed() {
    // The callbacks capture this, so their connections are dropped before the component goes.
    reports_.clear();
    GetEngine().ForgetCurrent(*this);
}

void TImelineEvents::Director_Played(CutscenePlayer& /*player*/) { StartEvent.Invoke(); }

void TImelineEvents::Director_Stoped(CutscenePlayer& /*player*/) { EndEvent.Invoke(); }

}  // namespace furrow
