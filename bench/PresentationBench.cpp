// The presentation services' costs: mixing the playing sounds for the
// device, the pointer-over-UI test on a busy canvas, and a frame of a menu
// full of animators, tweens and sources.

#include <benchmark/benchmark.h>

#include "platform/presentation/Animator.h"
#include "platform/core/Assets.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/presentation/TweenAnimation.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiRect.h"

namespace furrow {
namespace {

AudioClip Noise(size_t samples) {
    AudioClip clip;
    clip.name = "Noise";
    clip.sampleRate = 22050;
    for (size_t i = 0; i < samples; ++i) clip.samples.push_back(static_cast<int16_t>((i * 7919) % 20000 - 10000));
    return clip;
}

// One device buffer (1,024 samples at 44.1 kHz) of N looping voices at
// assorted pitches, as the engine, music and effects play together.
void MixBuffer(benchmark::State& state) {
    AudioClip clip = Noise(22050);
    std::vector<Voice> voices(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < voices.size(); ++i) {
        voices[i].clip = &clip;
        voices[i].loop = true;
        voices[i].pitch = 0.5f + 0.1f * static_cast<float>(i % 10);
        voices[i].volume = 0.5f;
    }
    std::vector<float> out(1024);
    for (auto _ : state) {
        MixVoices(voices, out, 44100);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 1024);
}
BENCHMARK(MixBuffer)->Arg(4)->Arg(16)->Arg(64);

// A canvas of N buttons in nested panels; the test point misses them all,
// the worst case, as the orbit camera asks each frame.
void PointerOverUi(benchmark::State& state) {
    Engine engine;
    auto scene = std::make_unique<Scene>();
    auto canvas = std::make_unique<SceneObject>("Canvas");
    canvas->AddComponent<Canvas>();
    for (int64_t p = 0; p < state.range(0) / 10; ++p) {
        SceneObject& panel = canvas->CreateChild("Panel" + std::to_string(p));
        panel.AddComponent<UiRect>().size = {400, 300};
        for (int b = 0; b < 10; ++b) {
            SceneObject& button = panel.CreateChild("Button" + std::to_string(b));
            UiRect& rect = button.AddComponent<UiRect>();
            rect.size = {30, 20};
            rect.position = {static_cast<float>(b * 35 - 175), 0};
            button.AddComponent<Image>();
        }
    }
    scene->roots.push_back(std::move(canvas));
    engine.Scenes().Activate(std::move(scene));
    UiEventSystem& events = engine.Module<UiEventSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(events.IsPointerOverUi({5, 5}));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PointerOverUi)->Arg(50)->Arg(200)->Arg(1000);

// A frame of N objects, each with an animator taking a damped parameter, a
// running tween and a playing sound.
class DampedWalker final : public Component {
protected:
    void OnFirstRun() override { animator_ = Object().GetComponent<Animator>(); }
    void OnFrame() override { animator_->SetFloat("Speed", 1, 0.1f, GetEngine().GetTime().deltaTime); }

private:
    Animator* animator_ = nullptr;
};
const ClassRegistration<DampedWalker> walkerClass("BenchDampedWalker", [](auto&) {});

void PresentationFrame(benchmark::State& state) {
    Engine engine;
    const AudioClip& clip = engine.Assets().AddClip(Noise(22050));
    auto scene = std::make_unique<Scene>();
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto object = std::make_unique<SceneObject>("O" + std::to_string(i));
        Animator& animator = object->AddComponent<Animator>();
        animator.states = {"Idle", "Walk"};
        animator.floatParameters = {"Speed"};
        object->AddComponent<DampedWalker>();
        TweenAnimation& tween = object->AddComponent<TweenAnimation>();
        tween.duration = 1e9f;
        tween.playOnEnable = true;
        AudioSource& source = object->AddComponent<AudioSource>();
        source.SetClip(&clip);
        source.SetLoop(true);
        source.SetPlayOnAwake(true);
        scene->roots.push_back(std::move(object));
    }
    engine.Scenes().Activate(std::move(scene));
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PresentationFrame)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace furrow

BENCHMARK_MAIN();
