/*
 * Holds a text the player edits, together with its focus. SetText is where the text changes: it
 * cuts to the limit, stores, then notifies. Type runs a whole edit through it, from taking the
 * focus to the end-edit list. TakeFocus and DropFocus test `focused_` first, so the event system
 * hears of each gain or loss once.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiEventSystem.h"

namespace furrow {

namespace {

const ClassRegistration<InputField> registration("InputField", [](auto& c) {
    c.Field("interactable", &InputField::interactable);
    c.Field("characterLimit", &InputField::characterLimit);
    c.Field("onValueChanged", &InputField::onValueChanged);
    c.Field("onEndEdit", &InputField::onEndEdit);
    c.template Property<std::string>("text", [](InputField& f) { return f.Text(); },
                                     [](InputField& f, const std::string& v) { f.SetText(v); });
});

// The first `limit` characters of UTF-8 text (continuation bytes are
// 10xxxxxx), so a cut never splits a character.
std::string CutToCharacters(const std::string& text, int32_t limit) {
    int32_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // With limit 2, "aéb" counts a and é, passes over é's second byte, and cuts at b, byte 3.
        // Text of exactly the limit never gets here with a further character and comes back whole.
        if (starts && characters++ == limit) return text.substr(0, i);
    }
    return text;
}

}  // namespace

void InputField::SetText(const std::string& text) {
    std::string cut = characterLimit > 0 ? CutToCharacters(text, characterLimit) : text;
    if (cut == text_) return;
    // Stored before the list runs, so listeners read the new text.
    text_ = std::move(cut);
    onValueChanged.Invoke();
}

bool InputField::Type(const std::string& text) {
    if (!interactable || !IsActiveAndEnabled()) return false;
    TakeFocus();
    SetText(text);
    // Runs the end-edit list even when SetText found the text unchanged.
    EndEdit();
    return true;
}

void InputField::EndEdit() {
    // Dropped first, so end-edit listeners already see the field without focus.
    DropFocus();
    onEndEdit.Invoke();
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (interactable) TakeFocus();
}

// Takes the field off the event system's focus without running the end-edit list.
void InputField::OnDestroyed() { DropFocus(); }

void InputField::TakeFocus() {
    if (focused_) return;
    focused_ = true;
    GetEngine().Module<UiEventSystem>().AddFocus(*this);
}

void InputField::DropFocus() {
    if (!focused_) return;
    focused_ = false;
    if (UiEventSystem* events = GetEngine().FindModule<UiEventSystem>()) events->RemoveFocus(*this);
}

}  // namespace furrow
