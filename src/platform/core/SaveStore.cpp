#include "platform/core/SaveStore.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/core/SaveFolder.h"
#include "platform/core/StoreChecksum.h"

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
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A failed write says nothing of why; a file-size limit is one reason
    // the player can do something about.
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    rlimit limit{};
    if ((code == SQLITE_IOERR_WRITE || code == SQLITE_FULL) && getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
        limit.rlim_cur != RLIM_INFINITY)
        message += "; files may not grow past " + std::to_string(limit.rlim_cur) + " bytes here (ulimit -f)";
    throw StoreError(IsContentError(rc), message);
}

// Names and keys read from a damaged or foreign file go into messages: show
// them short and without control characters.
std::string Printable(std::string_view text) {
    constexpr size_t kShown = 40;
    std::string shown;
    for (const char c : text.substr(0, kShown)) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (text.size() > kShown) shown += "...";
    return "'" + shown + "'";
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

// The one table a store holds, as SQLite keeps its definition.
constexpr const char* kCreateTable =
    "CREATE TABLE store(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";

// A store file may come from anywhere: SQLite's own safeguards for files it
// cannot trust, on top of refusing any schema but the game's.
void Harden(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// A file: URI naming `file`, for the open flags only a URI can give.
std::string FileUri(const std::filesystem::path& file, const char* parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c)) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri + "?" + parameters;
}

// A FIFO or a device where the store should be would block or never end.
void RequireRegularFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw StoreError(false, "it is not a regular file");
}

// A link that leads nowhere or loops would be replaced by a new store, and
// one out of the folder written through; either is the player's to sort out,
// and the link is moved aside like a damaged file, its target untouched.
void RefuseLinks(const std::filesystem::path& file) {
    if (const std::string why = LinkFault(file); !why.empty()) throw StoreError(true, "it is " + why);
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path journal = WithSuffix(file, suffix);
        if (const std::string why = LinkFault(journal); !why.empty())
            throw StoreError(true, "its journal '" + journal.string() + "' is " + why);
    }
}

constexpr const char* kUpsert =
    "INSERT INTO store(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

}  // namespace

SaveStore::SaveStore() = default;

SaveStore::SaveStore(const std::filesystem::path& file, Reporter report, Access access)
    : file_(file), report_(std::move(report)) {
    if (access == Access::ReadOnly) {
        if (!Occupied(file_)) return;
        try {
            OpenForReading();
        } catch (const StoreError& error) {
            values_.clear();
            Report("Save file '" + file_.string() + "' could not be read (" + error.what() + "); it was left as it is.");
        }
        CloseDatabase(false);
        return;
    }
    if (!HoldFolder()) return;
    if (access == Access::Fresh) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(WithSuffix(file_, suffix), ec);
    }
    try {
        OpenForWriting();
        return;
    } catch (const StoreError& error) {
        CloseDatabase(false);
        values_.clear();
        if (!error.unreadable) {
            ReadWithoutWriting(error.what());
            return;
        }
        if (!MoveAside(error.what())) return;
    }
    try {
        OpenForWriting();
    } catch (const StoreError& error) {
        CloseDatabase(false);
        values_.clear();
        Report("A new save file could not be created at '" + file_.string() + "' (" + error.what() +
               "); nothing will be saved this session.");
    }
}

SaveStore::~SaveStore() {
    Commit();
    Seal();
    CloseDatabase(true);
}

bool SaveStore::HoldFolder() {
    // Made first, so there is a folder to lock; one that cannot be made is
    // reported with the file that cannot be.
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    folderLock_ = std::make_unique<FolderLock>(folder);
    if (folderLock_->GetState() != FolderLock::State::InUse) return true;
    folderInUse_ = true;
    Report("Save folder '" + folder.string() +
           "' is in use by another copy of the game; this one neither loads nor saves progress there.");
    return false;
}

void SaveStore::CreateFile() const {
    std::error_code ec;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) throw StoreError(false, "cannot create folder '" + file_.parent_path().string() + "': " + ec.message());
    }
    // Made under another name and renamed into place, so a run killed while
    // creating it never leaves an empty or half-made store behind. The name
    // is this run's own: two copies started together never share a draft.
    RemoveStaleDrafts(file_, folderLock_ && folderLock_->GetState() == FolderLock::State::Held);
    const std::filesystem::path draft = DraftName(file_);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(draft.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    struct Closer {
        sqlite3* db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};
    if (rc != SQLITE_OK) Fail(db, rc);
    Exec(db, (std::string(kCreateTable) + "; PRAGMA journal_mode=WAL").c_str());
    if (const int closed = sqlite3_close(db); closed != SQLITE_OK) Fail(nullptr, closed);
    closer.db = nullptr;
    // Closing folds the table into the file; a journal left over means it did not.
    if (std::filesystem::exists(WithSuffix(draft, "-wal"), ec))
        throw StoreError(false, "the new file '" + draft.string() + "' could not be completed");
    std::filesystem::rename(draft, file_, ec);
    if (ec) throw StoreError(false, "cannot put the new file in place: " + ec.message());
}

