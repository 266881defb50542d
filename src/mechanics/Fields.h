#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class Engine;

class AudioSource;
class FieldWorkSignals;
class SceneObject;
class TrailRenderer;
struct PatchKind;

// The working volume of an implement or the harvester: every field patch
// that enters it is worked once (its look changes and its tag becomes
// "Untagged") and, for the counted kinds, counted. At the kind's count the
// whole field takes its finished look, the driving controller is told (it
// stops the vehicle), and the mission is reported complete 6 seconds later.
//
// The object carries the trigger BoxCollider that receives the patches.
class Fields : public Component {
public:
    static Fields* Instance(Engine& engine);

    int32_t counnt = 0;
    std::vector<TrailRenderer*> trailLine;
    SceneObject* CompleteParticle = nullptr;
    AudioSource* ParticleSound = nullptr;

    void OnEmitting();
    void OffEmitting();
    void CompleteLevel();

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Work(SceneObject& patch, const PatchKind& kind);
    void Count(const PatchKind& kind);
    void Complete(bool harvester);
    void TrailsOn();

    FieldWorkSignals* signals_ = nullptr;  // the engine's, looked up once
};

}  // namespace furrow
