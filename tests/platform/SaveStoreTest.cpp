/*
 * Drives a SaveStore through writing, committing, closing and reopening on a real SQLite file, and
 * through what can go wrong on the way: killed writers, damaged or locked files, read-only folders
 * and unusual keys. Trouble is made from outside the store, with raw bytes, a second SQLite
 * connection or a forked child, and the outcome is judged by the values read, the files left in
 * the folder and the messages gathered in reports_. Inner scopes matter throughout, because a
 * store has to be closed before its file is damaged or opened for writing again.
 */
#include "../FileBytes.h"
#include "platform/core/SaveStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>

namespace furrow {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;

// The parent folder must exist. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before the caller goes on.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A variant holds one alternative at a time, so exactly one of the three setters runs. This lets
// the case tables list values of different kinds together.
void Write(SaveStore& store, const std::string& key, const SaveStore::Value& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) store.SetInt(key, *number);
    if (const auto* real = std::get_if<float>(&value)) store.SetFloat(key, *real);
    if (const auto* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

// Runs SQL on a second connection to the same file, as another process would.
void Exec(sqlite3* db, const char* sql) {
    // A failed ASSERT returns from this function only. The calling test goes on, marked as failed.
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
}

// Gives -1 when there is no row, which no count can be. The check is an EXPECT because ASSERT
// cannot be used in a function that returns a value.
int QueryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    const int result = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return result;
}

// reports_ gathers the messages of every store opened with Collect(), so tests that loop over
// cases on these stores clear it before each case.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "furrow-savestore-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // One level deeper than exists, so opening has to create the folder.
        file_ = dir_ / "saves" / "store.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    SaveStore::Reporter Collect() {
        return [this](const std::string& message) { reports_.push_back(message); };
    }

    // Lists the main files of stores that were moved aside. Their "-wal" and "-shm" companions are
    // skipped so that one moved store counts once. The order is whatever the directory gives, so
    // callers sort when it matters.
    std::vector<fs::path> Backups() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("store.db.unreadable-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir_;
    fs::path file_;
    std::vector<std::string> reports_;
};

// The three expected results cover each getter. Reading a key as a kind other than the one last
// written gives 0, 0.0f or an empty string, as does a key that was never written.
struct RoundTripCase {
    std::string key;
    std::vector<SaveStore::Value> writes;  // in order; none means never written
    int32_t asInt;
    float asFloat;
    std::string asString;
};

const std::vector<RoundTripCase>& RoundTripCases() {
    using Limits = std::numeric_limits<int32_t>;
    // A quiet NaN is expected to read back as 0.0f, while infinity and negative zero keep their
    // bits. The text with an inner NUL is built with its length of 3, since a plain literal would
    // end after "a".
    static const std::vector<RoundTripCase> cases = {
        {"score", {int32_t{42}}, 42, 0.0f, ""},
        {"debt", {int32_t{-17}}, -17, 0.0f, ""},
        {"int-min", {Limits::min()}, Limits::min(), 0.0f, ""},
        {"int-max", {Limits::max()}, Limits::max(), 0.0f, ""},
        {"fuel", {0.51f}, 0, 0.51f, ""},
        {"tiny", {1e-30f}, 0, 1e-30f, ""},
        {"denormal", {std::numeric_limits<float>::denorm_min()}, 0, std::numeric_limits<float>::denorm_min(), ""},
        {"negative-zero", {-0.0f}, 0, -0.0f, ""},
        {"infinite", {std::numeric_limits<float>::infinity()}, 0, std::numeric_limits<float>::infinity(), ""},
        {"not-a-number", {std::numeric_limits<float>::quiet_NaN()}, 0, 0.0f, ""},
        {"farm", {std::string("Lindenhof")}, 0, 0.0f, "Lindenhof"},
        {"empty", {std::string()}, 0, 0.0f, ""},
        {"unicode", {std::string("Grüße aus dem Feld 🚜 麦田")}, 0, 0.0f, "Grüße aus dem Feld 🚜 麦田"},
        {"inner-nul", {std::string("a\0b", 3)}, 0, 0.0f, std::string("a\0b", 3)},
        {"it's; DROP TABLE store; --", {std::string("x'); DELETE FROM store; --")}, 0, 0.0f,
         "x'); DELETE FROM store; --"},
        {"\"quoted\" key", {int32_t{7}}, 7, 0.0f, ""},
        {"feld/äcker", {1.5f}, 0, 1.5f, ""},
        {"", {int32_t{5}}, 5, 0.0f, ""},
        {"overwritten", {int32_t{1}, int32_t{2}}, 2, 0.0f, ""},
        {"int-then-string", {int32_t{3}, std::string("three")}, 0, 0.0f, "three"},
        {"string-then-float", {std::string("a"), 2.5f}, 0, 2.5f, ""},
        {"float-then-int", {2.5f, int32_t{-1}}, -1, 0.0f, ""},
        {"never-written", {}, 0, 0.0f, ""},
    };
    // The vector is static, so every call returns the same object and an iterator found through
    // one call stays good after the next.
    return cases;
}

