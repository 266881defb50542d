#include "platform/core/SaveStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace furrow {

namespace {

// Thrown while opening or writing. `unreadable` means the file's contents are
// bad (move it aside); otherwise the trouble is around the file (locked, no
// permission, disk full) and the file is left exactly as it is.
struct StoreError : std::runtime_error {
    StoreError(bool contentsBad, const std::string& message)
        : std::runtime_error(message), unreadable(contentsBad) {}
    bool unreadable;
};

bool IsContentError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

[[noreturn]] void Fail(sqlite3* db, int rc) {
    throw StoreError(IsContentError(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

void Exec(sqlite3* db, const char* sql) {
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) Fail(db, rc);
}

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); rc != SQLITE_OK) Fail(db, rc);
    return Statement(statement);
}

// Steps once: true for a row, false when done.
bool Step(sqlite3* db, sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db, rc);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

bool SameValue(const SaveStore::Value& a, const SaveStore::Value& b) {
    // Compare floats by bits so writing -0 over 0 still reaches the file.
    if (const auto* fa = std::get_if<float>(&a)) {
        const auto* fb = std::get_if<float>(&b);
        return fb && std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(*fb);
    }
    return a == b;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// "<file>.unreadable-YYYYMMDD-HHMMSS", with a counter when an earlier backup
// from the same second is already there.
std::filesystem::path BackupName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base = WithSuffix(file, std::string(".unreadable-") + stamp);
    std::filesystem::path candidate = base;
    for (int counter = 2;; ++counter) {
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) && !std::filesystem::exists(WithSuffix(candidate, "-wal"), ec) &&
            !std::filesystem::exists(WithSuffix(candidate, "-shm"), ec))
            return candidate;
        candidate = WithSuffix(base, "-" + std::to_string(counter));
    }
}

constexpr const char* kUpsert =
    "INSERT INTO store(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

}  // namespace

SaveStore::SaveStore() = default;

SaveStore::SaveStore(const std::filesystem::path& file, Reporter report) : file_(file), report_(std::move(report)) {
    try {
        OpenFile();
        return;
    } catch (const StoreError& error) {
        CloseDatabase(false);
        values_.clear();
        if (!error.unreadable) {
            Report("Save file '" + file_.string() + "' could not be opened (" + error.what() +
                   "); nothing will be saved this session.");
            return;
        }
        if (!MoveAside(error.what())) return;
    }
    try {
        OpenFile();
    } catch (const StoreError& error) {
        CloseDatabase(false);
        values_.clear();
        Report("A new save file could not be created at '" + file_.string() + "' (" + error.what() +
               "); nothing will be saved this session.");
    }
}

SaveStore::~SaveStore() {
    Commit();
    CloseDatabase(true);
}

void SaveStore::OpenFile() {
    std::error_code ec;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) throw StoreError(false, "cannot create folder '" + file_.parent_path().string() + "': " + ec.message());
    }
    if (const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK)
        Fail(db_, rc);
    // Another copy of the game holding the file should cost a frame a short
    // stall at most; the commit then fails and is retried next frame.
    sqlite3_busy_timeout(db_, 100);

    // Everything is checked and loaded before the first write, so a damaged
    // file is moved aside exactly as it was found.
    {
        const Statement check = Prepare(db_, "PRAGMA quick_check");
        std::string problems;
        while (Step(db_, check.get())) {
            const std::string line = ColumnText(check.get(), 0);
            if (line == "ok") continue;
            if (!problems.empty()) problems += "; ";
            problems += line;
        }
        if (!problems.empty()) throw StoreError(true, "integrity check failed: " + problems);
    }

    size_t columns = 0;
    {
        struct Column {
            const char* name;
            const char* type;
            int primaryKey;
        };
        static constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"value", "", 0}};
        const Statement info = Prepare(db_, "PRAGMA table_info(store)");
        while (Step(db_, info.get())) {
            const bool matches = columns < std::size(kExpected) &&
                                 ColumnText(info.get(), 1) == kExpected[columns].name &&
                                 sqlite3_stricmp(ColumnText(info.get(), 2).c_str(), kExpected[columns].type) == 0 &&
                                 sqlite3_column_int(info.get(), 5) == kExpected[columns].primaryKey;
            if (!matches) throw StoreError(true, "the store table has unexpected columns");
            ++columns;
        }
        if (columns != 0 && columns != std::size(kExpected))
            throw StoreError(true, "the store table has unexpected columns");
    }
    // No columns: a new file, or one that never held the table.
    if (columns != 0) LoadAll();

    // WAL with synchronous=NORMAL: after the game is killed every commit is
    // whole or absent; a power cut can lose the last few frames but still
    // leaves a consistent file.
    Exec(db_, "PRAGMA journal_mode=WAL");
    Exec(db_, "PRAGMA synchronous=NORMAL");
    Exec(db_,
         "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL) "
         "WITHOUT ROWID");
    if (const int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        rc != SQLITE_OK)
        Fail(db_, rc);
}

