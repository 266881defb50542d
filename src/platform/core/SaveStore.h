#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace furrow {

class FolderLock;

// The persistent key-value store. Reads come from memory; writes go to memory
// at once and reach the file in one transaction when Commit() runs (the engine
// calls it at the end of every frame that wrote, and on exit).
class SaveStore {
public:
    enum class Kind { Int, Float, String };
    using Value = std::variant<int32_t, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
        Kind GetKind() const { return static_cast<Kind>(value.index()); }
    };
    using Reporter = std::function<void(const std::string& message)>;
    // ReadOnly looks at a store without touching it: nothing is created,
    // written, moved or checkpointed, and a bad file is only reported. Fresh
    // writes as ReadWrite does, but starts empty: the store found is removed
    // once the folder is held, never from under another copy of the game.
    enum class Access { ReadWrite, ReadOnly, Fresh };

    // A store kept in memory only (tests, and runs without a save directory).
    SaveStore();
    // Opens or creates the store file; `report` hears of everything that keeps
    // it from being saved to. A file whose contents are not a store of the
    // game's, or a link that leads nowhere, loops or leaves the file's folder,
    // is renamed to a backup beside it and the store starts empty. A file
    // that can be read but not written keeps its values and saves nothing
    // this session. A new file appears whole, never half made.
    // Writing, the store holds its folder while it is open: a second store on
    // that folder, in this process or another, touches nothing there, keeps
    // its values in memory and says so once (FolderInUse()). ReadOnly needs
    // no hold and works beside a writer.
    SaveStore(const std::filesystem::path& file, Reporter report, Access access = Access::ReadWrite);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // A missing key, or one stored with another kind, reads as 0, 0.0 or "".
    int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    void SetInt(std::string_view key, int32_t value);
    // NaN saves as 0: the file cannot hold it.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasPendingWrites() const { return !pending_.empty(); }
    // How many commits have reached the file, so a copy kept elsewhere (the
    // browser's storage) can follow it.
    uint64_t Commits() const { return commits_; }
    // Writes every pending change in one transaction. A failed commit keeps the
    // changes pending, reports once, and is retried at the next commit.
    void Commit();

    // Every stored key, sorted by name.
    std::vector<Entry> Entries() const;
    const std::filesystem::path& File() const { return file_; }
    // False when writes stay in memory: no file, or one that cannot be written.
    bool SavesToFile() const { return db_ != nullptr; }
    // True when another copy of the game held the folder when this store was
    // opened: the command line then tells the player and stops.
    bool FolderInUse() const { return folderInUse_; }
    // How many messages the store has given: a run can tell what it said
    // about the save folder from faults of the game's data.
    size_t ReportCount() const { return reportCount_; }

private:
    // False, having said so, when another store holds the folder.
    bool HoldFolder();
    void Set(std::string_view key, Value value);
    // These throw on failure; the constructor decides whether the file is
    // moved aside or the store falls back to memory, Commit() whether to report.
    void CreateFile() const;
    void OpenForWriting();
    void OpenForReading();
    void OpenDatabase(const std::string& name, int flags);
    // True when `file`, open as db_, holds the store table (a valid file may
    // hold nothing).
    bool CheckFile(const std::filesystem::path& file);
    void LoadAll();
    void ReadWithoutWriting(const std::string& whyNotWritable);
    void WritePending();
    // Binds and runs the prepared upsert; throws on failure.
    void Upsert(std::string_view key, const Value& value);
    // Writes the checksum of every row as the store closes (StoreChecksum.h).
    void Seal();
    bool MoveAside(const std::string& why);
    // Without a checkpoint the files stay byte for byte as they were found.
    void CloseDatabase(bool checkpoint);
    void Report(const std::string& message) const;

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
    std::unordered_set<std::string, Hash, std::equal_to<>> pending_;
    std::filesystem::path file_;
    Reporter report_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::unique_ptr<FolderLock> folderLock_;
    bool folderInUse_ = false;
    mutable size_t reportCount_ = 0;
    bool sealed_ = false;  // the file as loaded carries a seal
    bool commitFailureReported_ = false;
    bool unsavableKeyReported_ = false;
    uint64_t commits_ = 0;
};

}  // namespace furrow
