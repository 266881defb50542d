#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

struct Picture;

// What the UI draws: a tinted shape over its rectangle. A graphic that is a
// raycast target makes its rectangle count as "over the UI" for pointers.
class UiGraphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

protected:
    UiGraphic() = default;
};

class Text : public UiGraphic {
public:
    std::string text;
    int32_t fontSize = 14;

    void SetText(const std::string& shown) { text = shown; }
};

// A picture, drawn whole or (with a fill amount below 1) partly, as
// progress bars and round timers are.
class Image : public UiGraphic {
public:
    const Picture* sprite = nullptr;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

private:
    float fillAmount_ = 1;
};

}  // namespace furrow
