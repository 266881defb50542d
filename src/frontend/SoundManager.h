#pragma once

#include "platform/core/Component.h"

namespace furrow {

class AudioSource;
class Engine;

// The game's one sound service: an effects source and a music source that
// live across scene changes, so the music and the volumes carry from the
// menu into the driving scene and back. Later copies (a scene loaded again)
// apply the saved volumes to their own sources and remove themselves.
class SoundManager : public Component {
public:
    AudioSource* SFXSource = nullptr;
    AudioSource* MusicSource = nullptr;

    // The recorded service; while none is recorded, the first active one in
    // the loaded scenes (recorded if found). May be null.
    static SoundManager* Instance(Engine& engine);

    // Applies "CheckSFX"/"SFXSlider" and "CheckMusic"/"MusicSlider".
    void SetSFXAndMusicSound();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace furrow
