// The store's folder: one copy of the game at a time, drafts of its own, and
// links where the store should be refused without touching what they lead to.

#include "../FileBytes.h"
#include "platform/core/SaveStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace furrow {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;

// Each entry of a folder: a link as where it leads, a file as its bytes.
std::map<std::string, std::string> Listing(const fs::path& folder) {
    // The map sorts by name, so two listings compare equal whatever order the directory iterator
    // gave.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The link test comes first, so a link that leads nowhere or loops is recorded by its
        // target text and is not opened.
        entries[entry.path().filename()] =
            entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string() : FileBytes(entry.path());
    }
    return entries;
}

// Every test gets a temporary directory of its own. The save folder inside it is only named here,
// not created, so a test that needs it beforehand makes it itself.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so it needs a string it may
        // change, and dir_ is taken from that string afterwards.
        std::string pattern = (fs::temp_directory_path() / "furrow-savefolder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        folder_ = dir_ / "saves";
        file_ = folder_ / "store.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // All stores of a test append to the same reports_, so a size checked later counts the
    // messages of every store opened with Collect() so far. The callback holds the fixture's
    // pointer and must not outlive it.
    SaveStore::Reporter Collect() {
        return [this](const std::string& message) { reports_.push_back(message); };
    }

    fs::path dir_;
    fs::path folder_;
    fs::path file_;
    std::vector<std::string> reports_;
};

// The first store stays open for the whole test and holds the folder. The others come and go in an
// inner scope, so their closing is also shown not to disturb the holder.
TEST_F(SaveFolderTest, ASecondStoreOnTheFolderTouchesNothingAndSaysSo) {
    SaveStore first(file_, Collect());
    first.SetInt("Coins", 300);
    first.Commit();
    {
        // Both stores live in one process, so the hold has to tell them apart by more than the
        // process they run in.
        SaveStore second(file_, Collect());
        EXPECT_TRUE(second.FolderInUse());
        EXPECT_FALSE(second.SavesToFile());
        EXPECT_EQ(second.GetInt("Coins"), 0) << "nothing is loaded from a folder in use";
        second.SetInt("Coins", 1);
        second.SetInt("Second", 2);
        second.Commit();
        // Two writes and a commit on the refused store add nothing to the one message given when
        // it opened.
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_NE(reports_[0].find("'" + folder_.string() + "' is in use by another copy of the game"), std::string::npos)
            << reports_[0];
        // The message has to fit on one line.
        EXPECT_EQ(reports_[0].find('\n'), std::string::npos);

        // Another store file in the same folder is refused too: the folder is the game's.
        SaveStore beside(folder_ / "other.db", Collect());
        EXPECT_TRUE(beside.FolderInUse());
        EXPECT_FALSE(fs::exists(folder_ / "other.db"));

        // Looking needs no hold: it reads what the holder committed.
        SaveStore looking(file_, Collect(), SaveStore::Access::ReadOnly);
        // Coins is 300 here and not 1, so the refused store's commit did not reach the file.
        EXPECT_FALSE(looking.FolderInUse());
        EXPECT_EQ(looking.GetInt("Coins"), 300);
        // One message came from second and one from beside. The read-only store added none.
        EXPECT_EQ(reports_.size(), 2u);
    }
    // The refused stores are closed by now. If closing one of them released the holder's claim or
    // replaced the file, this commit would show it.
    first.SetInt("Fuel", 7);
    first.Commit();
    EXPECT_FALSE(first.HasPendingWrites());
    EXPECT_EQ(reports_.size(), 2u);
}

