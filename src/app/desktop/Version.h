#pragma once

namespace furrow {

// The game's version, as the build's project names it ("0.1.0").
const char* GameVersion();

}  // namespace furrow
