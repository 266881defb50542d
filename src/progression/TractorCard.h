#pragma once

#include "platform/core/Component.h"

namespace furrow {

class Text;

// The garage's card for the tractor on display: its name, and its figures
// (top speed and pull, as its model's texts give them, and what it costs or
// that it is owned). Follows the garage as the player browses.
class TractorCard : public Component {
public:
    Text* nameText = nullptr;
    Text* figuresText = nullptr;

protected:
    void OnLateStep() override;
};

}  // namespace furrow
