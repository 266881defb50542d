#include "app/window/Typing.h"

#include <string>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiEventSystem.h"

namespace furrow {

namespace {

// The text without its last UTF-8 character (continuation bytes are 10xxxxxx).
std::string WithoutLastCharacter(std::string text) {
    while (!text.empty()) {
        bool starts = (static_cast<unsigned char>(text.back()) & 0xC0) != 0x80;
        text.pop_back();
        if (starts) break;
    }
    return text;
}

// A phone's on-screen keyboard comes up while a field has the focus and goes
// when none has; a desktop's keyboard types all the time.
void ShowScreenKeyboard(bool show) {
    if (show) {
        SDL_StartTextInput();
    } else if (SDL_HasScreenKeyboardSupport()) {
        SDL_StopTextInput();
    }
#ifdef __EMSCRIPTEN__
    // In a browser SDL has no keyboard to call up: the page focuses a text
    // box of its own, whose typing reaches the game (src/app/web/shell.html).
    EM_ASM({ Module.furrowScreenKeyboard($0); }, show);
#endif
}

}  // namespace

const std::vector<InputField*>& WindowTyping::FocusedFields() {
    focused_.clear();
    if (const UiEventSystem* events = engine_.FindModule<UiEventSystem>()) {
        for (InputField* field : events->FocusedFields()) {
            if (field->interactable && field->IsActiveAndEnabled()) focused_.push_back(field);
        }
    }
    return focused_;
}

bool WindowTyping::Handle(const SDL_Event& event) {
    // Releases still reach the game, so a key held before the field took the focus lets go.
    if (event.type != SDL_TEXTINPUT && event.type != SDL_KEYDOWN) return false;
    const std::vector<InputField*>& focused = FocusedFields();
    if (focused.empty()) return false;
    InputField& field = *focused.back();
    if (event.type == SDL_TEXTINPUT) {
        field.SetText(field.Text() + event.text.text);
    } else {
        switch (event.key.keysym.sym) {
            case SDLK_BACKSPACE: field.SetText(WithoutLastCharacter(field.Text())); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_ESCAPE: field.EndEdit(); break;
            default: break;
        }
    }
    return true;
}

void WindowTyping::KeepOneFocus() {
    // Ending an edit takes the field off the event system's list, so walk our copy.
    const std::vector<InputField*>& focused = FocusedFields();
    for (size_t i = 0; i + 1 < focused.size(); ++i) focused[i]->EndEdit();
    const bool typing = !focused.empty();
    if (typing != keyboardShown_) ShowScreenKeyboard(typing);
    keyboardShown_ = typing;
}

}  // namespace furrow
