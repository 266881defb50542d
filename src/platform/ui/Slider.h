#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/input/PointerHandler.h"

namespace furrow {

// A value between a minimum and a maximum, set by code or by dragging the
// handle from left to right. A change of value runs the value-changed list.
class Slider : public Component, public PointerHandler {
public:
    bool interactable = true;
    bool wholeNumbers = false;
    EventList onValueChanged;

    float Value() const { return value_; }
    // Clamped to the range (and rounded with `wholeNumbers`); the list runs
    // only when the value changes.
    void SetValue(float value);
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // A new range clamps the value into it.
    void SetMinValue(float min);
    void SetMaxValue(float max);
    // The value as a fraction of the range, 0..1.
    float NormalizedValue() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    float Clamp(float value) const;
    void SetFromPointer(const PointerEvent& event);

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
};

}  // namespace furrow
