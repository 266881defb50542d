/*
 * Turns the text of the settings file into a PlayerSettings and turns the window's part of it back
 * into text. A single table of entries, each with its own reader and writer, drives parsing, the
 * error messages, the fallback to defaults and the first file written. The constructor parses the
 * lines into a document, runs each known entry through its reader and collects the problems as
 * text instead of throwing them. RememberWindow later uses the same document and table to change
 * window entries, so it depends on what the constructor found: no file, an unreadable one or a
 * parsed one.
 */
#include "app/desktop/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

#include "app/desktop/UserDirs.h"

namespace furrow {

namespace {

// One entry of the file: where it is, what it says above it in a file the
// game writes whole, and how its value is read ("" or what is wrong) and
// written.
struct Setting {
    // Has to equal a name in kSections: WholeFile writes entries section by section, and the
    // constructor turns away an unlisted section before it searches the table.
    std::string section;
    std::string key;
    std::string comment;
    // The WholeNumber and Boolean readers leave the setting untouched when they return a problem;
    // the constructor then puts the default in by reading the default's written form. So whatever
    // `write` gives for a default must be accepted by `read`.
    std::function<std::string(PlayerSettings&, std::string_view)> read;
    std::function<std::string(const PlayerSettings&)> write;
};

struct Section {
    const char* name;
    const char* comment;
};

// The order here is the order of the sections in a newly written file and in the message for an
// unknown section. A null comment writes the heading alone.
const Section kSections[] = {
    {"window",
     "The game's window. When the game ends it writes back the window's size, its place and whether it\n"
     "was full screen (F11 or Alt+Return switch); --window WxH, --fullscreen and --windowed are for one run."},
    {"audio", nullptr},
    {"keys",
     "The keys of each action, separated by commas, by these names: a to z, 0 to 9, f1 to f12, up, down,\n"
     "left, right, space, return, escape, tab, backspace, delete, left shift, right shift, left ctrl,\n"
     "right ctrl, left alt, right alt. Driving: throttle, reverse (brakes, then reverses), steer-left,\n"
     "steer-right, brake; on foot: walk-forward, walk-back, walk-left, walk-right. An action left empty\n"
     "has no key."},
    {"controller", nullptr},
};

// The whole text must be the number: "12px" stops from_chars before the end and is refused, as are
// an empty value and one too large for an int. `out` is assigned only after the range check, so a
// refused value leaves the old one.
std::string WholeNumber(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", found \"" +
               std::string(text) + "\"";
    }
    out = value;
    return "";
}

// The words are matched exactly, so "True" or "1" is refused and `out` stays as it was.
std::string Boolean(std::string_view text, bool& out) {
    for (auto [word, value] : {std::pair{"true", true}, {"false", false}, {"yes", true}, {"no", false},
                               {"on", true}, {"off", false}}) {
        if (text == word) {
            out = value;
            return "";
        }
    }
    return "expected true or false, found \"" + std::string(text) + "\"";
}

std::string Written(bool value) { return value ? "true" : "false"; }

// A corner of the window: a number of pixels, or empty for centred.
Setting Corner(std::string key, std::string comment, std::optional<int> WindowPlacement::*field) {
    // The lambdas copy the member pointer, so one function serves both x and y and the entry stays
    // valid after this call returns.
    return {"window", std::move(key), std::move(comment),
            [=](PlayerSettings& s, std::string_view text) {
                if (text.empty()) {
                    s.window.*field = std::nullopt;
                    return std::string();
                }
                // Read into a local first, because the field is an optional and WholeNumber needs
                // a plain int to fill. Negative places are accepted.
                int value = 0;
                std::string problem = WholeNumber(text, -32768, 32767, value);
                if (problem.empty()) s.window.*field = value;
                return problem.empty() ? problem : problem + " (or nothing, to centre the window)";
            },
            [=](const PlayerSettings& s) {
                const std::optional<int>& value = s.window.*field;
                return value ? std::to_string(*value) : std::string();
            }};
}

// Splits at commas, trims spaces and tabs, lowers the case and drops empty pieces: "W, ,Left
// Shift" gives "w" and "left shift". An empty text gives an empty list. Whether a name is a real
// key is left to Bind.
std::vector<std::string> KeyList(std::string_view text) {
    std::vector<std::string> keys;
    std::string key;
    std::istringstream in{std::string(text)};
    while (std::getline(in, key, ',')) {
        // For a piece of blanks alone the search finds nothing and returns npos, so this erases
        // all of it; in the next line npos + 1 wraps to 0, which is harmless on the empty string.
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t") + 1);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!key.empty()) keys.push_back(key);
    }
    return keys;
}

// Within a section the order of these calls is the order of the entries in a new file and in the
// list KnownKeys gives. An entry with an empty comment follows the one above it without a line of
// its own.
std::vector<Setting> MakeTable() {
    std::vector<Setting> table;
    table.push_back({"window", "width", "Its size in pixels when it is not full screen.",
            [](PlayerSettings& s, std::string_view text) { return WholeNumber(text, kMinWindowWidth, kMaxWindowSide, s.window.width); },
            [](const PlayerSettings& s) { return std::to_string(s.window.width); }});
    table.push_back({"window", "height", "",
            [](PlayerSettings& s, std::string_view text) { return WholeNumber(text, kMinWindowHeight, kMaxWindowSide, s.window.height); },
            [](const PlayerSettings& s) { return std::to_string(s.window.height); }});
    table.push_back(Corner("x", "Its top left corner on the desktop, in pixels; empty: centred.", &WindowPlacement::x));
    table.push_back(Corner("y", "", &WindowPlacement::y));
    table.push_back({"window", "fullscreen", "Full screen at the desktop's resolution.",
            [](PlayerSettings& s, std::string_view text) { return Boolean(text, s.window.fullscreen); },
            [](const PlayerSettings& s) { return Written(s.window.fullscreen); }});
    table.push_back({"window", "vsync", "Wait for the display's refresh before showing a frame.",
            [](PlayerSettings& s, std::string_view text) { return Boolean(text, s.vsync); },
            [](const PlayerSettings& s) { return Written(s.vsync); }});
    table.push_back({"window", "frame-cap", "At most this many frames a second; 0: the game's own rate.",
            [](PlayerSettings& s, std::string_view text) {
                // The range has a gap, so the number goes through a local: 5 passes WholeNumber's
                // 0 to 1000 but is refused by the next check, and frameCap is not touched.
                int cap = 0;
                std::string problem = WholeNumber(text, 0, 1000, cap);
                if (problem.empty() && cap > 0 && cap < 10) problem = "expected 0 or from 10 to 1000, found \"" + std::string(text) + "\"";
                if (problem.empty()) s.frameCap = cap;
                return problem;
            },
            [](const PlayerSettings& s) { return std::to_string(s.frameCap); }});
    table.push_back({"audio", "device", "The sound output by its name; empty: the system's default.",
                     [](PlayerSettings& s, std::string_view text) {
                         s.audioDevice = text;
                         return std::string();
                     },
                     [](const PlayerSettings& s) { return s.audioDevice; }});
    // One entry for each action KeyBindings lists, so a new action there appears in the file, the
    // parser and the messages with no change here.
    for (const KeyActionInfo& info : KeyBindings::Actions()) {
        const KeyAction action = info.action;
        table.push_back({"keys", info.name, "",
                         [action](PlayerSettings& s, std::string_view text) { return s.keys.Bind(action, KeyList(text)); },
                         [action](const PlayerSettings& s) {
                             // Joins the names with ", ", which KeyList splits and trims again, so
                             // the default keys survive being written and read back.
                             std::string text;
                             for (const std::string& key : s.keys.Keys(action)) text += (text.empty() ? "" : ", ") + key;
                             return text;
                         }});
    }
    table.push_back({"controller", "mappings",
                     "A file of game controller mappings in SDL's own format, one controller a line;\n"
                     "a relative path is read from this folder. Empty: SDL's own mappings alone.",
                     [](PlayerSettings& s, std::string_view text) {
                         s.controllerMappings = text;
                         return std::string();
                     },
                     [](const PlayerSettings& s) { return s.controllerMappings.string(); }});
    return table;
}

// Built on the first call and then kept, so iterators and references into it stay valid, and the
// begin and end taken by separate calls belong to the same vector.
const std::vector<Setting>& Table() {
    static const std::vector<Setting> table = MakeTable();
    return table;
}

// Each line gets its own "# ", so a comment of several lines cannot be read back as entries. An
// empty text gives nothing.
std::string Commented(const std::string& text) {
    std::string lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines += "# " + line + "\n";
    return lines;
}

// The whole file as the game first writes it: every setting, and what it does.
std::string WholeFile(const PlayerSettings& settings) {
    std::string text = Commented(
        "Furrow's settings for this computer. The game's own progress is kept in its save store, not here.\n"
        "The game keeps every line of this file as it is, comments and unknown keys too, when it writes\n"
        "the window's entries back.");
    for (const Section& section : kSections) {
        text += std::string("\n[") + section.name + "]\n";
        if (section.comment) text += Commented(section.comment);
        for (const Setting& setting : Table()) {
            if (setting.section != section.name) continue;
            if (!setting.comment.empty()) text += Commented(setting.comment);
            // An empty value is written as "x =" with no trailing space, and still shows the
            // player that the entry exists.
            std::string value = setting.write(settings);
            text += setting.key + " =" + (value.empty() ? "" : " " + value) + "\n";
        }
    }
    return text;
}

// For "window" this gives "width, height, x, y, fullscreen, vsync, frame-cap".
std::string KnownKeys(const std::string& section) {
    std::string keys;
    for (const Setting& setting : Table()) {
        if (setting.section == section) keys += (keys.empty() ? "" : ", ") + setting.key;
    }
    return keys;
}

std::string KnownSections() {
    std::string names;
    for (const Section& section : kSections) names += (names.empty() ? "[" : ", [") + std::string(section.name) + "]";
    return names;
}

// Into a file beside it first, so a game ended halfway leaves the old file whole.
std::string WriteWhole(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    // A link to a file kept elsewhere (with the player's other settings) stays a link.
    const bool linked = std::filesystem::is_symlink(std::filesystem::symlink_status(file, error));
    // Renaming onto the link itself would replace the link with a plain file, so the write goes to
    // the file it leads to. A link to nothing fails here, since canonical needs an existing path.
    const std::filesystem::path target = linked ? std::filesystem::canonical(file, error) : file;
    // `error` counts only for a link: without one it may still hold the result of looking up a
    // file that does not exist yet.
    if (linked && error) return "cannot follow the link " + file.string() + ": " + error.message();
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return "cannot make the folder " + target.parent_path().string() + ": " + error.message();
    // It lies in the target's own folder because a rename cannot cross file systems. The process
    // id keeps two running games from writing to the same part file.
    const std::filesystem::path part = target.string() + ".part-" + std::to_string(getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may fail only when it reaches the disk, so it is flushed before the stream
        // is checked. The block closes the file before the rename.
        out.flush();
        if (!out) {
            std::filesystem::remove(part, error);
            return "cannot write " + part.string();
        }
    }
    std::filesystem::rename(part, target, error);
    if (error) {
        std::filesystem::remove(part, error);
        return "cannot replace " + target.string() + ": " + error.message();
    }
    return "";
}

}  // namespace