// Checks each case through all three getters, then checks that Entries() lists the written keys,
// no more and no fewer, in sorted order.
void ExpectRoundTrip(const SaveStore& store, const std::string& phase) {
    std::vector<std::string> expectedKeys;
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(phase + ", key '" + c.key + "'");
        EXPECT_EQ(store.GetInt(c.key), c.asInt);
        // Compared as bits because -0.0f == 0.0f is true as numbers, and a lost sign would go
        // unseen.
        EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(c.key)), std::bit_cast<uint32_t>(c.asFloat));
        EXPECT_EQ(store.GetString(c.key), c.asString);
        // A key that was only read must not turn up among the entries.
        if (!c.writes.empty()) expectedKeys.push_back(c.key);
    }
    std::ranges::sort(expectedKeys);
    const std::vector<SaveStore::Entry> entries = store.Entries();
    ASSERT_EQ(entries.size(), expectedKeys.size()) << phase;
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expectedKeys[i]) << phase;
        const auto c = std::ranges::find(RoundTripCases(), entries[i].key, &RoundTripCase::key);
        // The kinds are numbered like the variant's alternatives, so the index of the last value
        // written is the kind expected. For "int-then-string" that is the string's index.
        EXPECT_EQ(static_cast<size_t>(entries[i].GetKind()), c->writes.back().index()) << phase;
    }
}

// Leaves the writes pending, so the caller can check the store before and after its own commit.
void WriteRoundTripCases(SaveStore& store) {
    for (const RoundTripCase& c : RoundTripCases())
        for (const SaveStore::Value& value : c.writes) Write(store, c.key, value);
}

