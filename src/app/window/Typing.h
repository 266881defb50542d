#pragma once

#include <vector>

union SDL_Event;

namespace furrow {

class Engine;
class InputField;

// Typing into the UI's input fields: SDL's text events go to the field that
// has the focus, Backspace takes off its last character and Return or
// Escape finishes the edit. A field clicked takes the focus from the one
// that had it, whose edit then ends. The fields say when they take or lose
// the focus, so neither a key nor a frame looks through the scene. While a
// field has the focus a phone shows its on-screen keyboard.
class WindowTyping {
public:
    explicit WindowTyping(Engine& engine) : engine_(engine) {}

    // True when the event was typing into a focused field (text or a key
    // press), so the game's keys do not see it.
    bool Handle(const SDL_Event& event);
    // After each frame: one focused field at most, the newest.
    void KeepOneFocus();

private:
    // The focused fields that can take typing now, the latest to take the focus last.
    const std::vector<InputField*>& FocusedFields();

    Engine& engine_;
    std::vector<InputField*> focused_;  // kept between calls for its buffer
    bool keyboardShown_ = false;
};

}  // namespace furrow
