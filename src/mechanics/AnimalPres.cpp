/*
 * Three trigger callbacks share one player test: entering starts the sound, staying turns the
 * model and asks for the charge clip, and leaving asks for the idle clip and stops the sound, with
 * a missing model or sound dropping only its own part.
 */
#include "mechanics/AnimalPres.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Animation.h"

namespace furrow {

namespace {

const ClassRegistration<AnimalPres> registration("AnimalPres", [](auto& c) {
    c.Field("animal", &AnimalPres::animal);
    c.Field("sound", &AnimalPres::sound);
});

bool IsPlayer(const Collider& other) { return other.Object().CompareTag("Player"); }

}  // namespace

void AnimalPres::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other) && sound) sound->Play();
}

void AnimalPres::OnTriggerStay(Collider& other) {
    if (!IsPlayer(other) || !animal) return;
    // Turn about the vertical only, so the animal stays on its feet.
    Transform& model = animal->GetTransform();
    Vector3 toward = other.GetTransform().Position() - model.Position();
    toward.y = 0;
    // A player straight above or below the model leaves a zero vector once the height is dropped.
    // That gives no direction to look in, so the model keeps its rotation.
    if (toward.Length() > 0) model.SetRotation(Quaternion::LookRotation(toward, Vector3::Up()));
    PlayClip("ramAttack");
}

void AnimalPres::OnTriggerLeave(Collider& other) {
    if (!IsPlayer(other)) return;
    PlayClip("idle1");
    if (sound) sound->Stop();
}

void AnimalPres::PlayClip(const char* clip) {
    if (!animal) return;
    if (auto* animation = animal->GetComponent<Animation>()) animation->Play(clip);
}

}  // namespace furrow
