/*
 * Applies the saved volumes to two audio sources and keeps one object current across scenes.
 * OnCreated sets its own sources first and then asks Instance who holds the place: the first
 * object records and keeps itself, a later one destroys its scene object. The main menu reaches
 * both sources through Instance.
 */
#include "frontend/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "progression/SavedKeys.h"

namespace furrow {

namespace {

const ClassRegistration<SoundManager> registration("SoundManager", [](auto& c) {
    c.Field("SFXSource", &SoundManager::SFXSource);
    c.Field("MusicSource", &SoundManager::MusicSource);
    c.Operation("SetSFXAndMusicSound", &SoundManager::SetSFXAndMusicSound);
});

// A "Check" flag of 0 means the player never set the volume: full volume.
// Any value other than 0 or 1 leaves the source as it is.
void ApplyVolume(AudioSource* source, int32_t check, float saved) {
    if (!source) return;
    if (check == 0) source->SetVolume(1);
    if (check == 1) source->SetVolume(saved);
}

}  // namespace

SoundManager* SoundManager::Instance(Engine& engine) {
    if (!engine.Current<SoundManager>()) engine.SetCurrent(engine.FindFirst<SoundManager>());
    return engine.Current<SoundManager>();
}

void SoundManager::SetSFXAndMusicSound() {
    const SaveStore& store = GetEngine().Store();
    ApplyVolume(SFXSource, Read(store, keys::CheckSFX), Read(store, keys::SFXSlider));
    ApplyVolume(MusicSource, Read(store, keys::CheckMusic), Read(store, keys::MusicSlider));
}

void SoundManager::OnCreated() {
    SetSFXAndMusicSound();
    SoundManager* existing = Instance(GetEngine());
    // Instance may have just found and recorded this very object, so a non-null result alone does
    // not mean there is another.
    if (existing && existing != this) {
        GetEngine().Destroy(Object());
        // Leaving here keeps a copy from replacing the recorded service.
        return;
    }
    GetEngine().SetCurrent(this);
    GetEngine().KeepAcrossScenes(Object());
}

void SoundManager::OnDestroyed() {
    GetEngine().ForgetCurrent(*this);
}

}  // namespace furrow
