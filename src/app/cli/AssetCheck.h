#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace furrow {

// What `furrow validate` finds in the assets the window reads: the
// materials' colours, every mesh file and every picture, each fault naming
// its file and its line or JSON pointer as the window would report it. A
// data folder without materials.json keeps the colours of the names.
std::vector<std::string> AssetFaults(const std::filesystem::path& projectDir);

}  // namespace furrow