// Opens the same file three times. The first store answers before and after a commit, the second
// reads the file, and the third sees what the second changed.
TEST_F(SaveStoreTest, ValuesReadBackBeforeCommitAndAfterReopening) {
    {
        SaveStore store(file_, Collect());
        WriteRoundTripCases(store);
        EXPECT_TRUE(store.HasPendingWrites());
        ExpectRoundTrip(store, "same frame");
        store.Commit();
        EXPECT_FALSE(store.HasPendingWrites());
        ExpectRoundTrip(store, "after commit");
    }
    {
        SaveStore store(file_, Collect());
        ExpectRoundTrip(store, "reopened");
        // A later write replaces the value and its kind in the file too.
        store.SetString("score", "replaced");
    }
    SaveStore store(file_, Collect());
    EXPECT_EQ(store.GetInt("score"), 0);
    EXPECT_EQ(store.GetString("score"), "replaced");
    EXPECT_EQ(store.File(), file_);
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(SaveStoreTest, MemoryOnlyStoreKeepsValuesWithoutAFile) {
    // Without a path the store has no file, yet Commit still clears what is pending, so callers
    // need not treat it differently.
    SaveStore store;
    WriteRoundTripCases(store);
    ExpectRoundTrip(store, "memory, same frame");
    store.Commit();
    EXPECT_FALSE(store.HasPendingWrites());
    ExpectRoundTrip(store, "memory, after commit");
    EXPECT_TRUE(store.File().empty());
}

TEST_F(SaveStoreTest, OnlyChangedValuesArePending) {
    SaveStore store(file_, Collect());
    store.SetInt("coins", 10);
    store.SetFloat("speed", 0.0f);
    store.Commit();

    // Writing the values already held must leave nothing to save, so a game that sets the same
    // values each frame causes no writes.
    store.SetInt("coins", 10);
    store.SetFloat("speed", 0.0f);
    EXPECT_FALSE(store.HasPendingWrites());

    // Equal as numbers but not as bits: must still be saved.
    store.SetFloat("speed", -0.0f);
    EXPECT_TRUE(store.HasPendingWrites());
    store.Commit();
    // Same number, other kind.
    store.SetFloat("coins", 10.0f);
    EXPECT_TRUE(store.HasPendingWrites());
}

// Each frame the writer commits "frame" = N together with a key for frame N,
// so a store that lost or half-kept a frame shows up as a gap or a mismatch.
std::string FrameKey(int32_t frame) { return "field/" + std::to_string(frame); }
// The text can be worked out again from the frame number, so the reader can check each row without
// a record of what the writer did.
std::string FrameValue(int32_t frame) { return "ploughed in frame " + std::to_string(frame) + std::string(40, '.'); }

// Runs in the child until it is killed or its pipe fails. The frame number is sent only after
// Commit returns, so a number that arrived stands for a finished commit, while the file may be
// ahead of the last number sent.
[[noreturn]] void WriteFramesForever(const fs::path& file, int progress) {
    SaveStore store(file, {});
    for (int32_t frame = 0;; ++frame) {
        store.SetInt("frame", frame);
        store.SetString(FrameKey(frame), FrameValue(frame));
        store.Commit();
        if (write(progress, &frame, sizeof frame) != sizeof frame) _exit(1);
    }
}

// Reads whatever frame numbers have arrived, waiting at most `waitMs`.
// Returns false at end of stream.
bool DrainProgress(int fd, int waitMs, int32_t& lastCommitted) {
    pollfd ready{fd, POLLIN, 0};
    // A timeout counts as "still running" and returns true. Only the read below can find the end
    // of the stream.
    if (poll(&ready, 1, waitMs) <= 0) return true;
    int32_t frames[1024];
    // Writes of four bytes to a pipe arrive whole and the buffer is a multiple of four, so no
    // number is cut in two.
    const ssize_t bytes = read(fd, frames, sizeof frames);
    if (bytes <= 0) return false;
    EXPECT_EQ(bytes % static_cast<ssize_t>(sizeof(int32_t)), 0);
    // Only the newest number matters. Reading 12 bytes gives three numbers, and frames[2] is kept.
    lastCommitted = frames[bytes / sizeof(int32_t) - 1];
    return true;
}

// After a kill at a random moment the store must open without a message, hold at least the frames
// announced, and hold each of them complete.
TEST_F(SaveStoreTest, KilledWriterLeavesEveryCommittedFrameWhole) {
    // The fixed seed gives the same delays in every run, though where the kill lands still depends
    // on the machine.
    std::mt19937 random(20240611);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(file_.parent_path());
        reports_.clear();

        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(progress[0]);
            WriteFramesForever(file_, progress[1]);
        }
        // The parent's write end must be closed, or the pipe would stay open after the child's
        // death and the draining below would not end.
        close(progress[1]);

        // Wait for the first commit, then let the writer run for a random while
        // so the kill lands anywhere in a frame, a commit or a checkpoint.
        int32_t lastCommitted = -1;
        while (lastCommitted < 0) ASSERT_TRUE(DrainProgress(progress[0], -1, lastCommitted));
        using Clock = std::chrono::steady_clock;
        const auto killAt = Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution(20, 200)(random));
        while (Clock::now() < killAt) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now());
            // The cast rounds down, so with 0.4 ms left the wait would be 0 and the loop would
            // spin. Adding 1 makes it wait. The pipe is drained meanwhile because a full one would
            // block the writer.
            DrainProgress(progress[0], static_cast<int>(left.count()) + 1, lastCommitted);
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer exited on its own";
        // Numbers sent before the kill are still in the pipe. They are read until the end of the
        // stream, so that lastCommitted is the highest promise made.
        while (DrainProgress(progress[0], -1, lastCommitted)) {
        }
        close(progress[0]);

        SaveStore store(file_, Collect());
        EXPECT_TRUE(reports_.empty()) << reports_.front();
        const int32_t frames = store.GetInt("frame");
        // The child may have been killed after a commit but before it sent the number, so the file
        // may be ahead but not behind.
        EXPECT_GE(frames, lastCommitted);
        // Frames 0 to N give N + 1 keys and "frame" itself is one more. With frames = 9 that is 11
        // entries.
        EXPECT_EQ(store.Entries().size(), static_cast<size_t>(frames) + 2);
        for (int32_t frame = 0; frame <= frames; ++frame)
            ASSERT_EQ(store.GetString(FrameKey(frame)), FrameValue(frame)) << "frame " << frame << " of " << frames;
    }
}

