#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace furrow {

class GameLog;

// `furrow validate`: reads the scene files (every scene of the build when
// none is named), prints each fault and a count; 1 when there is a fault.
int Validate(const std::vector<std::string>& files, GameLog& log);

// `furrow save dump`: prints the store's keys, one "KEY<TAB>kind<TAB>VALUE"
// line each, sorted, changing nothing in the save directory.
int DumpSave(const std::filesystem::path& saveDir);

}  // namespace furrow
