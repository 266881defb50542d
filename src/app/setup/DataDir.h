#pragma once

#include <filesystem>

namespace furrow {

// Where the game's scenes/ and assets/ are: FURROW_DATA_DIR when it is set;
// else share/games/furrow or share/furrow beside the executable's games/ or
// bin/, as an install lays them out; else, in a build tree, the sources it
// was built from, through the link furrow-data beside the executable.
std::filesystem::path GameDataDir();

}  // namespace furrow
