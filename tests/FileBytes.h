#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace furrow::testing {

// A file's whole contents, or "" where it cannot be read.
inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace furrow::testing
