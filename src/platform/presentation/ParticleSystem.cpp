/*
 * Tracks whether an effect is playing with a flag and the game time at which it started. The time
 * played is worked out from the clock on demand, not added up frame by frame. Enabling may start
 * the effect, disabling stops it, and the frame check ends one that does not loop.
 */
#include "platform/presentation/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<ParticleSystem> registration("ParticleSystem", [](auto& c) {
    c.Field("duration", &ParticleSystem::duration);
    c.Field("loop", &ParticleSystem::loop);
    c.Field("playOnAwake", &ParticleSystem::playOnAwake);
    c.template Property<bool>("isPlaying", [](ParticleSystem& p) { return p.IsPlaying(); },
                              [](ParticleSystem& p, const bool& play) {
                                  // Writing goes through Play and Stop, so setting true on an
                                  // inactive object leaves the property false.
                                  if (play) {
                                      p.Play();
                                  } else {
                                      p.Stop();
                                  }
                              });
    c.Operation("Play", &ParticleSystem::Play);
    c.Operation("Stop", &ParticleSystem::Stop);
});

}  // namespace

void ParticleSystem::Play() {
    // A running effect is not restarted; one on an inactive object cannot start.
    if (playing_ || !IsActiveAndEnabled()) return;
    playing_ = true;
    startedAt_ = GetEngine().GetTime().time;
}

double ParticleSystem::PlayTime() const { return playing_ ? GetEngine().GetTime().time - startedAt_ : 0; }

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::OnEnabled() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisabled() { Stop(); }

void ParticleSystem::OnFrame() {
    // With duration 5 and a start at 12, the first frame at time 17 or later stops it.
    if (playing_ && !loop && PlayTime() >= duration) Stop();
}

}  // namespace furrow
