/*
 * Keeps a number within a range and reports its changes. Scripts, reflection, a moved bound and
 * the pointer all end in SetValue, which alone writes value_ and runs onValueChanged, after Clamp
 * has fitted the input. A press or drag is first turned into a fraction of the slider's width on
 * screen.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/ui/UiRect.h"

namespace furrow {

namespace {

const ClassRegistration<Slider> registration("Slider", [](auto& c) {
    c.Field("interactable", &Slider::interactable);
    c.Field("wholeNumbers", &Slider::wholeNumbers);
    c.Field("onValueChanged", &Slider::onValueChanged);
    c.template Property<float>("minValue", [](Slider& s) { return s.MinValue(); },
                               [](Slider& s, const float& v) { s.SetMinValue(v); });
    c.template Property<float>("maxValue", [](Slider& s) { return s.MaxValue(); },
                               [](Slider& s, const float& v) { s.SetMaxValue(v); });
    c.template Property<float>("value", [](Slider& s) { return s.Value(); },
                               [](Slider& s, const float& v) { s.SetValue(v); });
    c.Operation("SetValue", &Slider::SetValue);
});

}  // namespace

float Slider::Clamp(float value) const {
    // NaN is unequal even to itself, so SetValue would take it for a change at every call.
    if (std::isnan(value)) value = min_;
    // The bounds may be in reverse order, for instance while a new range is set one end at a time,
    // and std::clamp needs low not above high.
    float low = std::min(min_, max_), high = std::max(min_, max_);
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    float clamped = Clamp(value);
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.Invoke();
}

void Slider::SetMinValue(float min) {
    min_ = min;
    // Fits the current value to the new bound; the list runs only if that moves it.
    SetValue(value_);
}

void Slider::SetMaxValue(float max) {
    max_ = max;
    SetValue(value_);
}

// An empty range reads as 0, which avoids a division by zero.
float Slider::NormalizedValue() const { return max_ == min_ ? 0 : (value_ - min_) / (max_ - min_); }

void Slider::SetFromPointer(const PointerEvent& event) {
    if (!interactable) return;
    std::optional<ScreenRect> rect = ScreenRectOf(Object(), event.screenSize);
    if (!rect || rect->Size().x <= 0) return;
    // A drag goes on outside the rectangle, so the fraction stops at either end.
    float fraction = std::clamp((event.position.x - rect->min.x) / rect->Size().x, 0.0f, 1.0f);
    // From 10 to 20, a pointer a quarter of the way along gives 12.5, or 13 with wholeNumbers.
    SetValue(min_ + (max_ - min_) * fraction);
}

void Slider::OnPointerDown(const PointerEvent& event) { SetFromPointer(event); }

void Slider::OnDrag(const PointerEvent& event) { SetFromPointer(event); }

}  // namespace furrow
