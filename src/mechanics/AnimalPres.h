#pragma once

#include "platform/core/Component.h"

namespace furrow {

class AudioSource;
class SceneObject;

// An animal that calls out when the player comes into its trigger volume,
// keeps facing and charging the player while the player stays, and goes
// back to idling when the player leaves.
class AnimalPres : public Component {
public:
    SceneObject* animal = nullptr;  // the model, with "ramAttack" and "idle1" clips
    AudioSource* sound = nullptr;   // the call

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

private:
    void PlayClip(const char* clip);
};

}  // namespace furrow
