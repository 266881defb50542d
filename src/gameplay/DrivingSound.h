#pragma once

namespace furrow {

class ActivityManager;
struct AudioClip;

// The driving scene's music and engine sound, set through the sound
// service and on the tractor and the harvester.
class DrivingSound {
public:
    explicit DrivingSound(ActivityManager& face) : face_(face) {}

    void PlayMusic(const AudioClip* clip);
    // At start-up: loud stored music is brought down to half.
    void CapMusic();
    void MusicOn();
    void MusicOff();
    void ButtonClick();
    void EnginesOff();
    void EnginesOn();

private:
    void SetMusicVolume(float volume);
    void SetEngineSound(float minPitch, float maxPitch, float minVolume, float maxVolume, float idleVolume);

    ActivityManager& face_;
};

}  // namespace furrow
