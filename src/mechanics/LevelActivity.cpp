#include "mechanics/LevelActivity.h"

#include "gameplay/ActivityManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Physics.h"
#include "platform/core/SceneObject.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

const ClassRegistration<LevelActivity> registration("LevelActivity", [](auto& c) {
    c.Field("TractorPos", &LevelActivity::TractorPos);
    c.Field("PlayerCharacterPos", &LevelActivity::PlayerCharacterPos);
    c.Field("Init", &LevelActivity::Init);
    c.Field("SelectPlayer", &LevelActivity::SelectPlayer);
    c.Operation("SetPositions", &LevelActivity::SetPositions);
    c.Operation("Aftersec", &LevelActivity::Aftersec);
});

// Puts an object at a marker's pose; a body on it goes there at rest.
void PlaceAt(SceneObject* object, const SceneObject* marker) {
    if (!object || !marker) return;
    TeleportBody(*object, marker->GetTransform().Position(), marker->GetTransform().Rotation());
}

}  // namespace

void LevelActivity::OnCreated() { SetPositions(); }

void LevelActivity::OnEnabled() { Init.Invoke(); }

void LevelActivity::OnFirstRun() { SelectPlayer = Read(GetEngine().Store(), keys::SelectedCharacterPlayer); }

void LevelActivity::SetPositions() {
    ScheduleCall<&LevelActivity::Aftersec>(1);
    if (ActivityManager* manager = ActivityManager::Instance) PlaceAt(manager->PlayerCharacter, PlayerCharacterPos);
}

void LevelActivity::Aftersec() {
    if (ActivityManager* manager = ActivityManager::Instance) PlaceAt(manager->Player, TractorPos);
}

}  // namespace furrow
