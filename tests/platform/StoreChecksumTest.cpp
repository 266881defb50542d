// A store file changed while the game was away: a byte flipped inside a value
// is found when the store opens, never loaded as if the game had written it.

#include "../FileBytes.h"
#include "platform/core/SaveStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace furrow {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;

// How SQLite keeps a number in the file: most significant byte first.
template <typename T>
std::string BigEndian(T value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    // Reversing gives the file's order only on a little-endian host: 0x12345678 lies in memory as
    // 78 56 34 12 and comes out as 12 34 56 78.
    return {bytes.rbegin(), bytes.rend()};
}

class StoreChecksumTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so it needs a writable string, and
        // `pattern` holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "furrow-checksum-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "store.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    SaveStore::Reporter Collect() {
        return [this](const std::string& message) { reports_.push_back(message); };
    }

    // The store is destroyed on return, so the file is closed before a test reads its bytes or
    // opens it again. The four keys written here are the 4 that a later test counts.
    void WriteFarm() {
        SaveStore store(file_, {});
        store.SetInt("Coins", 0x12345678);
        store.SetFloat("Fuel", 1234.5678f);
        store.SetString("Farm", "Lindenhof im Tal");
        store.SetInt("LevelMode", 1);
    }

    fs::path dir_;
    fs::path file_;
    std::vector<std::string> reports_;
};

struct FlipCase {
    const char* name;
    // Bytes found once in the file; the third is flipped (in a float's
    // double, one of the bits the float keeps).
    std::string found;
};

// SQLite keeps a real number as an 8-byte double, so the float is widened before its bytes are
// searched for. The flip turns 0x12345678 into 0x12345778, "Lindenhof" into "Liodenhof" and
// "LevelMode" into "LewelMode".
const FlipCase kFlips[] = {
    {"an integer", BigEndian(int32_t{0x12345678})},
    {"a float", BigEndian(double{1234.5678f})},
    {"a string", "Lindenhof im Tal"},
    {"a key", "LevelMode"},
};

// Returns the damaged contents, or an empty string with the file untouched when the bytes are
// absent or occur more than once, as it would then be unclear what was flipped.
std::string Flipped(const fs::path& file, const std::string& found) {
    std::string bytes = FileBytes(file);
    const size_t at = bytes.find(found);
    if (at == std::string::npos || bytes.find(found, at + 1) != std::string::npos) return "";
    bytes[at + 2] ^= 0x01;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the store opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return bytes;
}

TEST_F(StoreChecksumTest, AByteFlippedInAValueIsFoundAndTheFileMovedAside) {
    for (const FlipCase& c : kFlips) {
        SCOPED_TRACE(c.name);
        // The case before left its damaged file moved aside in this directory, so each one starts
        // from an empty directory and an empty list of reports.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        reports_.clear();
        WriteFarm();
        const std::string damaged = Flipped(file_, c.found);
        ASSERT_FALSE(damaged.empty()) << "the bytes are not in the file once";

        {
            // A read-only open must report the damage and load nothing, yet leave the file byte
            // for byte the same. The block closes it before the writing open below.
            SaveStore looking(file_, Collect(), SaveStore::Access::ReadOnly);
            EXPECT_TRUE(looking.Entries().empty());
        }
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_NE(reports_[0].find("its checksum does not match"), std::string::npos) << reports_[0];
        EXPECT_NE(reports_[0].find("left as it is"), std::string::npos) << reports_[0];
        EXPECT_TRUE(FileBytes(file_) == damaged);

        SaveStore store(file_, Collect());
        EXPECT_TRUE(store.Entries().empty());
        // One report from each of the two opens.
        ASSERT_EQ(reports_.size(), 2u);
        EXPECT_NE(reports_[1].find("its checksum does not match"), std::string::npos) << reports_[1];
        EXPECT_NE(reports_[1].find("It was moved to"), std::string::npos) << reports_[1];
    }
}

TEST_F(StoreChecksumTest, AStoreClosedAgainAndAgainStaysReadable) {
    WriteFarm();
    for (int32_t session = 0; session < 3; ++session) {
        SaveStore store(file_, Collect());
        EXPECT_EQ(store.GetString("Farm"), "Lindenhof im Tal");
        // In session 0 the key has not been written yet and reads as 0; each later session finds
        // what the one before stored.
        EXPECT_EQ(store.GetInt("Session"), session);
        EXPECT_EQ(store.Entries().size(), session == 0 ? 4u : 5u) << "the checksum is no key of the game's";
        store.SetInt("Session", session + 1);
        // The length 6 keeps the NUL inside the key; without it the string would end at "Lev". The
        // key is reported and not stored, which is why the count above stays at 5.
        store.SetString(std::string("Lev\0el", 6), "kept for the session only");
    }
    SaveStore looking(file_, Collect(), SaveStore::Access::ReadOnly);
    EXPECT_EQ(looking.GetInt("Session"), 3);
    ASSERT_EQ(reports_.size(), 3u) << "only the NUL keys are reported";
    for (const auto& report : reports_) EXPECT_NE(report.find("NUL"), std::string::npos) << report;
}

// A run killed after it committed never sealed what it wrote: the file is
// taken as it is, not as damaged.
TEST_F(StoreChecksumTest, AStoreKilledAfterItCommittedLoadsWhatItCommitted) {
    WriteFarm();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveStore store(file_, {});
        store.SetInt("Coins", 5);
        store.Commit();
        // _exit runs no destructors, so the store is never closed and only what Commit wrote is in
        // the file.
        _exit(0);
    }
    // Waiting makes sure the child is gone before the parent opens the same file.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    SaveStore store(file_, Collect());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    EXPECT_EQ(store.GetInt("Coins"), 5);
    EXPECT_EQ(store.GetString("Farm"), "Lindenhof im Tal");
}

}  // namespace
}  // namespace furrow
