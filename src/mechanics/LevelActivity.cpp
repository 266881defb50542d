/*
 * Creation sends the walking driver to its start through a level signal and books the tractor's
 * placing for later, each enabling fires the Init events, and the first run replaces SelectPlayer
 * with the saved choice.
 */
#include "mechanics/LevelActivity.h"

#include "mechanics/FieldWorkSignals.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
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

}  // namespace

void LevelActivity::OnCreated() { SetPositions(); }

void LevelActivity::OnEnabled() { Init.Invoke(); }

void LevelActivity::OnFirstRun() { SelectPlayer = Read(GetEngine().Store(), keys::SelectedCharacterPlayer); }

void LevelActivity::SetPositions() {
    // Booked before the driver's start point is tested, so the tractor is still placed in a level
    // that sets no PlayerCharacterPos.
    ScheduleCall<&LevelActivity::Aftersec>(1);
    if (PlayerCharacterPos) GetEngine().Module<FieldWorkSignals>().PlaceWalkingDriver.Emit(*PlayerCharacterPos);
}

void LevelActivity::Aftersec() {
    if (TractorPos) GetEngine().Module<FieldWorkSignals>().PlaceTractor.Emit(*TractorPos);
}

}  // namespace furrow
