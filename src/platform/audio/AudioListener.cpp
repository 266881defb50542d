/*
 * Makes AudioListener known by name; it has no fields to register.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<AudioListener> registration("AudioListener", [](auto&) {});

}  // namespace

}  // namespace furrow
