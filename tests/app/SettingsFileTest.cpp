/*
 * Checks how SettingsFile reads a player's settings.ini and how RememberWindow writes the window's
 * placement back into it. Each test puts a file, a folder, a link or nothing at all at the path,
 * constructs a SettingsFile there, and looks at the problems told and the settings read. Most then
 * call RememberWindow and inspect the bytes on disk, because the file belongs to the player:
 * comments, spacing, unknown lines and mistakes must survive a write. Reading happens in the
 * constructor, so a test that wants to see what was written constructs a second SettingsFile.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <iterator>

#include "../FileBytes.h"
#include "../platform/TempProject.h"
#include "app/desktop/Settings.h"

namespace furrow::testing {
namespace {

// Builds a placement in one expression; std::nullopt for x or y means no stored corner, which the
// file shows as an empty value.
WindowPlacement Placed(int width, int height, std::optional<int> x, std::optional<int> y, bool fullscreen) {
    WindowPlacement placement;
    placement.width = width;
    placement.height = height;
    placement.x = x;
    placement.y = y;
    placement.fullscreen = fullscreen;
    return placement;
}

// The keys RememberWindow is allowed to write. Tests that pass a shorter list expect the other
// values of the placement to be ignored.
const std::vector<std::string> kWholeWindow{"width", "height", "x", "y", "fullscreen"};

// A file the player wrote: read as written, and written back with only the
// window's values changed, every other byte kept.
TEST(SettingsFile, RoundTripChangesOnlyTheWindowsValues) {
    TempProject home;
    // Mixes what a rewrite could easily spoil: CRLF line ends, trailing spaces, indentation, a key
    // without spaces round its "=", empty values and a section the game does not know.
    const std::string written =
        "; my own notes\r\n"
        "[window]\r\n"
        "width=1024   \r\n"
        "  height = 600\r\n"
        "x =\r\n"
        "vsync = off\r\n"
        "frame-cap = 144\r\n"
        "\r\n"
        "[keys]\r\n"
        "throttle = I, Up\r\n"
        "brake =\r\n"
        "[mods]\r\n"
        "colour = red\r\n";
    const std::filesystem::path file = home.Write("settings.ini", written);
    SettingsFile settings(file);
    // The unknown section is the sole complaint, told at the line of its key, the thirteenth. The
    // empty "x =" and "brake =" are valid values, not mistakes.
    EXPECT_EQ(settings.Problems(), std::vector<std::string>{file.string() +
                                                            ":13: [mods] colour: no such section (the sections are "
                                                            "[window], [audio], [keys], [controller]); its lines are kept "
                                                            "as they are"});
    const PlayerSettings& read = settings.Settings();
    EXPECT_EQ(read.window.width, 1024);
    EXPECT_EQ(read.window.height, 600);
    EXPECT_FALSE(read.window.x);
    EXPECT_FALSE(read.vsync);
    EXPECT_EQ(read.frameCap, 144);
    // Key names are lowercased on reading, so "I, Up" becomes i and up, while the file keeps the
    // player's spelling.
    EXPECT_EQ(read.keys.Keys(KeyAction::Throttle), (std::vector<std::string>{"i", "up"}));
    // An empty value and a missing line differ: "brake =" leaves the action with no keys, while
    // reverse, which the file does not mention, keeps its defaults.
    EXPECT_TRUE(read.keys.Keys(KeyAction::Brake).empty());
    EXPECT_EQ(read.keys.Keys(KeyAction::Reverse), (std::vector<std::string>{"s", "down"}));

    // Width goes from 1024 to 800 and x from empty to 40, both in place, with the spaces after the
    // width kept. Height is already 600, so its line is untouched. The file has no y or
    // fullscreen, so these are added after the last setting of [window], ahead of the blank line
    // that parts it from [keys].
    ASSERT_EQ(settings.RememberWindow(Placed(800, 600, 40, 30, true), kWholeWindow), "");
    EXPECT_EQ(FileBytes(file),
              "; my own notes\r\n"
              "[window]\r\n"
              "width=800   \r\n"
              "  height = 600\r\n"
              "x = 40\r\n"
              "vsync = off\r\n"
              "frame-cap = 144\r\n"
              "y = 30\n"
              "fullscreen = true\n"
              "\r\n"
              "[keys]\r\n"
              "throttle = I, Up\r\n"
              "brake =\r\n"
              "[mods]\r\n"
              "colour = red\r\n");
    // A second object reads the file afresh, so these values come from the disk and not from what
    // the first one remembers.
    SettingsFile again(file);
    EXPECT_EQ(again.Settings().window.x, 40);
    EXPECT_EQ(again.Settings().window.y, 30);
    EXPECT_TRUE(again.Settings().window.fullscreen);
    EXPECT_EQ(again.Settings().window.width, 800);

    // Nothing changed: the file is left as it is.
    const auto before = std::filesystem::last_write_time(file);
    ASSERT_EQ(again.RememberWindow(again.Settings().window, kWholeWindow), "");
    // Comparing the time rather than the bytes also catches a rewrite with identical contents.
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

// The first file the game writes holds every setting, and reads back as
// it was written, without a word.
TEST(SettingsFile, AFileTheGameWritesWholeReadsBackAsWritten) {
    TempProject home;
    // The test does not create the config folder. A missing file is no problem to report, and by
    // the time RememberWindow returns both folder and file must be there.
    const std::filesystem::path file = home.Dir() / "config" / "settings.ini";
    SettingsFile fresh(file);
    EXPECT_TRUE(fresh.Problems().empty());
    ASSERT_EQ(fresh.RememberWindow(Placed(1600, 900, std::nullopt, std::nullopt, false), kWholeWindow), "");
    const std::string text = FileBytes(file);
    // The newlines on both sides of a setting make it match a whole line: "\nx =\n" is found only
    // if nothing follows the "=", so an unset corner must be written empty and not as 0.
    for (const char* line : {"[window]\n", "\nwidth = 1600\n", "\nx =\n", "\nvsync = true\n", "\nframe-cap = 0\n",
                             "[audio]\n", "\nthrottle = w, up\n", "\nwalk-right = d, right\n", "\nmappings =\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
    SettingsFile read(file);
    // The message after << is evaluated only when the check fails, so [0] is never taken from an
    // empty list.
    EXPECT_TRUE(read.Problems().empty()) << read.Problems()[0];
    EXPECT_EQ(read.Settings().window.width, 1600);
    EXPECT_EQ(read.Settings().window.height, 900);
}

// Each line a player could get wrong: told with the file, the line and the
// key, and that setting alone keeps its default.
TEST(SettingsFile, ABadLineIsToldAndItsSettingKeepsItsDefault) {
    struct Case {
        const char* name;
        std::string text;
        std::string problem;  // after "FILE:"
        // Looks at the setting that went wrong and, in some cases, at a good one beside it that
        // must still be read.
        std::function<void(const PlayerSettings&)> check;
    };
    const PlayerSettings defaults;
    // Every text holds exactly one mistake. Faulty values fall back to the default, but a key set
    // twice is different: the later line wins, so 800 and then 900 gives 900.
    const Case cases[] = {
        {"BrokenLine", "[window]\nwidth 800\nheight = 500\n",
         "2: expected \"key = value\", \"[section]\" or a comment (# or ;), found \"width 800\"; the line is skipped",
         [](const PlayerSettings& s) { EXPECT_EQ(s.window.width, 1280); EXPECT_EQ(s.window.height, 500); }},
        {"UnknownKey", "[window]\ncolour = red\nwidth = 900\n",
         "2: [window] colour: no such setting ([window] has width, height, x, y, fullscreen, vsync, frame-cap); the "
         "line is kept as it is",
         [](const PlayerSettings& s) { EXPECT_EQ(s.window.width, 900); }},
        {"WidthOutOfRange", "[window]\nheight = 500\nwidth = 99999\n",
         "3: [window] width: expected a whole number from 320 to 16384, found \"99999\"; using the default (1280)",
         [](const PlayerSettings& s) { EXPECT_EQ(s.window.width, 1280); EXPECT_EQ(s.window.height, 500); }},
        {"WidthNotANumber", "[window]\nwidth = 800px\n",
         "2: [window] width: expected a whole number from 320 to 16384, found \"800px\"; using the default (1280)",
         [](const PlayerSettings& s) { EXPECT_EQ(s.window.width, 1280); }},
        {"FrameCapTooLow", "[window]\nframe-cap = 5\n",
         "2: [window] frame-cap: expected 0 or from 10 to 1000, found \"5\"; using the default (0)",
         [](const PlayerSettings& s) { EXPECT_EQ(s.frameCap, 0); }},
        {"NotABoolean", "[window]\nvsync = maybe\n",
         "2: [window] vsync: expected true or false, found \"maybe\"; using the default (true)",
         [](const PlayerSettings& s) { EXPECT_TRUE(s.vsync); }},
        {"CornerNotANumber", "[window]\nx = left\n",
         "2: [window] x: expected a whole number from -32768 to 32767, found \"left\" (or nothing, to centre the "
         "window); using the default (empty)",
         [](const PlayerSettings& s) { EXPECT_FALSE(s.window.x); }},
        {"UnknownKeyName", "[keys]\nsteer-left = a, numpad 4\nbrake = b\n",
         "2: [keys] steer-left: unknown key name \"numpad 4\"; keys are named in lowercase",
         [](const PlayerSettings& s) {
             // "a" was a good name, but one bad name rejects the whole line. The default is a and
             // left; dropping just the bad name would have left "a" alone.
             EXPECT_EQ(s.keys.Keys(KeyAction::SteerLeft), (std::vector<std::string>{"a", "left"}));
             EXPECT_EQ(s.keys.Keys(KeyAction::Brake), std::vector<std::string>{"b"});
         }},
        {"SetTwice", "[window]\nwidth = 800\nwidth = 900\n",
         "3: [window] width: set again (first on line 2); this line is used",
         [](const PlayerSettings& s) { EXPECT_EQ(s.window.width, 900); }},
        {"MissingMappings", "[controller]\nmappings = pads.txt\n", "2: [controller] mappings: cannot read the file ",
         [](const PlayerSettings& s) { EXPECT_TRUE(s.controllerMappings.empty()); }},
    };
    for (const Case& c : cases) {
        TempProject home;
        const std::filesystem::path file = home.Write("settings.ini", c.text);
        SettingsFile settings(file);
        // Stops the test unless there is exactly one problem, which also makes the [0] below
        // valid.
        ASSERT_EQ(settings.Problems().size(), 1u) << c.name;
        // rfind with position 0 can match only at the start, so this tests a prefix.
        // MissingMappings needs that, as its expected text ends before the path of the file.
        EXPECT_EQ(settings.Problems()[0].rfind(file.string() + ":" + c.problem, 0), 0u)
            << c.name << "\n" << settings.Problems()[0];
        c.check(settings.Settings());
        // Written back, the line the player got wrong is still there.
        ASSERT_EQ(settings.RememberWindow(Placed(700, 500, 1, 2, false), {"x"}), "") << c.name;
        // Only x was named above, so a wrong width such as "800px" must still stand in the file
        // although the placement carried 700.
        const std::string text = FileBytes(file);
        std::istringstream lines(c.text);
        for (std::string line; std::getline(lines, line);) {
            // The x line is the one the write may change; this skips "x = left" in
            // CornerNotANumber.
            if (line.starts_with("x =")) continue;
            // getline removed the newline, so it is put back to require that the line still ends
            // where it did.
            EXPECT_NE(text.find(line + "\n"), std::string::npos) << c.name << ": " << line;
        }
    }
}

// A relative mappings path is resolved against the folder of settings.ini, not the working
// directory.
TEST(SettingsFile, AMappingsFileIsReadFromTheSettingsFolder) {
    TempProject home;
    // Must exist before the SettingsFile is constructed, or reading reports that it cannot be
    // read. An empty file is enough.
    home.Write("pads.txt", "");
    SettingsFile settings(home.Write("settings.ini", "[controller]\nmappings = pads.txt\n"));
    EXPECT_TRUE(settings.Problems().empty());
    EXPECT_EQ(settings.Settings().controllerMappings, home.Dir() / "pads.txt");
    // Where gives the same "FILE:LINE: [section] key" form that opens the problems.
    EXPECT_EQ(settings.Where("controller", "mappings"), (home.Dir() / "settings.ini").string() + ":2: [controller] mappings");
}

// A file the game could not read is never written over: the player's
// settings would be lost.
TEST(SettingsFile, AFileThatCannotBeReadIsLeftAlone) {
    TempProject home;
    const std::filesystem::path file = home.Dir() / "settings.ini";
    // A directory at the file's path cannot be read as a file whatever the user's permissions, so
    // the test also works for root.
    std::filesystem::create_directories(file / "inside");
    SettingsFile settings(file);
    ASSERT_EQ(settings.Problems().size(), 1u);
    // No line was read, so the message has the path but no line number.
    EXPECT_EQ(settings.Problems()[0], file.string() + ": cannot be read; the game uses its default settings and leaves the file alone");
    EXPECT_EQ(settings.Settings().window.width, 1280);
    // The empty result means there is nothing to report, although nothing was written; the reason
    // was already told on reading.
    EXPECT_EQ(settings.RememberWindow(Placed(800, 600, 0, 0, false), kWholeWindow), "");
    // The inner folder shows that the path was neither replaced nor emptied.
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}

// A settings file kept elsewhere and linked into place stays a link.
TEST(SettingsFile, ALinkedFileIsWrittenWhereItLives) {
    TempProject home;
    const std::filesystem::path kept = home.Write("dotfiles/furrow.ini", "[window]\nwidth = 800\n");
    const std::filesystem::path link = home.Dir() / "config" / "settings.ini";
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(kept, link);
    SettingsFile settings(link);
    // Height and fullscreen are not in the list, so no lines are added for them and the file keeps
    // its two lines.
    ASSERT_EQ(settings.RememberWindow(Placed(900, 600, std::nullopt, std::nullopt, false), {"width"}), "");
    // Writing a new file and renaming it over the given path would fail here, as it would put a
    // plain file where the link was.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(FileBytes(kept), "[window]\nwidth = 900\n");
}

}  // namespace
}  // namespace furrow::testing
