/*
 * Registers the Recorder component class during static initialisation, declaring no operations.
 */
#include "Recorder.h"

#include "platform/core/Reflection.h"

namespace furrow::testing {

namespace {
const ClassRegistration<Recorder> registration("Recorder", [](auto&) {});
}  // namespace

}  // namespace furrow::testing