void SaveStore::OpenForWriting() {
    RefuseLinks(file_);
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) CreateFile();
    RequireRegularFile(file_);
    OpenDatabase(file_.string(), SQLITE_OPEN_READWRITE);
    // Another copy of the game holding the file should cost a frame a short
    // stall at most; the commit then fails and is retried next frame.
    sqlite3_busy_timeout(db_, 100);

    // Everything is checked and loaded before the first write, so a damaged
    // file is moved aside exactly as it was found.
    const bool hasTable = CheckFile(file_);
    if (hasTable) LoadAll();
    // SQLite opens a file it may not write for reading only, without a word.
    if (sqlite3_db_readonly(db_, "main") == 1) throw StoreError(false, "the file cannot be written");

    // WAL with synchronous=NORMAL: after the game is killed every commit is
    // whole or absent; a power cut can lose the last few frames but still
    // leaves a consistent file.
    Exec(db_, "PRAGMA journal_mode=WAL");
    Exec(db_, "PRAGMA synchronous=NORMAL");
    // A valid file without the table: an older build was stopped before making it.
    if (!hasTable) Exec(db_, kCreateTable);
    if (const int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        rc != SQLITE_OK)
        Fail(db_, rc);
    // From the first commit on, the file differs from its seal until it is
    // sealed again on closing; a run killed before then leaves none.
    if (sealed_) {
        const Statement unseal = Prepare(db_, "DELETE FROM store WHERE key = ?1");
        sqlite3_bind_text(unseal.get(), 1, kSealKey.data(), static_cast<int>(kSealKey.size()), SQLITE_STATIC);
        Step(db_, unseal.get());
        sealed_ = false;
    }
}

void SaveStore::OpenForReading() {
    // Without a journal beside it the file is the whole store, and reading it
    // as unchanging creates nothing. A journal holds commits too, and SQLite
    // would update its index beside it even when only reading: read a copy.
    RefuseLinks(file_);
    RequireRegularFile(file_);
    std::error_code ec;
    const std::filesystem::path journal = WithSuffix(file_, "-wal");
    const auto journalSize = std::filesystem::file_size(journal, ec);
    if (ec || journalSize == 0) {
        OpenDatabase(FileUri(file_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (CheckFile(file_)) LoadAll();
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "furrow-store-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) throw StoreError(false, "no room for a copy to read");
    const std::filesystem::path folder = pattern;
    struct Remover {
        std::filesystem::path folder;
        ~Remover() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } remover{folder};
    const std::filesystem::path copy = folder / "store.db";
    std::filesystem::copy_file(file_, copy, ec);
    if (!ec) std::filesystem::copy_file(journal, WithSuffix(copy, "-wal"), ec);
    if (ec) throw StoreError(false, "cannot copy it to read: " + ec.message());
    try {
        OpenDatabase(copy.string(), SQLITE_OPEN_READWRITE);
        if (CheckFile(copy)) LoadAll();
    } catch (...) {
        CloseDatabase(false);
        throw;
    }
    CloseDatabase(false);
}

void SaveStore::OpenDatabase(const std::string& name, int flags) {
    if (const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) Fail(db_, rc);
    Harden(db_);
}

bool SaveStore::CheckFile(const std::filesystem::path& file) {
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
    // SQLite reads a file cut short as if the missing bytes were zeros, and
    // its quick check does not notice.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw StoreError(false, ec.message());
    if (size == 0) throw StoreError(true, "the file is empty");
    {
        const Statement pageSize = Prepare(db_, "PRAGMA page_size");
        const auto page = Step(db_, pageSize.get()) ? sqlite3_column_int64(pageSize.get(), 0) : 0;
        if (page <= 0 || size % static_cast<uintmax_t>(page) != 0)
            throw StoreError(true, "the file is cut short: " + std::to_string(size) +
                                       " bytes is not a whole number of pages");
    }

    bool hasTable = false;
    std::vector<std::string> foreign;
    const Statement schema = Prepare(db_, "SELECT type, name, sql FROM sqlite_schema");
    while (Step(db_, schema.get())) {
        const std::string type = ColumnText(schema.get(), 0);
        const std::string name = ColumnText(schema.get(), 1);
        if (type != "table" || name != "store") {
            foreign.push_back(Printable(type) + " " + Printable(name));
        } else if (ColumnText(schema.get(), 2) == kCreateTable) {
            hasTable = true;
        } else {
            throw StoreError(true, "its store table is not the game's");
        }
    }
    if (!foreign.empty()) {
        std::string listed;
        for (size_t i = 0; i < std::min<size_t>(foreign.size(), 3); ++i) listed += (i ? ", " : "") + foreign[i];
        if (foreign.size() > 3) listed += " and " + std::to_string(foreign.size() - 3) + " more";
        throw StoreError(true, "it holds what the game never writes: " + listed);
    }
    return hasTable;
}

void SaveStore::LoadAll() {
    std::optional<Value> seal;
    StoreChecksum checksum;
    const Statement select = Prepare(db_, "SELECT key, kind, value FROM store");
    while (Step(db_, select.get())) {
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT || sqlite3_column_type(select.get(), 1) != SQLITE_INTEGER)
            throw StoreError(true, "a row has a key or kind that is not the game's");
        std::string key = ColumnText(select.get(), 0);
        if (key.find('\0') != std::string::npos) throw StoreError(true, "key " + Printable(key) + " holds a NUL byte");
        const int kind = sqlite3_column_int(select.get(), 1);
        const int type = sqlite3_column_type(select.get(), 2);
        Value value;
        if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(select.get(), 2);
            if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
                throw StoreError(true, "key " + Printable(key) + " holds an integer out of range");
            value = static_cast<int32_t>(number);
        } else if (kind == static_cast<int>(Kind::Float) && type == SQLITE_FLOAT) {
            value = static_cast<float>(sqlite3_column_double(select.get(), 2));
        } else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) {
            value = ColumnText(select.get(), 2);
        } else {
            throw StoreError(true, "key " + Printable(key) + " holds a value that does not match its kind");
        }
        if (key == kSealKey) {
            seal = std::move(value);
            continue;
        }
        checksum.Add(key, value);
        values_.emplace(std::move(key), std::move(value));
    }
    if (seal && *seal != Value(checksum.Text()))
        throw StoreError(true, "a stored value differs from what the game last wrote: its checksum does not match");
    sealed_ = seal.has_value();
}

