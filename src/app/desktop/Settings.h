#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/IniDocument.h"
#include "app/desktop/WindowPlacement.h"
#include "platform/input/KeyBindings.h"

namespace furrow {

// What the player sets for this computer, apart from the game itself (whose
// keys live in the save store): the window, the display's pacing, the sound
// output, the keys and the game controllers.
struct PlayerSettings {
    WindowPlacement window;
    bool vsync = true;
    int frameCap = 0;  // frames a second at most; 0: the game's own rate
    std::string audioDevice;  // by SDL's name for it; "": the system's default
    KeyBindings keys;
    // A file of controller mappings in SDL's format; "": none. A relative
    // path is read from the settings file's folder.
    std::filesystem::path controllerMappings;
};

// The settings file, settings.ini in the player's config folder. A value
// that cannot be used is told as "FILE:LINE: [SECTION] KEY: what is wrong"
// and that entry keeps its default; the rest of the file still counts.
class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path file);
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& File() const { return file_; }
    const PlayerSettings& Settings() const { return settings_; }
    // What could not be used, each in one line.
    const std::vector<std::string>& Problems() const { return problems_; }
    // "FILE:LINE: [SECTION] KEY" of the line an entry was read from (or
    // "FILE: [SECTION] KEY" when it has none), for what goes wrong later.
    std::string Where(std::string_view section, std::string_view key) const;

    // Writes the window's placement back as it is remembered (only the
    // entries `remember` names of "width", "height", "x", "y", "fullscreen"),
    // keeping every other line. A file that did not exist is written whole,
    // with each setting and what it does. "" or why it could not be written.
    std::string RememberWindow(const WindowPlacement& window, const std::vector<std::string>& remember);

private:
    std::filesystem::path file_;
    PlayerSettings settings_;
    std::vector<std::string> problems_;
    IniDocument document_;
    bool existed_ = false;
    bool readable_ = true;  // a file that could not be read is never written over
};

}  // namespace furrow
