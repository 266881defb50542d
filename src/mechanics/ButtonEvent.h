#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace furrow {

class Button;

// Hands a button to a mission: shows it and makes its clicks run this
// relay's list.
class ButtonEvent : public Component {
public:
    Button* Drive = nullptr;
    EventList ButtonEvents;

    ~ButtonEvent() override;

    // Adds one more listener each call: two calls, two runs per click.
    void ButtonAssignEvent();
    void Event();

protected:
    void OnDestroyed() override { *self_ = nullptr; }

private:
    // The button's listeners outlive this relay when it goes first; they
    // reach it through this, which is cleared then.
    std::shared_ptr<ButtonEvent*> self_ = std::make_shared<ButtonEvent*>(this);
};

}  // namespace furrow
