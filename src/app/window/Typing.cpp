#include "app/window/Typing.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/InputField.h"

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

std::vector<InputField*> WindowTyping::FocusedFields() const {
    std::vector<InputField*> fields;
    for (SceneObject* root : engine_.LoadedRoots()) {
        root->ForEachInTree([&fields](SceneObject& object) {
            auto* field = object.GetComponent<InputField>();
            if (field && field->IsFocused() && field->interactable && field->IsActiveAndEnabled()) {
                fields.push_back(field);
            }
        });
    }
    return fields;
}

bool WindowTyping::Handle(const SDL_Event& event) {
    // Releases still reach the game, so a key held before the field took the focus lets go.
    if (event.type != SDL_TEXTINPUT && event.type != SDL_KEYDOWN) return false;
    std::vector<InputField*> focused = FocusedFields();
    if (focused.empty()) return false;
    InputField& field = *focused.front();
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
    std::vector<InputField*> focused = FocusedFields();
    if (focused.size() > 1) {
        auto newest = std::find_if(focused.begin(), focused.end(), [this](const InputField* field) {
            return std::find(lastFocused_.begin(), lastFocused_.end(), field) == lastFocused_.end();
        });
        InputField* keep = newest != focused.end() ? *newest : focused.front();
        for (InputField* field : focused) {
            if (field != keep) field->EndEdit();
        }
        focused = {keep};
    }
    if (focused.empty() != lastFocused_.empty()) ShowScreenKeyboard(!focused.empty());
    lastFocused_.assign(focused.begin(), focused.end());
}

}  // namespace furrow
