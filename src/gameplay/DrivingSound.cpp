/*
 * Sets the clip and volume of the shared music source and writes engine pitch and volume limits to
 * the tractor and the harvester. The sound service is looked up on every call, and without it or
 * its source the call does nothing. Volume changes are not written to the store, so MusicOn can
 * return to the saved slider value after MusicOff.
 */
#include "gameplay/DrivingSound.h"

#include "frontend/SoundManager.h"
#include "gameplay/ActivityManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/VehicleController.h"
#include "progression/SavedKeys.h"

namespace furrow {

void DrivingSound::PlayMusic(const AudioClip* clip) {
    SoundManager* sound = SoundManager::Instance(face_.GetEngine());
    if (!sound || !sound->MusicSource) return;
    sound->MusicSource->SetClip(clip);
    sound->MusicSource->Play();
}

void DrivingSound::SetMusicVolume(float volume) {
    SoundManager* sound = SoundManager::Instance(face_.GetEngine());
    if (sound && sound->MusicSource) sound->MusicSource->SetVolume(volume);
}

// A stored 0.8 plays at 0.5, while a stored 0.3 leaves the source's volume untouched. A later
// MusicOn applies the full stored value again.
void DrivingSound::CapMusic() {
    // The comparison is in double precision: a stored 0.51f is just below 0.51.
    if (static_cast<double>(Read(face_.GetEngine().Store(), keys::MusicSlider)) >= 0.51) SetMusicVolume(0.5f);
}

void DrivingSound::MusicOn() { SetMusicVolume(Read(face_.GetEngine().Store(), keys::MusicSlider)); }

void DrivingSound::MusicOff() { SetMusicVolume(0); }

void DrivingSound::ButtonClick() {
    SoundManager* sound = SoundManager::Instance(face_.GetEngine());
    if (sound && sound->SFXSource) sound->SFXSource->Play();
}

void DrivingSound::SetEngineSound(float minPitch, float maxPitch, float minVolume, float maxVolume, float idleVolume) {
    for (VehicleController* vehicle : {face_.playerVehicle, face_.Harvester}) {
        if (!vehicle) continue;
        vehicle->minEnginePitch = minPitch;
        vehicle->maxEnginePitch = maxPitch;
        vehicle->minEngineVolume = minVolume;
        vehicle->maxEngineVolume = maxVolume;
        vehicle->idleEngineVolume = idleVolume;
    }
}

void DrivingSound::EnginesOff() { SetEngineSound(0, 0, 0, 0, 0); }

// These fixed limits replace whatever the vehicles had; values from before EnginesOff are not
// remembered.
void DrivingSound::EnginesOn() { SetEngineSound(0.5f, 1.5f, 0.05f, 0.5f, 0.5f); }

}  // namespace furrow
