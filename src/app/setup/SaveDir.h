#pragma once

#include <filesystem>

namespace furrow {

// Where the save store lives unless --save-dir says: on a Linux desktop
// $XDG_DATA_HOME/furrow, else ~/.local/share/furrow (nothing is created
// until the store is written); elsewhere the platform's own place for a
// program's files, from SDL (in the browser a folder kept in its storage).
std::filesystem::path DefaultSaveDir();

}  // namespace furrow