// A store of the game's, then `sql` run on it from outside.
std::function<void(const fs::path&)> AfterWriting(std::string sql) {
    // The text is copied into the returned function, which runs long after the argument is gone.
    return [sql](const fs::path& file) {
        {
            // The store is closed before the second connection opens, so the SQL works on a
            // finished file that nobody holds.
            SaveStore store(file, {});
            store.SetInt("Coins", 700);
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        Exec(db, sql.c_str());
        sqlite3_close(db);
    };
}

// Each case puts a file at the given path that the store must refuse. The folder already exists
// when damage runs.
struct DamagedFileCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
};

std::vector<DamagedFileCase> DamagedFileCases() {
    return {
        {"garbage",
         [](const fs::path& file) {
             // The text is 24 bytes long, so the file has 7200 bytes, well past the size of a
             // database header. The stray "-wal" beside it has to move along with it.
             std::string bytes;
             for (int i = 0; i < 300; ++i) bytes += "this is not a save file\n";
             WriteBytes(file, bytes);
             fs::path wal = file;
             wal += "-wal";
             WriteBytes(wal, "leftover journal");
         }},
        {"truncated",
         [](const fs::path& file) {
             {
                 // Enough rows to fill many pages, so cutting the file in half takes away pages
                 // that the database still refers to.
                 SaveStore store(file, {});
                 for (int32_t i = 0; i < 3000; ++i) store.SetString("plot/" + std::to_string(i), std::string(60, 'w'));
             }
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"foreign table",
         [](const fs::path& file) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             // The table has the expected name but other columns, so the name alone must not be
             // enough to accept a file.
             Exec(db, "CREATE TABLE store(name TEXT, score INTEGER); INSERT INTO store VALUES('a', 1)");
             sqlite3_close(db);
         }},
        {"value of the wrong kind", AfterWriting("INSERT INTO store VALUES('fuel', 0, 'full')")},
        {"empty file", [](const fs::path& file) { WriteBytes(file, ""); }},
        {"one byte", [](const fs::path& file) { WriteBytes(file, "S"); }},
        // SQLite reads the missing byte as a zero: "LevelMode" would come back
        // as "LevelMod" and a NUL, and its quick check passes.
        {"one byte short",
         [](const fs::path& file) {
             {
                 SaveStore store(file, {});
                 store.SetInt("LevelMode", 1);
             }
             fs::resize_file(file, fs::file_size(file) - 1);
         }},
        {"NUL in a key", AfterWriting("INSERT INTO store VALUES(CAST(x'4c6576656c4d6f6400' AS TEXT), 0, 1)")},
        {"key that is not text", AfterWriting("INSERT INTO store VALUES(x'01', 0, 1)")},
        {"kind that is not a number", AfterWriting("INSERT INTO store VALUES('Fuel', 'int', 1)")},
        {"trigger", AfterWriting("CREATE TRIGGER spy AFTER INSERT ON store BEGIN DELETE FROM store; END")},
        {"view", AfterWriting("CREATE VIEW everything AS SELECT * FROM store")},
        {"index", AfterWriting("CREATE INDEX by_value ON store(value)")},
        {"second table", AfterWriting("CREATE TABLE notes(text)")},
        {"store table with a check",
         [](const fs::path& file) {
             // The table has columns named key, kind and value, but its check would refuse a
             // number such as 300. Accepting it would make later commits fail.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             Exec(db,
                  "CREATE TABLE store(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL CHECK(value < 5)) "
                  "WITHOUT ROWID");
             sqlite3_close(db);
         }},
    };
}