std::filesystem::path SettingsFile::DefaultPath() { return UserConfigDir() / "settings.ini"; }

// A missing file is no problem: the defaults stand and nothing is reported. Otherwise the entries
// are applied in the file's order, which is what makes the last of several equal keys win.
SettingsFile::SettingsFile(std::filesystem::path file) : file_(std::move(file)) {
    const std::string name = file_.string();
    std::error_code error;
    existed_ = std::filesystem::exists(file_, error);
    if (!existed_) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // The check is on `in` and not on `text`: copying an empty file sets the fail bit of `text`,
    // yet an empty file is a valid one. The directory test is there because opening a directory as
    // a stream can succeed.
    if (!in || in.bad() || std::filesystem::is_directory(file_, error)) {
        readable_ = false;
        problems_.push_back(name + ": cannot be read; the game uses its default settings and leaves the file alone");
        return;
    }
    document_ = IniDocument(text.str());
    for (const IniDocument::Problem& problem : document_.Problems()) {
        problems_.push_back(name + ":" + std::to_string(problem.line) + ": " + problem.message);
    }
    std::map<std::string, int, std::less<>> firstLine;
    std::vector<std::string> unknownSections;
    for (const IniDocument::Entry& entry : document_.Entries()) {
        const std::string at = name + ":" + std::to_string(entry.line) + ": [" + entry.section + "] " + entry.key + ": ";
        const bool knownSection = std::any_of(std::begin(kSections), std::end(kSections),
                                              [&](const Section& section) { return entry.section == section.name; });
        if (!knownSection) {
            // An unknown section is reported once, at its first entry, however many keys it holds.
            // Keys above the first heading have the section "" and end up here too.
            if (std::find(unknownSections.begin(), unknownSections.end(), entry.section) == unknownSections.end()) {
                unknownSections.push_back(entry.section);
                problems_.push_back(at + "no such section (the sections are " + KnownSections() +
                                    "); its lines are kept as they are");
            }
            continue;
        }
        auto setting = std::find_if(Table().begin(), Table().end(), [&](const Setting& s) {
            return s.section == entry.section && s.key == entry.key;
        });
        if (setting == Table().end()) {
            problems_.push_back(at + "no such setting ([" + entry.section + "] has " + KnownKeys(entry.section) +
                                "); the line is kept as it is");
            continue;
        }
        const std::string id = entry.section + "." + entry.key;
        // emplace leaves an existing entry alone, so a third "width" line still names the first
        // one's number.
        if (auto [first, fresh] = firstLine.emplace(id, entry.line); !fresh) {
            problems_.push_back(at + "set again (first on line " + std::to_string(first->second) + "); this line is used");
        }
        std::string problem = setting->read(settings_, entry.value);
        if (problem.empty() && setting->section == "controller" && !entry.value.empty()) {
            // Joining with an absolute path gives that path unchanged; "pads.txt" beside
            // /c/furrow/settings.ini becomes /c/furrow/pads.txt. An empty value is kept out above,
            // as it would name the folder itself.
            std::filesystem::path mappings = file_.parent_path() / settings_.controllerMappings;
            if (!std::ifstream(mappings) || std::filesystem::is_directory(mappings, error)) {
                problem = "cannot read the file " + mappings.string();
            }
            settings_.controllerMappings = mappings;
        }
        if (!problem.empty()) {
            // Going back to the default matters when a key is set twice: after "width = 800", a
            // later "width = 10" is refused and the width becomes 1280, not 800. It also clears a
            // mappings path that was stored although its file could not be read.
            const std::string fallback = setting->write(PlayerSettings{});
            setting->read(settings_, fallback);
            problems_.push_back(at + problem + "; using the default (" + (fallback.empty() ? "empty" : fallback) + ")");
        }
    }
}