void SaveStore::ReadWithoutWriting(const std::string& whyNotWritable) {
    // The medium refuses writes (read-only, no permission): the player's
    // progress still loads, and stays as it is on the medium.
    std::error_code ec;
    std::string outcome = "nothing will be saved this session";
    if (std::filesystem::exists(file_, ec)) {
        try {
            OpenForReading();
            outcome = "the saved progress was loaded, but nothing will be saved this session";
        } catch (const StoreError& error) {
            values_.clear();
            outcome = "it could not be read either (" + std::string(error.what()) +
                      "); it was left as it is and nothing will be saved this session";
        }
        CloseDatabase(false);
    }
    Report("Save file '" + file_.string() + "' could not be opened for writing (" + whyNotWritable + "); " + outcome +
           ".");
}

bool SaveStore::MoveAside(const std::string& why) {
    const std::filesystem::path backup = BackupName(file_);
    // Opening a file in WAL mode creates an empty -wal and its -shm index;
    // those hold nothing of the player's and are dropped, not backed up.
    std::error_code ec;
    const std::filesystem::path wal = WithSuffix(file_, "-wal");
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(wal, ec)) &&
        std::filesystem::file_size(wal, ec) == 0 && !ec) {
        std::filesystem::remove(wal, ec);
        std::filesystem::remove(WithSuffix(file_, "-shm"), ec);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(file_, suffix);
        if (!Occupied(from)) continue;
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
    // The file could hold it, but the next start would take it for damage.
    if (key.find('\0') != std::string_view::npos) {
        if (!unsavableKeyReported_)
            Report("Key " + Printable(key) + " holds a NUL byte; it is kept for this session only.");
        unsavableKeyReported_ = true;
        return;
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
    ++commits_;
}

void SaveStore::WritePending() {
    Exec(db_, "BEGIN IMMEDIATE");
    for (const std::string& key : pending_) Upsert(key, values_.find(key)->second);
    Exec(db_, "COMMIT");
}

void SaveStore::Upsert(std::string_view key, const Value& value) {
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

void SaveStore::Seal() {
    // Changes that could not be written leave the file unsealed: the next
    // start takes it as it is.
    if (!db_ || !pending_.empty()) return;
    StoreChecksum checksum;
    for (const auto& [key, value] : values_) {
        if (key.find('\0') == std::string::npos && key != kSealKey) checksum.Add(key, value);
    }
    try {
        Exec(db_, "BEGIN IMMEDIATE");
        Upsert(kSealKey, checksum.Text());
        Exec(db_, "COMMIT");
    } catch (const StoreError&) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SaveStore::Report(const std::string& message) const {
    ++reportCount_;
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
