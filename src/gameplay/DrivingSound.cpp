/*
 * Sets music through the shared sound service and engine sound directly on the vehicles. The
 * service is looked up anew on each call, and without it or its source the music and click calls
 * do nothing. The music's volume comes from the saved slider, while engine values are fixed here.
 */
#include "gameplay/DrivingSound.h"

#include "frontend/SoundManager.h"
#include "gameplay/AdvertCues.h"
#include "gameplay/VehicleRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/VehicleController.h"
#include "progression/SavedKeys.h"

namespace furrow {

void DrivingSound::PlayMusic(const AudioClip* clip) {
    SoundManager* sound = SoundManager::Instance(owner_.GetEngine());
    if (!sound || !sound->MusicSource) return;
    sound->MusicSource->SetClip(clip);
    sound->MusicSource->Play();
}

void DrivingSound::SetMusicVolume(float volume) {
    SoundManager* sound = SoundManager::Instance(owner_.GetEngine());
    if (sound && sound->MusicSource) sound->MusicSource->SetVolume(volume);
}

// Changes only the playing volume, not the saved slider: a stored 0.8 plays at 0.5 until MusicOn
// applies the full 0.8. Lower settings leave the volume untouched.
void DrivingSound::CapMusic() {
    // The comparison is in double precision: a stored 0.51f is just below 0.51.
    if (static_cast<double>(Read(owner_.GetEngine().Store(), keys::MusicSlider)) >= 0.51) SetMusicVolume(0.5f);
}

void DrivingSound::MusicOn() { SetMusicVolume(Read(owner_.GetEngine().Store(), keys::MusicSlider)); }

void DrivingSound::MusicOff() { SetMusicVolume(0); }

void DrivingSound::ButtonClick() {
    SoundManager* sound = SoundManager::Instance(owner_.GetEngine());
    if (sound && sound->SFXSource) sound->SFXSource->Play();
}

void DrivingSound::SetEngineSound(float minPitch, float maxPitch, float minVolume, float maxVolume, float idleVolume) {
    for (VehicleController* vehicle : {rig_.player.vehicle, rig_.harvester}) {
        // Either vehicle may be missing from the scene; the other is still set.
        if (!vehicle) continue;
        vehicle->minEnginePitch = minPitch;
        vehicle->maxEnginePitch = maxPitch;
        vehicle->minEngineVolume = minVolume;
        vehicle->maxEngineVolume = maxVolume;
        vehicle->idleEngineVolume = idleVolume;
    }
}

void DrivingSound::EnginesOff() { SetEngineSound(0, 0, 0, 0, 0); }

// Writes fixed values rather than restoring what the vehicles had before EnginesOff.
void DrivingSound::EnginesOn() { SetEngineSound(0.5f, 1.5f, 0.05f, 0.5f, 0.5f); }

// The music changes at once; the advert after it may or may not come.
void DrivingSound::PlayRandomMusic() {
    ButtonClick();
    // With no tracks the click and the advert still happen, and randomClip keeps its value. The
    // last choice is not excluded, so a track can repeat.
    if (!music.empty()) {
        randomClip = owner_.GetEngine().GetRandom().Range(0, static_cast<int32_t>(music.size()));
        PlayMusic(music[static_cast<size_t>(randomClip)]);
    }
    adverts_.RewardedAdvert();
}

}  // namespace furrow
