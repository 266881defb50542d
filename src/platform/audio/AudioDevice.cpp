/*
 * Opens an SDL output and shares one voice list between Update, which replaces it, and Fill, which
 * SDL's audio thread calls to mix it. The mutex guards that list. Mixing writes play positions
 * back into the voices, so Update has to carry them over into the new list.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <span>

namespace furrow {

std::unique_ptr<AudioDevice> AudioDevice::Open(const std::string& name, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = &AudioDevice::Fill;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // The last argument allows no changes, so SDL converts to the device's own format and Fill can
    // treat the stream as mono floats.
    device->device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, &obtained, 0);
    if (device->device_ == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->rate_ = obtained.freq;
    // SDL opens devices paused. The rate is stored before this line because Fill starts running
    // here and reads it.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Update(const std::vector<Voice>& wanted) {
    std::lock_guard lock(mutex_);
    std::vector<Voice> next;
    next.reserve(wanted.size());
    for (const Voice& want : wanted) {
        auto same = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
            return v.source == want.source && v.playCount == want.playCount && v.clip == want.clip;
        });
        Voice voice = want;
        if (same != voices_.end()) {
            // Only the progress comes from the old voice; volume, pitch and loop are the new ones,
            // so changing them needs no restart.
            voice.position = same->position;
            voice.done = same->done;
        }
        next.push_back(voice);
    }
    voices_ = std::move(next);
}

void AudioDevice::Fill(void* self, unsigned char* stream, int length) {
    auto& device = *static_cast<AudioDevice*>(self);
    std::span<float> out(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / sizeof(float));
    std::lock_guard lock(device.mutex_);
    MixVoices(device.voices_, out, device.rate_);
}

}  // namespace furrow