TEST_F(SaveFolderTest, TheFolderIsFreeOnceItsStoreCloses) {
    {
        // There is no Commit call in this scope, so the 300 read below also shows that closing a
        // store writes what is pending.
        SaveStore first(file_, Collect());
        first.SetInt("Coins", 300);
    }
    SaveStore next(file_, Collect());
    EXPECT_FALSE(next.FolderInUse());
    EXPECT_EQ(next.GetInt("Coins"), 300);
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Access::Fresh drops what the file held, but only once the store has the folder. The first half
// opens it while another store holds the folder, the second half when the folder is free.
TEST_F(SaveFolderTest, AFreshStoreStartsEmptyButNeverRemovesAnotherCopysStore) {
    {
        SaveStore first(file_, Collect());
        first.SetInt("Coins", 300);
        first.Commit();
        // This store is destroyed before first, because locals go in reverse order, so it also
        // closes while the folder is still held.
        SaveStore fresh(file_, Collect(), SaveStore::Access::Fresh);
        EXPECT_TRUE(fresh.FolderInUse());
        EXPECT_EQ(reports_.size(), 1u);
        // Written after the refused fresh store opened and saved when first closes. Reading 7
        // below shows that first still had its own file.
        first.SetInt("Fuel", 7);
    }
    // The temporary store is gone at the end of this statement, and being read-only it does not
    // stand in the way of the next one.
    EXPECT_EQ(SaveStore(file_, Collect(), SaveStore::Access::ReadOnly).GetInt("Fuel"), 7);
    {
        SaveStore fresh(file_, Collect(), SaveStore::Access::Fresh);
        EXPECT_FALSE(fresh.FolderInUse());
        // The file still held Coins and Fuel from the scope above, and a fresh store shows
        // neither.
        EXPECT_TRUE(fresh.Entries().empty());
        fresh.SetInt("Coins", 1);
    }
    SaveStore after(file_, Collect());
    // Only the new Coins is left. A count of 2 would mean that the old Fuel had survived in the
    // file.
    EXPECT_EQ(after.Entries().size(), 1u);
    EXPECT_EQ(after.GetInt("Coins"), 1);
    EXPECT_EQ(reports_.size(), 1u);
}

// What a copy of the game made of its start: it saved its keys, or it was
// told the folder was in use.
enum CopyOutcome { kSaved = 0, kFailed = 1, kRefused = 3 };

// With a commit after every 100 keys this makes 30 commits, the last one after key 2999, so the
// copies overlap for many commits and not just at opening.
constexpr int kKeysPerCopy = 3000;

// Runs in a forked child and leaves through _exit, so the child does not go on with the parent's
// tests or run its exit handlers. The outcome travels back as the exit status.
[[noreturn]] void RunCopy(const fs::path& file, int copy, int startSignal) {
    char go;
    // Nobody writes to the pipe. The read blocks until the last write end is closed and then
    // returns 0, which is the start signal. A byte or an error counts as a failure.
    if (read(startSignal, &go, 1) != 0) _exit(kFailed);
    bool reported = false;
    {
        // The store sits in a scope of its own so that it closes before _exit, which runs no
        // destructors. A message given while closing is then seen in reported too.
        SaveStore store(file, [&reported](const std::string&) { reported = true; });
        if (store.FolderInUse()) _exit(kRefused);
        for (int key = 0; key < kKeysPerCopy; ++key) {
            store.SetInt("copy" + std::to_string(copy) + "/" + std::to_string(key), key);
            if (key % 100 == 99) store.Commit();
        }
    }
    _exit(reported ? kFailed : kSaved);
}

// Which copy wins is left to chance, so the test fixes no winner. It asks that each copy either
// saves all its keys or is refused, and that at least one saves.
TEST_F(SaveFolderTest, CopiesStartedTogetherOnAFreshFolderLoseNothing) {
    constexpr int kRounds = 20;
    constexpr int kCopies = 4;
    int saved = 0, refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Removing the folder makes the copies race to create it as well as the store file.
        fs::remove_all(folder_);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t copies[kCopies];
        for (int copy = 0; copy < kCopies; ++copy) {
            copies[copy] = fork();
            ASSERT_GE(copies[copy], 0);
            if (copies[copy] == 0) {
                // The child's own copy of the write end has to go, or its read would wait for ever
                // on a pipe it keeps open itself.
                close(start[1]);
                RunCopy(file_, copy, start[0]);
            }
        }
        close(start[0]);
        close(start[1]);  // all copies start at once
        // More than one copy may save in a round, when one starts after another has already
        // closed. Two savers must leave 2 * 3000 = 6000 entries.
        std::vector<int> savers;
        for (int copy = 0; copy < kCopies; ++copy) {
            int status = 0;
            ASSERT_EQ(waitpid(copies[copy], &status, 0), copies[copy]);
            ASSERT_TRUE(WIFEXITED(status));
            const int outcome = WEXITSTATUS(status);
            ASSERT_TRUE(outcome == kSaved || outcome == kRefused) << "copy " << copy << " ended with " << outcome;
            if (outcome == kSaved) savers.push_back(copy);
            else ++refused;
        }
        ASSERT_FALSE(savers.empty()) << "every copy was refused";
        saved += static_cast<int>(savers.size());

        SaveStore after(file_, Collect());
        // reports_ is not cleared between rounds, so one message in any round fails the later ones
        // as well.
        EXPECT_TRUE(reports_.empty()) << reports_.front();
        EXPECT_EQ(after.Entries().size(), savers.size() * kKeysPerCopy);
        for (const int copy : savers) {
            for (int key = 0; key < kKeysPerCopy; ++key)
                ASSERT_EQ(after.GetInt("copy" + std::to_string(copy) + "/" + std::to_string(key)), key)
                    << "copy " << copy << " saved its keys but key " << key << " is lost";
        }
        for (const auto& entry : fs::directory_iterator(folder_))
            EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path() << " left behind";
    }
    // The split depends on timing, so it is recorded with the test's results and not checked.
    RecordProperty("saved", saved);
    RecordProperty("refused", refused);
}

