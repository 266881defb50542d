#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace furrow {

// A text log kept to a size. Lines are appended to the file, each written
// through at once; when the next line would take it past the cap, the file
// becomes FILE.1 (FILE.1 becomes FILE.2 and so on, the oldest kept one is
// dropped) and a new FILE begins. Its folder is made on the first line.
class CappedLogFile {
public:
    static constexpr uintmax_t kDefaultCap = 1024 * 1024;
    static constexpr int kDefaultKept = 3;

    explicit CappedLogFile(std::filesystem::path file, uintmax_t cap = kDefaultCap, int kept = kDefaultKept)
        : file_(std::move(file)), cap_(cap), kept_(kept) {}

    // False when the line could not be written; after a failure the log
    // tries no more, so its owner says so once and the game goes on.
    bool Append(std::string_view line);
    const std::filesystem::path& File() const { return file_; }
    bool Failed() const { return failed_; }

private:
    bool Open();
    void Rotate();

    std::filesystem::path file_;
    uintmax_t cap_;
    int kept_;
    std::ofstream out_;
    uintmax_t size_ = 0;
    bool failed_ = false;
};

// The time now in UTC to the millisecond: "2026-12-01T09:30:00.250Z".
std::string UtcStamp();

}  // namespace furrow
