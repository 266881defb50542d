#pragma once

#include <cstdint>
#include <vector>

namespace furrow {

class AdvertCues;
class Component;
class VehicleRig;
struct AudioClip;

// The driving scene's music and engine sound, set through the sound
// service and on the tractor and the harvester, and the music button.
class DrivingSound {
public:
    DrivingSound(Component& owner, const VehicleRig& rig, AdvertCues& adverts)
        : owner_(owner), rig_(rig), adverts_(adverts) {}

    // Set in the scene.
    const AudioClip* gamePlayMusic = nullptr;
    const AudioClip* mainMenuMusic = nullptr;
    std::vector<const AudioClip*> music;  // the music button's tracks

    // Kept by the code: the track the music button chose last.
    int32_t randomClip = 0;

    void PlayMusic(const AudioClip* clip);
    // At start-up: loud stored music is brought down to half.
    void CapMusic();
    void MusicOn();
    void MusicOff();
    void ButtonClick();
    void EnginesOff();
    void EnginesOn();
    // The music button: a track at random, then a rewarded advert.
    void PlayRandomMusic();

private:
    void SetMusicVolume(float volume);
    void SetEngineSound(float minPitch, float maxPitch, float minVolume, float maxVolume, float idleVolume);

    Component& owner_;
    const VehicleRig& rig_;
    AdvertCues& adverts_;
};

}  // namespace furrow
