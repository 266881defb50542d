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

    // A store kept in memory only (tests, and runs without a save directory).
    SaveStore();
    // Opens or creates the store file. A file that cannot be opened or read is
    // renamed to a backup beside it, `report` is told where it went, and the
    // store starts empty.
    SaveStore(const std::filesystem::path& file, Reporter report);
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
    // Writes every pending change in one transaction. A failed commit keeps the
    // changes pending, reports once, and is retried at the next commit.
    void Commit();

    // Every stored key, sorted by name.
    std::vector<Entry> Entries() const;
    const std::filesystem::path& File() const { return file_; }

private:
    void Set(std::string_view key, Value value);
    // These throw on failure; the constructor decides whether the file is
    // moved aside or the store falls back to memory, Commit() whether to report.
    void OpenFile();
    void LoadAll();
    void WritePending();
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
    bool commitFailureReported_ = false;
};

}  // namespace furrow
