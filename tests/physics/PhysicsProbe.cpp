/*
 * Registers the probe class by name while static objects are initialised.
 */
#include "PhysicsProbe.h"

#include "platform/core/Reflection.h"

namespace furrow::testing {

namespace {

const ClassRegistration<PhysicsProbe> registration("PhysicsProbe", [](auto&) {});

}  // namespace

}  // namespace furrow::testing
