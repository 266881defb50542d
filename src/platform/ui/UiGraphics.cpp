/*
 * Registers the UI's graphics for reflection, with Text and Image taking the shared fields from
 * UiGraphic, and keeps an image's fill amount in range.
 */
#include "platform/ui/UiGraphics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<UiGraphic> graphicClass("UiGraphic", [](auto& c) {
    c.Field("color", &UiGraphic::color);
    c.Field("raycastTarget", &UiGraphic::raycastTarget);
});

const ClassRegistration<Text> textClass("Text", [](auto& c) {
    c.template BaseClass<UiGraphic>();
    c.Field("text", &Text::text);
    c.Field("fontSize", &Text::fontSize);
    c.Operation("SetText", &Text::SetText);
});

const ClassRegistration<Image> imageClass("Image", [](auto& c) {
    c.template BaseClass<UiGraphic>();
    c.Field("sprite", &Image::sprite);
    // A property, so values set through reflection pass the same clamp as those set by code.
    c.template Property<float>(
        "fillAmount", [](Image& i) { return i.FillAmount(); }, [](Image& i, const float& v) { i.SetFillAmount(v); });
});

}  // namespace

// NaN is caught first because clamping does not remove it; 1.5 becomes 1.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace furrow