TEST_F(SaveFolderTest, DraftsOfEndedRunsAreRemovedAndOthersKept) {
    fs::create_directories(folder_);
    // A child that exits at once and is waited for gives a process id that was real and has ended,
    // which is what the draft's name has to carry.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string endedDraft = "store.db.new-" + std::to_string(ended) + "-0";
    // The first process never ends while anything runs.
    const std::string runningDraft = "store.db.new-1-0";
    // The draft's companions "-wal" and "-journal" and a draft without any process id have to go
    // as well. Only the one naming process 1 may stay.
    for (const std::string& name :
         {endedDraft, endedDraft + "-wal", endedDraft + "-journal", std::string("store.db.new"), runningDraft})
        std::ofstream(folder_ / name) << "half made";
    {
        SaveStore store(file_, Collect());
        EXPECT_TRUE(store.SavesToFile());
        store.SetInt("Coins", 1);
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_)) left.push_back(entry.path().filename());
    std::ranges::sort(left);
    // The exact list also shows that the closed store left no journal or draft of its own.
    EXPECT_EQ(left, (std::vector<std::string>{"store.db", runningDraft}));
}

struct LinkCase {
    const char* name;
    // Makes the link (and what it leads to) where the store's file is.
    std::function<void(const fs::path& file, const fs::path& outside)> make;
    const char* why;  // in the report
};

// A store of the game's holding Coins = 700.
void WriteStore(const fs::path& file) {
    // The parent may not exist yet. The empty reporter keeps messages from this preparation out of
    // reports_.
    fs::create_directories(file.parent_path());
    SaveStore store(file, {});
    store.SetInt("Coins", 700);
}

// A relative target is resolved from the folder the link is in, so "gone.db" means a file beside
// store.db. Stores made here hold Coins = 700, so a test that reads 0 knows the link was not
// followed.
const LinkCase kLinkCases[] = {
    {"leading nowhere", [](const fs::path& file, const fs::path&) { fs::create_symlink("gone.db", file); },
     "it is a link to 'gone.db', which is not there"},
    {"to itself", [](const fs::path& file, const fs::path&) { fs::create_symlink("store.db", file); },
     "it is a link that loops back on itself"},
    {"in a loop of two",
     [](const fs::path& file, const fs::path&) {
         fs::create_symlink("other.db", file);
         fs::create_symlink("store.db", file.parent_path() / "other.db");
     },
     "it is a link that loops back on itself"},
    {"to a store outside the folder",
     [](const fs::path& file, const fs::path& outside) {
         WriteStore(outside / "store.db");
         fs::create_symlink(outside / "store.db", file);
     },
     "outside the save folder"},
    {"to a store outside through a folder link",
     [](const fs::path& file, const fs::path& outside) {
         WriteStore(outside / "store.db");
         // The path "elsewhere/store.db" looks as if it stayed in the folder. Only following the
         // folder link shows that it leads out.
         fs::create_directory_symlink(outside, file.parent_path() / "elsewhere");
         fs::create_symlink("elsewhere/store.db", file);
     },
     "outside the save folder"},
    {"with its journal outside the folder",
     [](const fs::path& file, const fs::path& outside) {
         // Here store.db itself is a good file and only its "-wal" is a link, yet the store is
         // refused as a whole.
         WriteStore(file);
         std::ofstream(outside / "journal") << "someone else's file";
         fs::path wal = file;
         wal += "-wal";
         fs::create_symlink(outside / "journal", wal);
     },
     "its journal"},
};

