#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace furrow {

// A round dial, as a speedometer or a fuel gauge is: its needle and the lit
// part of its rim show `value` between 0 and `maxValue`, in `color`.
class Gauge : public Component {
public:
    float value = 0;
    float maxValue = 1;
    Color color{0.95f, 0.62f, 0.1f, 1};

    // How far round the dial the needle stands, 0 to 1.
    float Fraction() const;
};

}  // namespace furrow
