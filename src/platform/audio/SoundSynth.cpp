/*
 * Builds the start-up sounds as float mixes and turns each into 16-bit samples at one shared rate.
 * A tune is a melody and a bass line: each line lays its notes end to end, and both are added into
 * the same buffer. The other sounds fill their buffers sample by sample from formulas. Each mix
 * ends in ToClip, where samples are clamped and scaled. No state is kept between calls.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace furrow {

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

// A note by MIDI number (69 is A at 440 Hz; 0 is a rest) and length in beats.
struct Note {
    int midi;
    float beats;
};

// Twelve steps double the frequency: 81 gives 440 * 2^(12/12) = 880 Hz. A rest must be filtered
// out before this, since 0 would give a tone of about 8 Hz.
float Frequency(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

// Adds a tone with a short fade in and out (no clicks at the edges).
void AddTone(std::vector<float>& out, size_t start, size_t length, float frequency, float volume, float harmonics) {
    // The fade lasts 5 ms (110 samples), or a quarter of a shorter tone, so fade-in and fade-out
    // cannot overlap. Below 4 samples it is 0, and then neither division by it is reached.
    const size_t fade = std::min<size_t>(length / 4, kRate / 200);
    // A tone that runs past the end of the mix is cut there, so a line may be longer than the
    // buffer.
    for (size_t i = 0; i < length && start + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float envelope = 1;
        if (i < fade) envelope = static_cast<float>(i) / static_cast<float>(fade);
        if (length - i < fade) envelope = static_cast<float>(length - i) / static_cast<float>(fade);
        float wave = std::sin(kTau * frequency * t) + harmonics * std::sin(2 * kTau * frequency * t);
        out[start + i] += volume * envelope * wave;
    }
}

void AddLine(std::vector<float>& out, const std::vector<Note>& notes, float secondsPerBeat, float volume,
             float harmonics) {
    size_t at = 0;
    for (const Note& note : notes) {
        // Cut to whole samples: one beat at tempo 240 is 0.25 s, or 5512.5 samples, which becomes
        // 5512. The next note starts from the cut length, so notes leave no gap.
        size_t length = static_cast<size_t>(note.beats * secondsPerBeat * kRate);
        if (note.midi > 0) AddTone(out, at, length, Frequency(note.midi), volume, harmonics);
        at += length;
    }
}

size_t Beats(const std::vector<Note>& notes) {
    float beats = 0;
    for (const Note& note : notes) beats += note.beats;
    return static_cast<size_t>(beats);
}

AudioClip ToClip(std::string name, const std::vector<float>& mix) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = kRate;
    clip.samples.reserve(mix.size());
    // Clamping comes first because converting a float outside the range of int16_t is undefined.
    // Full scale maps to 32767 and -32767.
    for (float sample : mix) clip.samples.push_back(static_cast<int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767));
    return clip;
}

AudioClip Tune(std::string name, float tempo, const std::vector<Note>& melody, const std::vector<Note>& bass) {
    float secondsPerBeat = 60.0f / tempo;
    // The melody alone sets the length: 6 beats at tempo 240 make 1.5 s, or 33075 samples. Bass
    // notes beyond that are cut by AddTone.
    std::vector<float> mix(static_cast<size_t>(static_cast<float>(Beats(melody)) * secondsPerBeat * static_cast<float>(kRate)));
    // The two lines together peak at no more than 0.3 * 1.2 + 0.25 * 1.5 = 0.735, so a tune is not
    // clipped. Raising the volumes or harmonics uses up that margin.
    AddLine(mix, melody, secondsPerBeat, 0.3f, 0.2f);
    AddLine(mix, bass, secondsPerBeat, 0.25f, 0.5f);
    return ToClip(std::move(name), mix);
}

AudioClip Click() {
    std::vector<float> mix(kRate / 25);
    for (size_t i = 0; i < mix.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Over the 40 ms the decay reaches exp(-4.8), under 1% of the start, so the cut at the end
        // is hardly heard.
        mix[i] = 0.6f * std::exp(-t * 120) * std::sin(kTau * 1800 * t);
    }
    return ToClip("Click", mix);
}

// Whole cycles of every partial in one second, so the loop has no seam.
AudioClip Engine() {
    std::vector<float> mix(kRate);
    for (size_t i = 0; i < mix.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float rumble = std::sin(kTau * 45 * t) + 0.6f * std::sin(kTau * 90 * t) + 0.35f * std::sin(kTau * 135 * t) +
                       0.2f * std::sin(kTau * 270 * t);
        // Swings the loudness between 0.5 and 1. Its 15 cycles are whole as well, which the
        // seamless loop depends on.
        float chug = 0.75f + 0.25f * std::sin(kTau * 15 * t);  // the cylinders' beat
        mix[i] = 0.3f * rumble * chug;
    }
    return ToClip("Engine", mix);
}

AudioClip AnimalCall() {
    std::vector<float> mix(kRate * 7 / 10);
    float phase = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float frequency = 280 + 25 * std::sin(kTau * 7 * t);  // the bleat's wobble
        // The phase is summed step by step because the frequency changes. Using frequency * t
        // instead would make the wobble grow wider as t grows.
        phase += kTau * frequency / kRate;
        // Rises for 50 ms, then falls to 0 at 0.7 s, the length of the mix; a new length needs a
        // new divisor here.
        float envelope = std::min(1.0f, t * 20) * std::max(0.0f, 1 - t / 0.7f);
        mix[i] = 0.5f * envelope * (std::sin(phase) + 0.4f * std::sin(2 * phase) + 0.2f * std::sin(3 * phase));
    }
    return ToClip("AnimalCall", mix);
}

}  // namespace

std::vector<AudioClip> SynthesizeStartupClips() {
    std::vector<AudioClip> clips;
    clips.push_back(Click());
    clips.push_back(Engine());
    clips.push_back(AnimalCall());
    clips.push_back(Tune("LevelComplete", 240, {{72, 1}, {76, 1}, {79, 1}, {84, 3}}, {{48, 3}, {55, 3}}));
    clips.push_back(Tune("LevelFail", 150, {{67, 1}, {64, 1}, {60, 2}}, {{43, 2}, {36, 2}}));
    // An empty bass adds nothing; the melody's 4 beats of 0.2 s give 0.8 s.
    clips.push_back(Tune("Reward", 300, {{83, 1}, {88, 3}}, {}));
    clips.push_back(Tune("MenuMusic", 112,
                         {{67, 1}, {72, 1}, {74, 1}, {76, 1}, {74, 2}, {72, 2}, {69, 1}, {72, 1}, {74, 1}, {72, 1},
                          {67, 4}, {65, 1}, {69, 1}, {72, 1}, {74, 1}, {72, 2}, {69, 2}, {67, 1}, {69, 1}, {71, 1},
                          {74, 1}, {72, 4}},
                         {{48, 4}, {53, 4}, {45, 4}, {43, 4}, {41, 4}, {45, 4}, {43, 4}, {48, 4}}));
    clips.push_back(Tune("GameplayMusic1", 132,
                         {{69, 1}, {69, 1}, {72, 1}, {69, 1}, {67, 2}, {64, 2}, {65, 1}, {67, 1}, {69, 1}, {67, 1},
                          {64, 4}, {69, 1}, {72, 1}, {74, 1}, {76, 1}, {74, 2}, {72, 2}, {71, 1}, {67, 1}, {71, 1},
                          {72, 1}, {69, 4}},
                         {{45, 2}, {52, 2}, {48, 2}, {55, 2}, {41, 2}, {48, 2}, {40, 2}, {47, 2},
                          {45, 2}, {52, 2}, {50, 2}, {57, 2}, {43, 2}, {50, 2}, {45, 4}}));
    clips.push_back(Tune("GameplayMusic2", 100,
                         {{62, 2}, {66, 1}, {69, 1}, {71, 2}, {69, 2}, {66, 1}, {64, 1}, {62, 2}, {0, 2},
                          {64, 2}, {66, 1}, {67, 1}, {69, 2}, {71, 1}, {69, 1}, {66, 4}},
                         {{38, 4}, {43, 4}, {38, 4}, {45, 4}}));
    return clips;
}

}  // namespace furrow
