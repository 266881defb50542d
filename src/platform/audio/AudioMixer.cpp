/*
 * Turns the registered sources into sound. EndFrame advances every source by unscaled time, then
 * hands a fresh list of the playing ones to the device, whose thread runs MixVoices on them.
 * Sources are held as plain pointers, so each must be removed before it is destroyed.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/core/Assets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace furrow {

void MixVoices(std::span<Voice> voices, std::span<float> out, int outputRate) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (outputRate <= 0) return;
    for (Voice& voice : voices) {
        if (voice.done || !voice.clip || voice.clip->samples.empty() || voice.pitch <= 0) continue;
        const std::vector<int16_t>& samples = voice.clip->samples;
        const double count = static_cast<double>(samples.size());
        // Clip samples to move per output sample: a 22050 Hz clip at pitch 1 on a 44100 Hz output
        // steps 0.5, so each clip sample spans two output samples.
        const double step = voice.pitch * static_cast<float>(voice.clip->sampleRate) / static_cast<float>(outputRate);
        const float gain = voice.volume / 32768.0f;
        for (float& sample : out) {
            if (voice.position >= count) {
                if (!voice.loop) {
                    voice.done = true;
                    break;
                }
                // The remainder keeps the overshoot, so a loop stays in time: with 100 samples,
                // position 100.5 wraps to 0.5.
                voice.position = std::fmod(voice.position, count);
            }
            size_t at = static_cast<size_t>(voice.position);
            // The last sample blends towards the first one in a loop; otherwise it blends with
            // itself, which holds its value.
            size_t after = at + 1 < samples.size() ? at + 1 : (voice.loop ? 0 : at);
            float blend = static_cast<float>(voice.position - static_cast<double>(at));
            sample += (samples[at] + (samples[after] - samples[at]) * blend) * gain;
            voice.position += step;
        }
    }
    // Clamped only after all voices are summed, since several loud ones can pass 1 together.
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

AudioMixer::AudioMixer(Engine& engine) : engine_(engine) {
    if (engine_.Options().headless) return;
    std::string error;
    device_ = AudioDevice::Open("", &error);
    if (!device_) std::cerr << "furrow: no sound device (" << error << "); playing silently\n";
}

AudioMixer::~AudioMixer() = default;

std::string AudioMixer::UseDevice(const std::string& name) {
    if (engine_.Options().headless) return "";
    std::string error;
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(name, &error);
    if (!device) return "the sound device \"" + name + "\" cannot be opened (" + error + ")";
    device_ = std::move(device);
    return "";
}

void AudioMixer::Add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioMixer::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioMixer::EndFrame() {
    double seconds = engine_.GetTime().unscaledDeltaTime;
    // Sources advance before the device check, so clips also run out in silent runs, and one that
    // has just ended is left out of the list below.
    for (AudioSource* source : sources_) source->Advance(seconds);
    if (!device_) return;
    std::vector<Voice> voices;
    for (AudioSource* source : sources_) {
        if (!source->IsPlaying()) continue;
        Voice voice;
        voice.source = reinterpret_cast<uintptr_t>(source);
        voice.playCount = source->PlayCount();
        voice.clip = source->Clip();
        voice.volume = source->Volume();
        voice.pitch = source->Pitch();
        voice.loop = source->Loop();
        voices.push_back(voice);
    }
    device_->Update(voices);
}

}  // namespace furrow