void SaveStore::LoadAll() {
    const Statement select = Prepare(db_, "SELECT key, kind, value FROM store");
    while (Step(db_, select.get())) {
        std::string key = ColumnText(select.get(), 0);
        const int kind = sqlite3_column_int(select.get(), 1);
        const int type = sqlite3_column_type(select.get(), 2);
        Value value;
        if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(select.get(), 2);
            if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
                throw StoreError(true, "key '" + key + "' holds an integer out of range");
            value = static_cast<int32_t>(number);
        } else if (kind == static_cast<int>(Kind::Float) && type == SQLITE_FLOAT) {
            value = static_cast<float>(sqlite3_column_double(select.get(), 2));
        } else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) {
            value = ColumnText(select.get(), 2);
        } else {
            throw StoreError(true, "key '" + key + "' holds a value that does not match its kind");
        }
        values_.emplace(std::move(key), std::move(value));
    }
}

bool SaveStore::MoveAside(const std::string& why) {
    const std::filesystem::path backup = BackupName(file_);
    // Opening a file in WAL mode creates an empty -wal and its -shm index;
    // those hold nothing of the player's and are dropped, not backed up.
    std::error_code ec;
    if (std::filesystem::file_size(WithSuffix(file_, "-wal"), ec) == 0 && !ec) {
        std::filesystem::remove(WithSuffix(file_, "-wal"), ec);
        std::filesystem::remove(WithSuffix(file_, "-shm"), ec);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(file_, suffix);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(backup, suffix), ec);
        if (ec) {
            Report("Save file '" + file_.string() + "' could not be read (" + why + ") and could not be moved to '" +
                   WithSuffix(backup, suffix).string() + "' (" + ec.message() +
                   "); nothing will be saved this session.");
            return false;
        }
    }
    Report("Save file '" + file_.string() + "' could not be read (" + why + "). It was moved to '" + backup.string() +
           "' and a new, empty save was started.");
    return true;
}

void SaveStore::CloseDatabase(bool checkpoint) {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (!db_) return;
    // Skipping the checkpoint also keeps SQLite from deleting the -wal file.
    if (!checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

int32_t SaveStore::GetInt(std::string_view key) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<int32_t>(&it->second);
    return value ? *value : 0;
}

float SaveStore::GetFloat(std::string_view key) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : 0.0f;
}

std::string SaveStore::GetString(std::string_view key) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

void SaveStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }

void SaveStore::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL, which the table refuses; that would block
    // every later commit.
    Set(key, std::isnan(value) ? 0.0f : value);
}

void SaveStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void SaveStore::Set(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    if (!pending_.contains(key)) pending_.emplace(key);
}

void SaveStore::Commit() {
    if (pending_.empty()) return;
    if (!db_) {
        pending_.clear();
        return;
    }
    try {
        WritePending();
    } catch (const StoreError& error) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!commitFailureReported_)
            Report("Saving to '" + file_.string() + "' failed (" + error.what() + "); retrying next frame.");
        commitFailureReported_ = true;
        return;
    }
    pending_.clear();
    commitFailureReported_ = false;
}

void SaveStore::WritePending() {
    Exec(db_, "BEGIN IMMEDIATE");
    for (const std::string& key : pending_) {
        const Value& value = values_.find(key)->second;
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
        if (const auto* number = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(upsert_, 3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            sqlite3_bind_double(upsert_, 3, *real);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        if (rc != SQLITE_DONE) Fail(db_, rc);
    }
    Exec(db_, "COMMIT");
}

void SaveStore::Report(const std::string& message) const {
    if (report_) report_(message);
}

std::vector<SaveStore::Entry> SaveStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    std::ranges::sort(entries, {}, &Entry::key);
    return entries;
}

}  // namespace furrow