class LinkedStoreTest : public SaveFolderTest {
protected:
    // A fresh folder with the case's link in it; returns what is outside it.
    std::map<std::string, std::string> MakeLink(const LinkCase& c) {
        const fs::path outside = dir_ / "outside";
        fs::remove_all(outside);
        fs::remove_all(folder_);
        fs::create_directories(outside);
        fs::create_directories(folder_);
        // Each case expects exactly one message, so those of the case before must go.
        reports_.clear();
        c.make(file_, outside);
        return Listing(outside);
    }
};

// A refused link is renamed, not deleted or written through, and a new store takes its place under
// the old name.
TEST_F(LinkedStoreTest, ALinkThatLeadsNowhereOrOutIsMovedAsideAndWhatItLeadsToKept) {
    for (const LinkCase& c : kLinkCases) {
        SCOPED_TRACE(c.name);
        const auto outsideBefore = MakeLink(c);
        const auto linksBefore = Listing(folder_);

        {
            SaveStore store(file_, Collect());
            EXPECT_TRUE(store.SavesToFile());
            EXPECT_EQ(store.GetInt("Coins"), 0);
            store.SetInt("After", 1);
        }
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_NE(reports_[0].find("'" + file_.string() + "'"), std::string::npos) << reports_[0];
        EXPECT_NE(reports_[0].find(c.why), std::string::npos) << reports_[0];
        EXPECT_NE(reports_[0].find("It was moved to"), std::string::npos) << reports_[0];
        EXPECT_TRUE(Listing(dir_ / "outside") == outsideBefore) << "what the link leads to changed";
        // The links are all still there, some under the backup's name.
        std::map<std::string, int> links;
        // Links are counted by target and not by name, because the move gives them new names.
        for (const auto& [name, entry] : Listing(folder_)) {
            if (entry.starts_with("-> ")) ++links[entry];
        }
        for (const auto& [name, entry] : linksBefore) {
            if (entry.starts_with("-> ")) {
                // The count is compared before one is taken off, so each earlier link uses up one
                // of those left. Two links to the same target would need a count of 2.
                EXPECT_GT(links[entry]--, 0) << name << " " << entry << " was lost";
            }
        }

        SaveStore reopened(file_, Collect());
        EXPECT_EQ(reports_.size(), 1u) << reports_.back();
        EXPECT_EQ(reopened.GetInt("After"), 1);
        // symlink_status does not follow a link, so this shows that a real file now stands where
        // the link was.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
    }
}

// The same cases opened read-only give the same reason, but the links have to stay in place under
// their names.
TEST_F(LinkedStoreTest, LookingAtALinkThatLeadsNowhereOrOutChangesNothing) {
    for (const LinkCase& c : kLinkCases) {
        SCOPED_TRACE(c.name);
        const auto outsideBefore = MakeLink(c);
        const auto before = Listing(folder_);
        {
            SaveStore store(file_, Collect(), SaveStore::Access::ReadOnly);
            EXPECT_EQ(store.GetInt("Coins"), 0);
        }
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_NE(reports_[0].find(c.why), std::string::npos) << reports_[0];
        EXPECT_NE(reports_[0].find("left as it is"), std::string::npos) << reports_[0];
        EXPECT_TRUE(Listing(folder_) == before) << "the folder changed";
        EXPECT_TRUE(Listing(dir_ / "outside") == outsideBefore) << "what the link leads to changed";
    }
}

TEST_F(SaveFolderTest, ALinkToAStoreInTheFolderIsUsed) {
    WriteStore(folder_ / "farm.db");
    fs::create_symlink("farm.db", file_);
    {
        SaveStore store(file_, Collect());
        EXPECT_EQ(store.GetInt("Coins"), 700);
        store.SetInt("Coins", 800);
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    // Saving must go through the link to farm.db. A save that renamed a new file over store.db
    // would replace the link and leave farm.db at 700.
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(SaveStore(folder_ / "farm.db", Collect()).GetInt("Coins"), 800);
}

}  // namespace
}  // namespace furrow
