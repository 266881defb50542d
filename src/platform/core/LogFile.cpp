/*
 * Appends lines to a size-capped log and formats UTC timestamps. Append opens the file on first
 * use, rotates and reopens it when a line would not fit, and after one failure refuses every later
 * line.
 */
#include "platform/core/LogFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace furrow {

bool CappedLogFile::Open() {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    out_.open(file_, std::ios::app | std::ios::binary);
    // Appending continues an existing file, so its present bytes count towards the cap.
    size_ = std::filesystem::file_size(file_, error);
    if (error) size_ = 0;
    return out_.is_open();
}

void CappedLogFile::Rotate() {
    out_.close();
    std::error_code ignored;
    auto generation = [this](int n) { return std::filesystem::path(file_.string() + "." + std::to_string(n)); };
    if (kept_ <= 0) {
        std::filesystem::remove(file_, ignored);
        return;
    }
    std::filesystem::remove(generation(kept_), ignored);
    // Highest number first: with three kept, .2 moves to .3 before .1 moves to .2, so no rename
    // overwrites a file still to be moved.
    for (int n = kept_ - 1; n >= 1; --n) std::filesystem::rename(generation(n), generation(n + 1), ignored);
    std::filesystem::rename(file_, generation(1), ignored);
}

bool CappedLogFile::Append(std::string_view line) {
    if (failed_) return false;
    if (!out_.is_open() && !Open()) {
        failed_ = true;
        return false;
    }
    const uintmax_t length = line.size() + 1;
    // With a cap of 100 and 95 bytes written, four characters plus newline fit; five rotate. An
    // empty file takes even an overlong line whole.
    if (size_ > 0 && size_ + length > cap_) {
        Rotate();
        if (!Open()) {
            failed_ = true;
            return false;
        }
    }
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
        failed_ = true;
        return false;
    }
    size_ += length;
    return true;
}

std::string UtcStamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace furrow
