#pragma once

#include <string>

#include "app/window/Typing.h"
#include "platform/core/Math.h"

union SDL_Event;

namespace furrow {

class Engine;

// Turns the window's SDL events into the engine's input for the next frame:
// keys by their lowercase names, the mouse and fingers in screen pixels
// (origin bottom left). While a full-screen advert or the consent prompt is
// up, mouse clicks go to it instead of the game.
class WindowInput {
public:
    explicit WindowInput(Engine& engine) : engine_(engine), typing_(engine) {}

    // The window's size in mouse units and its drawable size in pixels.
    void SetSizes(Vector2 windowSize, Vector2 drawableSize);
    // False when the player asks to close the window.
    bool Handle(const SDL_Event& event);
    // After the engine's frame, which may have moved the focus between fields.
    void AfterFrame() { typing_.KeepOneFocus(); }

    // The engine's name for an SDL key name ("Left Shift" -> "left shift"),
    // or "" for a key the game does not know.
    static std::string KeyName(const char* sdlName);

private:
    Vector2 ToScreen(float x, float y) const;

    Engine& engine_;
    WindowTyping typing_;
    Vector2 windowSize_{1, 1}, drawableSize_{1, 1};
    bool gameHoldsLeftButton_ = false;  // the left press went to the game, so its release does too
};

}  // namespace furrow
