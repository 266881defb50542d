/*
 * Sends pointer clicks and direct calls through the same check, so neither runs the click list
 * while the button is unavailable or inactive.
 */
#include "platform/ui/Button.h"

#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<Button> registration("Button", [](auto& c) {
    c.Field("interactable", &Button::interactable);
    c.Field("onClick", &Button::onClick);
});

}  // namespace

bool Button::Click() {
    if (!CanClick()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

}  // namespace furrow
