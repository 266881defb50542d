#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class Engine;

class SceneObject;

// The implement set on a player tractor: the attachable parts and the
// markers that the driving scene's controller switches and moves. In a
// field area (a trigger tagged "Field") the attached implements are lowered
// and show their working effects while the tractor moves faster than 2 km/h;
// leaving the area raises them.
class Equipments : public Component {
public:
    static Equipments* Instance(Engine& engine);

    SceneObject* Ploughing = nullptr;
    SceneObject* Trolly = nullptr;
    SceneObject* VarloTrolly = nullptr;
    SceneObject* Chracter = nullptr;  // the driver figure seated in the cab
    SceneObject* Seeder = nullptr;
    SceneObject* SprayTank = nullptr;
    SceneObject* WaterTank = nullptr;
    SceneObject* TochanModeCam = nullptr;
    SceneObject* Com = nullptr;  // centre-of-mass marker of the body
    SceneObject* Cutter = nullptr;
    SceneObject* Planner = nullptr;
    SceneObject* cam1 = nullptr;
    SceneObject* cam2 = nullptr;
    SceneObject* StuntPos = nullptr;
    SceneObject* ComPos = nullptr;
    SceneObject* WaterTanker = nullptr;
    SceneObject* SitCamPos = nullptr;
    std::vector<SceneObject*> LevelsProps;  // one per cargo level, in the order of the levels

    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    float PlayerSpeed();

    bool speedFaultReported_ = false;
};

}  // namespace furrow
