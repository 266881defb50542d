/*
 * Reads one whole file into memory or gives the reason it could not. ReadDataFile first judges the
 * path (it exists, is a regular file, stays within the folder if one is given), then opens it and
 * checks type and size on the descriptor, since the path may name something else by then. The
 * bytes are handed over only when no step set a problem.
 */
#include "platform/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace furrow {

namespace {

namespace fs = std::filesystem;

// Picks the largest unit that divides evenly, so nothing is rounded: 2048 gives "2 KiB", 1536
// stays "1536 bytes".
std::string SizeText(std::uintmax_t bytes) {
    if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// Compares the path text only, without following links. The folder itself gives "." and counts as
// inside; an empty result means no relative path exists.
bool Inside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// Why `file` may not be read as part of `folder`; empty when it may. `real`
// is where it leads.
std::string OutsideFault(const fs::path& file, const fs::path& folder, fs::path& real) {
    if (!Inside(fs::absolute(file).lexically_normal(), fs::absolute(folder).lexically_normal()))
        return "lies outside its folder";
    std::error_code fileError, folderError;
    // Both sides are resolved, so a folder that is itself reached through a link still matches its
    // files.
    real = fs::canonical(file, fileError);
    const fs::path base = fs::canonical(folder, folderError);
    if (fileError || folderError) return "cannot be resolved";
    if (!Inside(real, base)) return "leads out of its folder through a link";
    return "";
}

// Reads what `descriptor` holds, one byte past `maxBytes` at most.
bool ReadAll(int descriptor, std::uintmax_t maxBytes, std::string& bytes) {
    char buffer[1 << 16];
    // Goes on at exactly `maxBytes`, so a file of that size still reaches its end, while a longer
    // one comes out above the cap for the caller to notice.
    while (bytes.size() <= maxBytes) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

}  // namespace

DataFileRead ReadDataFile(const fs::path& file, const std::string& name, std::uintmax_t maxBytes, const fs::path& folder) {
    DataFileRead read;
    auto fail = [&](std::string problem, bool missing = false) {
        read.missing = missing;
        read.problem = std::move(problem);
        read.fault = name + ": " + read.problem;
        return read;
    };
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::exists(status)) return fail("cannot be read (missing or not readable)", true);
    if (!fs::is_regular_file(status)) return fail("not a regular file");
    fs::path opened = file;
    if (!folder.empty()) {
        if (std::string why = OutsideFault(file, folder, opened); !why.empty()) return fail(why);
    }
    // Without blocking, should a FIFO have taken the file's place.
    const int descriptor = open(opened.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return fail("cannot be read (missing or not readable)", true);
    struct stat opening {};
    std::string bytes;
    std::string problem;
    const std::string tooLarge = "larger than " + SizeText(maxBytes);
    if (fstat(descriptor, &opening) != 0 || !S_ISREG(opening.st_mode)) {
        problem = "not a regular file";
    } else if (static_cast<std::uintmax_t>(opening.st_size) > maxBytes) {
        problem = tooLarge;
    } else if (!ReadAll(descriptor, maxBytes, bytes)) {
        // The text is taken before close(), which may change errno.
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (bytes.size() > maxBytes) {
        problem = tooLarge;  // it grew while it was read
    }
    close(descriptor);
    if (!problem.empty()) return fail(problem);
    read.bytes = std::move(bytes);
    return read;
}

}  // namespace furrow