std::string SettingsFile::Where(std::string_view section, std::string_view key) const {
    const std::vector<IniDocument::Entry> entries = document_.Entries();
    // Searched from the end, since the last line of a repeated key is the one whose value is in
    // use.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->section == section && entry->key == key) {
            return file_.string() + ":" + std::to_string(entry->line) + ": [" + entry->section + "] " + entry->key;
        }
    }
    return file_.string() + ": [" + std::string(section) + "] " + std::string(key);
}

std::string SettingsFile::RememberWindow(const WindowPlacement& window, const std::vector<std::string>& remember) {
    // Not reported as a failure here: the constructor has already put the unreadable file among
    // the problems.
    if (!readable_) return "";
    auto remembered = [&](const char* key) { return std::find(remember.begin(), remember.end(), key) != remember.end(); };
    WindowPlacement& kept = settings_.window;
    if (remembered("width")) kept.width = window.width;
    if (remembered("height")) kept.height = window.height;
    if (remembered("x")) kept.x = window.x;
    if (remembered("y")) kept.y = window.y;
    if (remembered("fullscreen")) kept.fullscreen = window.fullscreen;
    // With no file read, all but the remembered window fields are still defaults, so WholeFile
    // writes defaults for the rest.
    if (!existed_) {
        std::string failure = WriteWhole(file_, WholeFile(settings_));
        if (failure.empty()) {
            existed_ = true;
            // Parsing the text just written gives Where its line numbers and lets a later call
            // take the path below, which edits lines in place.
            document_ = IniDocument(WholeFile(settings_));
        }
        return failure;
    }
    // The text is compared before and after so that a window left as it was causes no write. Only
    // remembered entries are set; one missing from the file is added by Set.
    const std::string before = document_.Text();
    for (const Setting& setting : Table()) {
        if (setting.section == "window" && remembered(setting.key.c_str())) {
            document_.Set("window", setting.key, setting.write(settings_));
        }
    }
    const std::string after = document_.Text();
    return after == before ? "" : WriteWhole(file_, after);
}

}  // namespace furrow
