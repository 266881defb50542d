#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>


namespace furrow {

class AudioSource;
class AudioDevice;
class Engine;
struct AudioClip;

// One clip being mixed: where it is, how loud and how fast.
struct Voice {
    uintptr_t source = 0;     // the AudioSource it plays for
    uint64_t playCount = 0;   // the source's start that it plays
    const AudioClip* clip = nullptr;
    double position = 0;      // in the clip's samples
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool done = false;
};

// Adds the voices into `out` (mono, -1..1, `outputRate` samples a second),
// resampling each clip by its pitch; voices that run out without looping are
// marked done.
void MixVoices(std::span<Voice> voices, std::span<float> out, int outputRate);

// The sound service: the playing sources advance with real time each frame;
// in windowed runs an SDL2 device mixes them. Without a device (headless
// runs, or no sound card) everything but the sound itself goes on.
class AudioMixer final {
public:
    explicit AudioMixer(Engine& engine);
    ~AudioMixer();

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    const std::vector<AudioSource*>& Sources() const { return sources_; }
    bool HasDevice() const { return device_ != nullptr; }
    // Plays on the output of that name from now on; "" or why not, and
    // then the output stays as it was.
    std::string UseDevice(const std::string& name);

    void EndFrame();

private:
    Engine& engine_;
    std::vector<AudioSource*> sources_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace furrow
