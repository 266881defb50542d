#pragma once

#include <filesystem>

namespace furrow {

// The player's own folders for the game, as desktops name them: an absolute
// $XDG_... variable wins, else the usual place under $HOME (else, with no
// home at all, a folder in the current one).
std::filesystem::path UserConfigDir();  // settings.ini: $XDG_CONFIG_HOME/furrow, ~/.config/furrow
std::filesystem::path UserDataDir();    // the save store: $XDG_DATA_HOME/furrow, ~/.local/share/furrow;
                                        // without XDG (a browser, a phone) SDL's preference folder
std::filesystem::path UserStateDir();   // the log and crash reports: $XDG_STATE_HOME/furrow, ~/.local/state/furrow

}  // namespace furrow
