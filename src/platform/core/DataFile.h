#pragma once

// Reading a file of the game's data folder or of the save folder as
// untrusted input. Scenes, prefabs, the scene list, the settings and sounds
// are read through here, and so should every other reader of those folders
// be (meshes, materials, pictures, fonts), so that a FIFO, a device, a file
// that never ends or a link out of the folder is refused in the same way
// whatever the kind of file:
//   - only a regular file is read, checked on the open file, so nothing
//     swapped in meanwhile can block the read;
//   - at most `maxBytes` (a cap per kind of file, far above what the game's
//     own files need), however the file grows while it is read;
//   - given the `folder` it belongs to, a file that lies outside it or leads
//     out of it through a link is refused before it is opened. Without one
//     (a file the player names on the command line) it is read where it is;
//   - a fault is one line, "NAME: what is wrong", naming the file as the
//     player knows it and never showing anything of what it holds.
//
// A reader of, say, meshes:
//     DataFileRead read = ReadDataFile(assets / "meshes" / file, "assets/meshes/" + file, kMaxMeshBytes, assets);
//     if (!read.bytes) return Fault(read.fault);
//     ParseMesh(*read.bytes);

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace furrow {

struct DataFileRead {
    std::optional<std::string> bytes;  // the whole file; absent after a fault
    bool missing = false;              // nothing there, or not readable: a caller may fall back to defaults
    std::string problem;               // what is wrong, as in "not a regular file"
    std::string fault;                 // "NAME: " and the problem
};

DataFileRead ReadDataFile(const std::filesystem::path& file, const std::string& name, std::uintmax_t maxBytes,
                          const std::filesystem::path& folder = {});

}  // namespace furrow
