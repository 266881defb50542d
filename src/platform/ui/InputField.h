#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/input/PointerHandler.h"

namespace furrow {

// A line of text the player types. Each change runs the value-changed list;
// finishing the edit runs the end-edit list. A field tells the UI's event
// system when it takes or loses the focus.
class InputField : public Component, public PointerHandler {
public:
    bool interactable = true;
    int32_t characterLimit = 0;  // 0: no limit
    EventList onValueChanged;
    EventList onEndEdit;

    const std::string& Text() const { return text_; }
    // Cut to the character limit (whole UTF-8 characters); the value-changed
    // list runs when the text changes.
    void SetText(const std::string& text);
    // What typing does: the text replaced, then the edit finished. False
    // (and nothing changes) when the field is inactive or unavailable.
    bool Type(const std::string& text);
    bool IsFocused() const { return focused_; }
    void EndEdit();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnDestroyed() override;

private:
    void TakeFocus();
    void DropFocus();

    std::string text_;
    bool focused_ = false;
};

}  // namespace furrow