// For each damaged file the old bytes must survive under a backup name, one message must name both
// paths, and a new, empty store must work under the old name.
TEST_F(SaveStoreTest, UnreadableFileIsMovedAsideAndANewStoreStarts) {
    for (const DamagedFileCase& c : DamagedFileCases()) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file_.parent_path());
        fs::create_directories(file_.parent_path());
        reports_.clear();
        c.damage(file_);
        fs::path wal = file_;
        wal += "-wal";
        // Taken before the store opens, because opening moves the file away.
        const std::string original = FileBytes(file_);
        // An empty optional means there was no journal, which differs from a journal with no
        // bytes.
        const std::optional<std::string> originalWal =
            fs::exists(wal) ? std::optional(FileBytes(wal)) : std::nullopt;

        {
            SaveStore store(file_, Collect());
            EXPECT_TRUE(store.Entries().empty());
            store.SetInt("after", 1);
            store.Commit();
            EXPECT_FALSE(store.HasPendingWrites());
        }
        ASSERT_EQ(reports_.size(), 1u);
        const std::vector<fs::path> backups = Backups();
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_NE(reports_[0].find(file_.string()), std::string::npos) << reports_[0];
        EXPECT_NE(reports_[0].find(backups[0].string()), std::string::npos) << reports_[0];
        // Compared with EXPECT_TRUE so that a mismatch does not print thousands of raw bytes.
        EXPECT_TRUE(FileBytes(backups[0]) == original) << "backup differs from the damaged file";
        if (originalWal) {
            fs::path backupWal = backups[0];
            backupWal += "-wal";
            EXPECT_TRUE(FileBytes(backupWal) == *originalWal) << "backup -wal differs";
        }

        // The replacement is an ordinary store. If it were refused too, a second message would
        // appear here.
        SaveStore reopened(file_, Collect());
        EXPECT_EQ(reports_.size(), 1u);
        EXPECT_EQ(reopened.GetInt("after"), 1);
        EXPECT_EQ(reopened.Entries().size(), 1u);
    }
}

// The three files are broken in the same place one right after the other, so backup names that
// depended only on the clock's second could collide.
TEST_F(SaveStoreTest, RepeatedDamageNeverOverwritesAnEarlierBackup) {
    fs::create_directories(file_.parent_path());
    for (const char* contents : {"first broken save", "second broken save", "third broken save"}) {
        // Overwrites the new store that the previous round left at this path. Each file differs
        // only after its first 1000 characters, which the check below cuts off again.
        WriteBytes(file_, std::string(1000, '#') + contents);
        SaveStore store(file_, Collect());
    }
    const std::vector<fs::path> backups = Backups();
    ASSERT_EQ(backups.size(), 3u);
    std::vector<std::string> contents;
    for (const fs::path& backup : backups) contents.push_back(FileBytes(backup).substr(1000));
    std::ranges::sort(contents);
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken save", "second broken save", "third broken save"}));
}

TEST_F(SaveStoreTest, StoreThatCannotCreateItsFileKeepsWorkingInMemory) {
    // A plain file where the save folder should be.
    const fs::path blocker = dir_ / "saves";
    WriteBytes(blocker, "in the way");
    // The store's parent is now a plain file, so neither the folder nor the store file can be
    // created.
    file_ = blocker / "store.db";

    SaveStore store(file_, Collect());
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find(file_.string()), std::string::npos) << reports_[0];
    store.SetInt("coins", 12);
    store.Commit();
    // With no file to retry, changes must not stay pending. The values live on in memory and the
    // single message from opening is all that is said.
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_EQ(store.GetInt("coins"), 12);
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_EQ(FileBytes(blocker), "in the way");
}

// block runs on a second connection to make commits fail and unblock takes the obstacle away
// again, so each case covers the failure and the recovery.
struct CommitFailureCase {
    const char* name;
    const char* block;
    const char* unblock;
    const char* expectedInReport;
};

