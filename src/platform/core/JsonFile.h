#pragma once

// The project's JSON files (scenes, prefabs, the scene list, the build
// settings) read as untrusted input: data files as DataFile.h reads them, of
// a bounded size, nesting of a bounded depth, no key written twice in one
// object, numbers that fit a double. Every fault names the file and where in
// it. Reading takes time in proportion to the file's size.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace furrow {

// Far above anything the game's own files need (their deepest nesting is 16
// levels and their largest file well under a megabyte).
inline constexpr size_t kMaxJsonDepth = 128;
inline constexpr std::uintmax_t kMaxJsonFileBytes = 16u << 20;

struct JsonFileRead {
    std::optional<nlohmann::json> document;  // absent after a fault
    bool missing = false;                    // the file is not there (or cannot be opened)
    std::string fault;                       // "NAME: ..." or "NAME:LINE:COLUMN: ..."
};

// Reads (as DataFile.h says, within `folder` when one is given) and parses
// `file`, naming it `name` in faults.
JsonFileRead ReadJsonFile(const std::filesystem::path& file, const std::string& name,
                          const std::filesystem::path& folder = {});
// Parses JSON text read from the file named `name`.
JsonFileRead ParseJsonText(const std::string& text, const std::string& name);

// Why `written`, a path a project file gives for another file (a prefab, a
// scene of the build list), may not be read from `folder`: absolute, climbing
// out with "..", not a regular file (a device, a FIFO, a folder), or a link
// that leads out of `folder`. Empty when it may be read, or when there is no
// such file (the reader then says it is missing).
std::string DataPathFault(const std::filesystem::path& folder, const std::string& written);

}  // namespace furrow
