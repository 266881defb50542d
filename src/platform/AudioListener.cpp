/*
 * Registers AudioListener under its name, with no fields or operations.
 */
#include "platform/AudioListener.h"

#include "platform/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<AudioListener> registration("AudioListener", [](auto&) {});

}  // namespace

}  // namespace furrow
