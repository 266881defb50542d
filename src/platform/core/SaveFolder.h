#pragma once

// The folder around a store file: which copy of the game holds it, the drafts
// a new store is made under, the backups a damaged one is moved to, and where
// a store's name may lead.

#include <filesystem>
#include <string>

namespace furrow {

// One copy of the game per save folder: an advisory lock on the folder itself,
// held while this object lives and gone with the process however it ends. It
// is not passed on to programs the game starts.
class FolderLock {
public:
    enum class State {
        Held,
        InUse,        // another copy (or another store in this one) holds it
        Unavailable,  // the folder cannot be opened or locked; nothing is held
    };
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return state_; }

private:
    int descriptor_ = -1;
    State state_ = State::Unavailable;
};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix);

// A name beside `file` that no other run, and no other store of this one,
// makes a draft under: "<file>.new-PID-N".
std::filesystem::path DraftName(const std::filesystem::path& file);
// Removes the drafts of `file` (and their journals) whose run has ended. The
// draft name of builds before the lock ("<file>.new") is removed only by the
// holder of the folder's lock.
void RemoveStaleDrafts(const std::filesystem::path& file, bool folderHeld);

// "<file>.unreadable-YYYYMMDD-HHMMSS", with a counter when an earlier backup
// from the same second is already there.
std::filesystem::path BackupName(const std::filesystem::path& file);

// True when something, even a link that leads nowhere, is at `path`.
bool Occupied(const std::filesystem::path& path);
// Why the link at `file` may not be used as a store or its journal, as in
// "a link that loops back on itself": it leads nowhere, loops, or leads out
// of the folder it is in. Empty when `file` is no link or one that stays in
// its folder.
std::string LinkFault(const std::filesystem::path& file);

}  // namespace furrow
