#pragma once

#include <filesystem>

namespace furrow {

// Where the game's scenes/ and assets/ are: FURROW_DATA_DIR when it is set;
// else share/furrow beside the executable's bin/, as an install lays them
// out; else the source tree the game was built from.
std::filesystem::path GameDataDir();

}  // namespace furrow
