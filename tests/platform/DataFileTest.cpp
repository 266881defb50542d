// Files of the data folder as someone out to break the game would leave
// them: each refused with one line naming the file, never read from outside
// the folder, never blocking, never read past its cap.

#include "platform/core/DataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "TempProject.h"
#include "platform/audio/AssetLoader.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"

namespace furrow::testing {
namespace {

namespace fs = std::filesystem;

// One state of the file on disk and what reading it must give. `make` runs in a fresh project, so
// a case may leave links and folders behind without touching the next one.
struct DataFileCase {
    const char* name;
    // Makes what is at `file` (in the folder `data`, beside the folder `outside`).
    std::function<void(const fs::path& file, const fs::path& data, const fs::path& outside)> make;
    // True passes `data` as the folder the file has to stay in. False passes an empty path, and
    // then a link that leads out is followed and read.
    bool withFolder;
    std::string problem;  // empty when it is read
    // The bytes expected when `problem` is empty; a refused case does not look at it. The default
    // matches what Contents writes.
    std::string read = "contents";
};

void Contents(const fs::path& file) { std::ofstream(file) << "contents"; }

const DataFileCase kDataFiles[] = {
    {"regular file", [](const fs::path& file, const fs::path&, const fs::path&) { Contents(file); }, true, ""},
    {"missing", [](const fs::path&, const fs::path&, const fs::path&) {}, true, "cannot be read (missing or not readable)"},
    {"link that leads nowhere", [](const fs::path& file, const fs::path&, const fs::path&) { fs::create_symlink("gone", file); },
     true, "cannot be read (missing or not readable)"},
    {"FIFO", [](const fs::path& file, const fs::path&, const fs::path&) { mkfifo(file.c_str(), 0600); }, true,
     "not a regular file"},
    {"link to a device", [](const fs::path& file, const fs::path&, const fs::path&) { fs::create_symlink("/dev/zero", file); },
     true, "not a regular file"},
    {"folder", [](const fs::path& file, const fs::path&, const fs::path&) { fs::create_directory(file); }, true,
     "not a regular file"},
    {"link out of the folder",
     [](const fs::path& file, const fs::path&, const fs::path& outside) {
         Contents(outside / "secret");
         fs::create_symlink(outside / "secret", file);
     },
     true, "leads out of its folder through a link"},
    {"folder link out of the folder",
     [](const fs::path& file, const fs::path& data, const fs::path& outside) {
         Contents(outside / "file");
         // The link at `file` names "elsewhere/file", which looks as if it lay within `data`. The
         // way out is the folder link it passes through, so looking at the first link's own target
         // would not be enough to refuse it.
         fs::create_directory_symlink(outside, data / "elsewhere");
         fs::create_symlink("elsewhere/file", file);
     },
     true, "leads out of its folder through a link"},
    {"link within the folder",
     [](const fs::path& file, const fs::path& data, const fs::path&) {
         // A relative link target counts from the folder the link is in, so "sub/real" means
         // data/sub/real and the file stays inside. A link as such is no reason to refuse.
         fs::create_directories(data / "sub");
         Contents(data / "sub" / "real");
         fs::create_symlink("sub/real", file);
     },
     true, ""},
    {"link out, read where the player named it",
     [](const fs::path& file, const fs::path&, const fs::path& outside) {
         Contents(outside / "named");
         fs::create_symlink(outside / "named", file);
     },
     false, ""},
    {"at the cap", [](const fs::path& file, const fs::path&, const fs::path&) { std::ofstream(file) << std::string(1024, 'x'); },
     true, "", std::string(1024, 'x')},
    {"past the cap", [](const fs::path& file, const fs::path&, const fs::path&) { std::ofstream(file) << std::string(1025, 'x'); },
     true, "larger than 1 KiB"},
};

TEST(DataFile, IsReadOnlyWhenItIsARegularFileInItsFolderWithinItsCap) {
    for (const DataFileCase& c : kDataFiles) {
        SCOPED_TRACE(c.name);
        TempProject project;
        const fs::path data = project.Dir() / "data";
        const fs::path outside = project.Dir() / "outside";
        fs::create_directories(data);
        fs::create_directories(outside);
        const fs::path file = data / "file.json";
        c.make(file, data, outside);
        // The second argument is the name that faults start with, while the first is the path that
        // is read. The cap counts bytes and is inclusive: 1024 bytes are read whole, 1025 are
        // refused as larger than 1 KiB.
        const DataFileRead read = ReadDataFile(file, "data/file.json", 1024, c.withFolder ? data : fs::path());
        if (c.problem.empty()) {
            // An assertion, because the bytes are dereferenced next. If it fails it leaves the
            // whole test, so the cases further down the table do not run.
            ASSERT_TRUE(read.bytes) << read.fault;
            EXPECT_EQ(*read.bytes, c.read);
            EXPECT_TRUE(read.fault.empty());
            continue;
        }
        EXPECT_FALSE(read.bytes);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.fault, "data/file.json: " + c.problem);
        // `missing` holds for a file that is not there and for a link that leads nowhere, which
        // share one problem text. The other refusals must leave it false, so that a caller can
        // tell an absent file from a refused one.
        EXPECT_EQ(read.missing, c.problem.starts_with("cannot be read"));
    }
}

// The file behind the ".." exists and is far below the cap, so its place is what has to refuse it.
// The fault says "lies outside", unlike the "leads out" of a link, because the path itself leaves
// the folder.
TEST(DataFile, APathOutOfTheFolderIsRefusedBeforeItIsOpened) {
    TempProject project;
    fs::create_directories(project.Dir() / "data");
    const fs::path outside = project.Write("secret.json", "{}");
    const DataFileRead read = ReadDataFile(project.Dir() / "data" / ".." / "secret.json", "data/../secret.json", 1024,
                                           project.Dir() / "data");
    EXPECT_FALSE(read.bytes);
    EXPECT_EQ(read.fault, "data/../secret.json: lies outside its folder");
}

// The game's own files linked to one elsewhere: the game starts on its
// defaults and says which file leads out, showing nothing of the other.
TEST(DataFile, TheGamesFilesLinkedOutOfTheirFolderAreRefused) {
    TempProject project;
    // 99 differs from the default of 2 asked for below, so a setting read through the link would
    // show.
    const fs::path outside = project.Write("elsewhere/settings.json", R"({"adverts": {"interstitialSeconds": 99}})");
    fs::create_symlink(outside, project.Dir() / "scenes" / "settings.json");
    fs::create_symlink(project.Write("elsewhere/build.json", R"([{"name": "Secret", "index": 0}])"),
                       project.Dir() / "scenes" / "build.json");
    // The shortest WAV there is: a header and one 16-bit sample.
    const std::string wav("RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\x02\0\0\0\x10\0",
                          46);
    // create_symlink does not make the folders above a link, so they are made first. The WAV text
    // above is given its length, 46, because it holds zero bytes and a plain C string would end at
    // the first of them.
    fs::create_directories(project.Dir() / "assets" / "sounds");
    fs::create_symlink(project.Write("elsewhere/horn.wav", wav), project.Dir() / "assets" / "sounds" / "Horn.wav");

    Engine engine(EngineOptions{project.Dir(), {}, 1, true}, EngineSinks{{}, [](const std::string&) {}});
    EXPECT_EQ(engine.Module<BuildSettings>().Number("/adverts/interstitialSeconds", 2), 2);
    EXPECT_FALSE(engine.Scenes().ReadBuildList());
    LoadAssets(engine);
    EXPECT_EQ(engine.Assets().FindClip("Horn"), nullptr);
    // The whole list is compared, so each refusal has to be reported exactly once and in the order
    // the files are reached: settings, build list, clip.
    const std::vector<std::string> expected = {
        "scenes/settings.json: leads out of its folder through a link",
        "scenes/build.json: leads out of its folder through a link",
        "assets/sounds/Horn.wav: leads out of its folder through a link",
    };
    EXPECT_EQ(engine.Faults(), expected);
}

}  // namespace
}  // namespace furrow::testing