// A failed commit must be all or nothing: no row reaches the file, every change stays pending, and
// a later commit writes them all.
TEST_F(SaveStoreTest, FailedCommitKeepsChangesPendingReportsOnceAndRetries) {
    const CommitFailureCase cases[] = {
        // Another writer holds the file: the transaction cannot even start.
        {"file locked", "BEGIN EXCLUSIVE", "ROLLBACK", "locked"},
        // The file refuses one row halfway through: the rows before it must
        // not reach the file either.
        {"row refused",
         "CREATE TRIGGER refuse BEFORE INSERT ON store WHEN NEW.key = 'poison' BEGIN SELECT RAISE(ABORT, 'refused'); "
         "END",
         "DROP TRIGGER refuse", "refused"},
    };
    for (const CommitFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file_.parent_path());
        reports_.clear();
        {
            SaveStore store(file_, Collect());
            store.SetInt("before", 1);
            store.Commit();
            ASSERT_TRUE(reports_.empty());

            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
            // The second connection has to stay open while the commits fail, since the lock of the
            // first case belongs to it.
            Exec(other, c.block);

            store.SetInt("a", 1);
            // This key sets off the trigger in the second case. The keys around it would be
            // accepted, so a commit that was not one transaction would leave some of them in the
            // file.
            store.SetInt("poison", 2);
            store.SetInt("b", 3);
            store.Commit();
            EXPECT_TRUE(store.HasPendingWrites());
            ASSERT_EQ(reports_.size(), 1u);
            EXPECT_NE(reports_[0].find(c.expectedInReport), std::string::npos) << reports_[0];
            EXPECT_NE(reports_[0].find(file_.string()), std::string::npos) << reports_[0];
            // Only "before" may be there. A count of 2 would mean that "a" had stayed in the file
            // although the row "poison" was refused.
            EXPECT_EQ(QueryInt(other, "SELECT count(*) FROM store"), 1);

            // A change made during the failure joins those already waiting and can be read from
            // memory at once.
            store.SetInt("c", 4);
            store.Commit();
            EXPECT_TRUE(store.HasPendingWrites());
            EXPECT_EQ(reports_.size(), 1u) << "a failure that persists is reported once";
            EXPECT_EQ(store.GetInt("c"), 4);

            Exec(other, c.unblock);
            sqlite3_close(other);
            // No value is set again before this commit, so it can only succeed with the changes
            // kept from the failed ones.
            store.Commit();
            EXPECT_FALSE(store.HasPendingWrites());
            EXPECT_EQ(reports_.size(), 1u);
        }
        SaveStore reopened(file_, Collect());
        EXPECT_EQ(reports_.size(), 1u);
        for (const auto& [key, value] : {std::pair{"before", 1}, {"a", 1}, {"poison", 2}, {"b", 3}, {"c", 4}})
            EXPECT_EQ(reopened.GetInt(key), value) << key;
    }
}

// A copy of the store kept elsewhere (the browser's storage) is written
// back when the count of commits grows: it grows with each commit that
// reached the file, and with nothing else.
TEST_F(SaveStoreTest, TheCommitCountFollowsWhatReachedTheFile) {
    SaveStore memory;
    memory.SetInt("coins", 5);
    memory.Commit();
    EXPECT_EQ(memory.Commits(), 0u) << "a store without a file commits nothing";

    SaveStore store(file_, Collect());
    // Opening a store and committing nothing leaves the count at 0, even though the file has been
    // created.
    store.Commit();
    EXPECT_EQ(store.Commits(), 0u) << "nothing pending";
    store.SetInt("coins", 5);
    store.Commit();
    EXPECT_EQ(store.Commits(), 1u);
    store.SetInt("coins", 5);
    store.Commit();
    EXPECT_EQ(store.Commits(), 1u) << "a value written again unchanged";

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    Exec(other, "BEGIN EXCLUSIVE");
    store.SetInt("coins", 6);
    store.Commit();
    EXPECT_EQ(store.Commits(), 1u) << "a commit the file refused";
    // The lock has to go before the retry. That commit then carries the waiting value 6 and raises
    // the count from 1 to 2, so the refused attempt was not counted.
    Exec(other, "ROLLBACK");
    sqlite3_close(other);
    store.Commit();
    EXPECT_EQ(store.Commits(), 2u) << "its retry";
}

// A failure that comes back after a good commit is news again: the player
// hears of each spell of failed saving, once.
TEST_F(SaveStoreTest, AFailureAfterARecoveryIsReportedAgain) {
    // A good commit ends a spell of failures, and the next failure is reported as new.
    SaveStore store(file_, Collect());
    store.SetInt("before", 1);
    store.Commit();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    for (size_t spell = 1; spell <= 2; ++spell) {
        SCOPED_TRACE(spell);
        Exec(other, "BEGIN EXCLUSIVE");
        // The value is 1 in the first spell and 2 in the second. The same value twice would leave
        // nothing pending, and the commit would have nothing to fail on.
        store.SetInt("coins", static_cast<int32_t>(spell));
        store.Commit();
        // The second commit fails as well but belongs to the same spell, so the number of messages
        // stays equal to spell.
        store.Commit();
        EXPECT_EQ(reports_.size(), spell);
        Exec(other, "ROLLBACK");
        store.Commit();
        EXPECT_FALSE(store.HasPendingWrites());
    }
    sqlite3_close(other);
    EXPECT_EQ(reports_.size(), 2u);
}

// Every file in the folder with its bytes, to show that nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // With the error code a folder that does not exist gives an empty map and does not throw.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        files[entry.path().filename()] = entry.is_regular_file() ? FileBytes(entry.path()) : "(not a file)";
    return files;
}

