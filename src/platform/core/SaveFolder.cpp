/*
 * Guards a store file by means of its folder and the names beside it. A lock object takes a
 * non-blocking lock on the directory, and its result tells a caller whether stale-draft removal
 * may also delete the plain ".new" names. Draft names carry the process id, which the removal
 * later reads back to learn whether the maker still runs. Backup names and link checks look at the
 * link itself before following it, so dangling links are noticed too.
 */
#include "platform/core/SaveFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <system_error>

namespace furrow {

namespace fs = std::filesystem;

FolderLock::FolderLock(const fs::path& folder) {
    descriptor_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) return;
    if (flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    // errno must be read before close, which may overwrite it.
    if (errno == EWOULDBLOCK) state_ = State::InUse;
    close(descriptor_);
    descriptor_ = -1;
}

FolderLock::~FolderLock() {
    if (descriptor_ >= 0) close(descriptor_);
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

namespace {

constexpr const char* kDraftSuffix = ".new";
constexpr const char* kJournalSuffixes[] = {"", "-journal", "-wal", "-shm"};

// The run that made the draft `name` (of `base`.new-PID-N, journals
// included), or 0 for a name that is not such a draft.
pid_t DraftMaker(const std::string& name, const std::string& base) {
    const std::string prefix = base + kDraftSuffix + "-";
    if (!name.starts_with(prefix)) return 0;
    const char* first = name.data() + prefix.size();
    pid_t pid = 0;
    // For base "a.db", "a.db.new-412-0-wal" gives 412, while "a.db.new-412" gives 0: there `end`
    // is the string's terminating null, which is readable but no dash.
    const auto [end, error] = std::from_chars(first, name.data() + name.size(), pid);
    return error == std::errc() && end != first && *end == '-' ? pid : 0;
}

// Signal 0 only tests for existence. A process owned by another user fails with EPERM and still
// counts as running, so its draft is kept.
bool Running(pid_t pid) { return pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

fs::path DraftName(const fs::path& file) {
    static std::atomic<unsigned> made{0};
    return WithSuffix(file, std::string(kDraftSuffix) + "-" + std::to_string(getpid()) + "-" + std::to_string(made++));
}

void RemoveStaleDrafts(const fs::path& file, bool folderHeld) {
    std::error_code ec;
    if (folderHeld) {
        for (const char* suffix : kJournalSuffixes) fs::remove(WithSuffix(file, std::string(kDraftSuffix) + suffix), ec);
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string base = file.filename().string();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t maker = DraftMaker(it->path().filename().string(), base);
        // A separate code, because an error left in `ec` by a failed removal would end the loop.
        std::error_code ignored;
        if (maker > 0 && !Running(maker)) fs::remove(it->path(), ignored);
    }
}

fs::path BackupName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = WithSuffix(file, std::string(".unreadable-") + stamp);
    fs::path candidate = base;
    // The first clash in a second yields "-2", the next "-3".
    for (int counter = 2;; ++counter) {
        if (!Occupied(candidate) && !Occupied(WithSuffix(candidate, "-wal")) && !Occupied(WithSuffix(candidate, "-shm")))
            return candidate;
        candidate = WithSuffix(base, "-" + std::to_string(counter));
    }
}

bool Occupied(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string LinkFault(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec))) return "";
    const fs::path written = fs::read_symlink(file, ec);
    const fs::path real = fs::canonical(file, ec);
    if (ec == std::errc::too_many_symbolic_link_levels) return "a link that loops back on itself";
    if (ec) return "a link to '" + written.string() + "', which is not there";
    const fs::path folder = fs::canonical(file.has_parent_path() ? file.parent_path() : fs::path("."), ec);
    // Both paths are canonical, so a folder reached through a link still compares correctly. From
    // /s, /s/b/x gives "b/x" and passes; /t/x gives "../t/x" and is refused.
    const fs::path inside = real.lexically_relative(folder);
    if (ec || inside.empty() || *inside.begin() == "..")
        return "a link to '" + real.string() + "', outside the save folder";
    return "";
}

}  // namespace furrow
