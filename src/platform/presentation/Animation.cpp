/*
 * The playing clip is held as a name and a running time, with an empty name meaning that nothing
 * plays. Scene data and the registered "clip" property reach that state through Play and Stop, and
 * OnFrame adds each frame's time to it. The time is not compared with a clip length, so it keeps
 * growing across loops.
 */
#include "platform/presentation/Animation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<Animation> registration("Animation", [](auto& c) {
    c.Field("clips", &Animation::clips);
    c.Field("defaultClip", &Animation::defaultClip);
    c.Field("playAutomatically", &Animation::playAutomatically);
    c.template Property<std::string>(
        "clip", [](Animation& a) { return a.PlayingClip(); },
        [](Animation& a, const std::string& clip) {
            if (clip.empty()) {
                a.Stop();
            } else {
                a.Play(clip);
            }
        });
    c.template Property<bool>("isPlaying", [](Animation& a) { return a.IsPlaying(); }, [](Animation&, const bool&) {});
    c.Operation("Play", &Animation::Play);
    c.Operation("Stop", &Animation::Stop);
});

}  // namespace

bool Animation::HasClip(std::string_view clip) const { return std::find(clips.begin(), clips.end(), clip) != clips.end(); }

void Animation::Play(const std::string& clip) {
    if (!HasClip(clip)) {
        std::string known;
        for (const auto& name : clips) known += (known.empty() ? "" : ", ") + name;
        if (Engine* engine = Object().GetEngine()) {
            engine->ReportFault("Animation on \"" + Object().Path() + "\" has no clip \"" + clip +
                                "\" (it has: " + (known.empty() ? "none" : known) + ")");
        }
        return;
    }
    // To rewind the clip that is playing, call Stop first: that empties playing_, so the next Play
    // gets past this test.
    if (playing_ == clip) return;
    playing_ = clip;
    clipTime_ = 0;
}

void Animation::Stop() {
    playing_.clear();
    clipTime_ = 0;
}

void Animation::OnEnabled() {
    // Switching the component off clears nothing, so a clip that was playing then goes on from its
    // old time.
    if (!playAutomatically || clips.empty() || IsPlaying()) return;
    // A defaultClip missing from `clips` is reported by Play and nothing starts; the first clip
    // does not step in.
    Play(defaultClip.empty() ? clips.front() : defaultClip);
}

void Animation::OnFrame() {
    if (!playing_.empty()) clipTime_ += GetEngine().GetTime().deltaTime;
}

}  // namespace furrow