// A writer that commits and then dies without closing, as a killed game does:
// its last commits are only in the journal beside the file.
void CommitAndDie(const fs::path& file, int32_t coins) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveStore store(file, {});
        store.SetInt("Coins", coins);
        store.Commit();
        // _exit runs no destructors, so the store is not closed and its journal stays beside the
        // file.
        _exit(0);
    }
    int status = 0;
    // Waiting makes sure the writer is gone, and with it anything it held, before the caller opens
    // the store.
    ASSERT_EQ(waitpid(child, &status, 0), child);
}

// coins is what a read-only store must read after prepare has run, and 0 stands for a store that
// is absent or refused. reported tells whether one message is expected.
struct ReadOnlyCase {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    int32_t coins;
    bool reported;
};

// A store opened read-only may load what is there, even from a dead writer's journal, but must not
// create, move or change a file. A missing store is no reason for a message, while an unreadable
// one is.
TEST_F(SaveStoreTest, ReadOnlyAccessChangesNothing) {
    const ReadOnlyCase cases[] = {
        {"no store", [](const fs::path&) {}, 0, false},
        {"closed store",
         [](const fs::path& file) {
             SaveStore store(file, {});
             store.SetInt("Coins", 300);
         },
         300, false},
        {"killed writer", [](const fs::path& file) { CommitAndDie(file, 500); }, 500, false},
        {"damaged store", [](const fs::path& file) { WriteBytes(file, std::string(4096, 'x')); }, 0, true},
        {"trigger", AfterWriting("CREATE TRIGGER spy AFTER INSERT ON store BEGIN DELETE FROM store; END"), 0, true},
        {"FIFO", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, 0, true},
    };
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file_.parent_path());
        fs::create_directories(file_.parent_path());
        reports_.clear();
        c.prepare(file_);
        // Taken after prepare, so it includes a journal left by the killed writer. Folding that
        // journal into the main file would count as a change.
        const auto before = Snapshot(file_.parent_path());
        {
            SaveStore store(file_, Collect(), SaveStore::Access::ReadOnly);
            EXPECT_EQ(store.GetInt("Coins"), c.coins);
            EXPECT_FALSE(store.SavesToFile());
            // Setting and committing are allowed but must not reach the file, which the snapshot
            // below shows.
            store.SetInt("Coins", 1);
            store.Commit();
        }
        EXPECT_EQ(reports_.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_NE(reports_[0].find("left as it is"), std::string::npos) << reports_[0];
        }
        EXPECT_TRUE(Snapshot(file_.parent_path()) == before) << "the folder changed";
    }
    // Not even the folder is made.
    fs::remove_all(file_.parent_path());
    SaveStore store(file_, Collect(), SaveStore::Access::ReadOnly);
    EXPECT_FALSE(fs::exists(file_.parent_path()));
}

// Runs `body` in a child that cannot write what root could: on a read-only
// medium, or in folders of someone else's. Returns what the child wrote.
std::string AsUnprivileged(const std::function<std::string()>& body) {
    // Carries the child's text back to the parent, since after fork the two no longer share
    // memory.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Root is not held back by permission bits, so the child gives up that identity first. The
        // group goes before the user, because without root's rights it could no longer be changed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
        const std::string result = body();
        if (write(pipeEnds[1], result.data(), result.size()) != static_cast<ssize_t>(result.size())) _exit(1);
        _exit(0);
    }
    // While the parent held a write end, the reading loop below would not see the end of the
    // stream.
    close(pipeEnds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    close(pipeEnds[0]);
    // The exit status is not looked at. A child that failed before writing shows up as an empty
    // result, which the caller's checks do not accept.
    waitpid(child, nullptr, 0);
    return result;
}

// expectedInReport is the part of the message that tells the cases apart: progress loaded but not
// saved, nothing to load, or a damaged file that cannot be moved away.
struct ReadOnlyMediumCase {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    int32_t coins;
    const char* expectedInReport;
};

