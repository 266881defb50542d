/*
 * Registers the dial's fields and turns its value into a needle position, 30 of 120 giving 0.25.
 */
#include "platform/ui/Gauge.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<Gauge> registration("Gauge", [](auto& c) {
    c.Field("value", &Gauge::value);
    c.Field("maxValue", &Gauge::maxValue);
    c.Field("color", &Gauge::color);
});

}  // namespace

float Gauge::Fraction() const {
    // The negated test also catches a NaN maximum, which would pass `maxValue <= 0`.
    if (!(maxValue > 0) || std::isnan(value)) return 0;
    return std::clamp(value / maxValue, 0.0f, 1.0f);
}

}  // namespace furrow
