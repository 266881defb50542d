#pragma once

#include <vector>

#include "gameplay/Implements.h"
#include "platform/core/Component.h"

namespace furrow {

class BoxCollider;
class Engine;
class SceneObject;

// Every implement, one row each (laid out in Implements.h), in the order
// the tractor carries them.
const std::vector<Implement>& AllImplements();

// The row of a part of the implement set; every part a scene operation
// puts on has one.
const Implement& ImplementFor(ImplementPart part);

// The implement a vehicle works a field with now, and its working volume:
// the one it carries switched on (an attached implement's once field work
// has started, or the harvester's header). None when nothing works.
struct WorkingImplement {
    const Implement* implement = nullptr;
    BoxCollider* volume = nullptr;
};
WorkingImplement WorkingOn(SceneObject& vehicle);

// The implement set on a player tractor: the attachable parts and the
// markers that the driving scene's controller switches and moves. In a
// field area (a trigger tagged "Field") the attached implements are lowered
// and show their working effects while the tractor moves faster than 2 km/h;
// leaving the area raises them. What each part is and how it goes down is
// its row; the scenes bind the parts by the rows' names.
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