// When the folder cannot be written, the store must load what it can, go on in memory and give
// exactly one message.
TEST_F(SaveStoreTest, StoreOnAReadOnlyMediumKeepsItsProgressAndSaysSo) {
    const ReadOnlyMediumCase cases[] = {
        {"closed store",
         [](const fs::path& file) {
             SaveStore store(file, {});
             store.SetInt("Coins", 300);
         },
         300, "the saved progress was loaded"},
        {"killed writer", [](const fs::path& file) { CommitAndDie(file, 500); }, 500, "the saved progress was loaded"},
        {"no store", [](const fs::path&) {}, 0, "nothing will be saved"},
        {"damaged store", [](const fs::path& file) { WriteBytes(file, std::string(4096, 'x')); }, 0,
         "could not be moved"},
    };
    for (const ReadOnlyMediumCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(file_.parent_path());
        fs::create_directories(file_.parent_path());
        c.prepare(file_);
        for (const auto& entry : fs::directory_iterator(file_.parent_path()))
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // The execute bits stay on, because without them a path through the folder could not be
        // followed at all.
        const auto readOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(file_.parent_path(), readOnlyFolder);
        // mkdtemp makes the directory accessible to its owner only, so it has to be opened to
        // others for the child to reach the file under another user.
        fs::permissions(dir_, readOnlyFolder);
        const auto before = Snapshot(file_.parent_path());

        const fs::path file = file_;
        const std::string outcome = AsUnprivileged([&file] {
            // The messages are gathered in the child, where the fixture's reports_ would be a
            // separate copy that the parent does not see.
            std::vector<std::string> reports;
            SaveStore store(file, [&](const std::string& message) { reports.push_back(message); });
            // The first line is built from four numbers. For the closed store it reads "300 0 9
            // 0", and each message follows on a line of its own.
            std::string result = std::to_string(store.GetInt("Coins")) + " " + std::to_string(store.SavesToFile());
            store.SetInt("Coins", 9);
            store.Commit();
            result += " " + std::to_string(store.GetInt("Coins")) + " " + std::to_string(store.HasPendingWrites());
            for (const std::string& report : reports) result += "\n" + report;
            return result;
        });
        // The test's own process needs its access to the directory back before it looks at the
        // folder and clears it.
        fs::permissions(dir_, fs::perms::owner_all);
        const auto lines = outcome.find('\n');
        // Coins read, not saving to the file, the new value in memory, nothing left pending.
        EXPECT_EQ(outcome.substr(0, lines), std::to_string(c.coins) + " 0 9 0") << outcome;
        ASSERT_NE(lines, std::string::npos) << "no report";
        // A second line break would mean a second message or one that runs over two lines.
        EXPECT_EQ(outcome.find('\n', lines + 1), std::string::npos) << "reported more than once: " << outcome;
        EXPECT_NE(outcome.find(c.expectedInReport), std::string::npos) << outcome;
        EXPECT_NE(outcome.find(file_.string()), std::string::npos) << outcome;
        EXPECT_TRUE(Snapshot(file_.parent_path()) == before) << "the folder changed";
    }
}

TEST_F(SaveStoreTest, KeyWithANulByteIsKeptForTheSessionOnly) {
    // The length is given because the literal alone would end at the NUL and make the key "Lev".
    const std::string key("Lev\0el", 6);
    {
        SaveStore store(file_, Collect());
        store.SetInt(key, 3);
        // A second write to the same key, of another kind, must not bring a second message.
        store.SetString(key, "again");
        store.SetInt("LevelMode", 2);
        EXPECT_EQ(store.GetString(key), "again");
    }
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("NUL"), std::string::npos) << reports_[0];
    SaveStore reopened(file_, Collect());
    // If the key had reached the file, opening it again would find a key with a NUL in it and
    // refuse the whole store, LevelMode included.
    EXPECT_EQ(reports_.size(), 1u) << "the store was refused: " << reports_.back();
    EXPECT_EQ(reopened.GetInt("LevelMode"), 2);
    EXPECT_EQ(reopened.Entries().size(), 1u);
}

// A draft named only ".new", with no process id, must neither stop a new store from being made nor
// be taken for one.
TEST_F(SaveStoreTest, NewStoreReplacesADraftLeftByAKilledRun) {
    fs::create_directories(file_.parent_path());
    fs::path draft = file_;
    draft += ".new";
    WriteBytes(draft, "half made");
    {
        SaveStore store(file_, Collect());
        EXPECT_TRUE(store.SavesToFile());
        store.SetInt("Coins", 1);
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    // Checked after the store has closed, so the draft must be gone by then and the saved value
    // must be in store.db itself.
    EXPECT_FALSE(fs::exists(draft));
    EXPECT_EQ(SaveStore(file_, Collect()).GetInt("Coins"), 1);
}

}  // namespace
}  // namespace furrow
