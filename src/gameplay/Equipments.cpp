#include "gameplay/Equipments.h"

#include "platform/Reflection.h"
#include "platform/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<Equipments> registration("Equipments", [](auto& c) {
    c.Field("Ploughing", &Equipments::Ploughing);
    c.Field("Trolly", &Equipments::Trolly);
    c.Field("VarloTrolly", &Equipments::VarloTrolly);
    c.Field("Chracter", &Equipments::Chracter);
    c.Field("Seeder", &Equipments::Seeder);
    c.Field("SprayTank", &Equipments::SprayTank);
    c.Field("WaterTank", &Equipments::WaterTank);
    c.Field("TochanModeCam", &Equipments::TochanModeCam);
    c.Field("Com", &Equipments::Com);
    c.Field("Cutter", &Equipments::Cutter);
    c.Field("Planner", &Equipments::Planner);
    c.Field("cam1", &Equipments::cam1);
    c.Field("cam2", &Equipments::cam2);
    c.Field("StuntPos", &Equipments::StuntPos);
    c.Field("ComPos", &Equipments::ComPos);
    c.Field("WaterTanker", &Equipments::WaterTanker);
    c.Field("SitCamPos", &Equipments::SitCamPos);
    c.Field("LevelsProps", &Equipments::LevelsProps);
});

}  // namespace

Equipments* Equipments::Instance = nullptr;

// Only the selected tractor is active, so the set that is created is the
// one the scene drives with.
void Equipments::OnCreated() { Instance = this; }

void Equipments::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace furrow
