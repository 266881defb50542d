#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/window/Typing.h"
#include "app/window/ui/Ads.h"
#include "platform/core/Math.h"

union SDL_Event;

namespace furrow {

class Engine;

// Turns the window's SDL events into the engine's input for the next frame:
// keys by their lowercase names, the mouse and fingers in screen pixels
// (origin bottom left). A press of the mouse or a finger belongs, until its
// release, to what it was pressed on: the advert layer (anywhere while a
// full-screen advert or the consent prompt is up, else on a banner) or the
// game. While the adverts cover the game no input reaches it, and a press
// the game held when they came up is taken from it without a click.
class WindowInput {
public:
    explicit WindowInput(Engine& engine) : engine_(engine), typing_(engine) {}

    // The window's size in mouse units and its drawable size in pixels.
    void SetSizes(Vector2 windowSize, Vector2 drawableSize);
    // False when the player asks to close the window.
    bool Handle(const SDL_Event& event);
    // After the engine's frame, which may have moved the focus between
    // fields or brought an advert up.
    void AfterFrame();
    // Where the mouse or the last finger is, in screen pixels.
    Vector2 Pointer() const { return pointer_; }

    // The engine's name for an SDL key name ("Left Shift" -> "left shift"),
    // or "" for a key the game does not know.
    static std::string KeyName(const char* sdlName);

private:
    // Who a pressed pointer belongs to: the game, the advert layer, or
    // nobody (taken from the game by an advert; its release only lets go).
    enum class Holder { Game, Adverts, Nobody };
    struct Held {
        Holder holder;
        AdPress press;
    };
    static constexpr int64_t kMouse = -1;  // the left button; fingers by their ids

    Vector2 ToScreen(float x, float y) const;
    bool CoveredByAdverts();
    void Press(int64_t pointer, Vector2 position);
    void Move(int64_t pointer, Vector2 position);
    void Release(int64_t pointer, Vector2 position);
    // The pointer as the game's input sees it.
    void GamePress(int64_t pointer, Vector2 position);
    void GameMove(int64_t pointer, Vector2 position);
    void GameRelease(int64_t pointer);

    Engine& engine_;
    WindowTyping typing_;
    Vector2 windowSize_{1, 1}, drawableSize_{1, 1};
    std::map<int64_t, Held> held_;  // pressed pointers, from press to release
    Vector2 pointer_;
};

}  // namespace furrow
