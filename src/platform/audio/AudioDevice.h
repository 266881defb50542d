#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace furrow {

// The SDL2 sound output. The device's thread mixes the voices that the main
// thread hands over once a frame.
class AudioDevice {
public:
    // The output of that name ("": the system's default). Null when there
    // is no usable device; `error` then says why.
    static std::unique_ptr<AudioDevice> Open(const std::string& name, std::string* error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The voices to play from now on: a voice already playing for the same
    // start of the same source keeps its place; others start from the
    // beginning; voices not listed stop.
    void Update(const std::vector<Voice>& wanted);
    int OutputRate() const { return rate_; }

private:
    AudioDevice() = default;
    static void Fill(void* self, unsigned char* stream, int length);

    unsigned device_ = 0;
    int rate_ = 0;
    std::mutex mutex_;
    std::vector<Voice> voices_;
};

}  // namespace furrow
