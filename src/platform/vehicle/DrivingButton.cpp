/*
 * Lets reflection read and set a button's pressed state; reads go through IsPressed, so a disabled
 * button reads as released.
 */
#include "platform/vehicle/DrivingButton.h"

#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<DrivingButton> registration("DrivingButton", [](auto& c) {
    c.template Property<bool>("pressed", [](DrivingButton& b) { return b.IsPressed(); },
                              [](DrivingButton& b, const bool& v) { b.SetPressed(v); });
});

}  // namespace

}  // namespace furrow
