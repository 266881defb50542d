/*
 * Hands out FURROW_VERSION, a macro the build must define as a string.
 */
#include "app/desktop/Version.h"

namespace furrow {

const char* GameVersion() { return FURROW_VERSION; }

}  // namespace furrow
