#pragma once

// Every key of the save store, with its kind. This is the one place the
// game names them: adding a key means adding it here. Stores written by
// earlier builds are read with these names and kinds, so never rename one.
//
// A missing key reads as 0, 0.0 or "" and every reader relies on that.

#include <cstdint>
#include <string>
#include <string_view>

namespace furrow {

class SaveStore;

template <class T>
struct SavedKey {
    std::string_view name;
};

using IntKey = SavedKey<int32_t>;
using FloatKey = SavedKey<float>;
using StringKey = SavedKey<std::string>;

namespace keys {

// Mode and level choice, written by the level map and read by the driving scene.
inline constexpr IntKey LevelMode{"LevelMode"};  // 0 cargo, 1 cultivation, 2 pulling contest
inline constexpr IntKey GameMode{"GameMode"};    // 0 main level set, 1 second set
inline constexpr IntKey Levels{"levels"};
inline constexpr IntKey LevelsCultivation{"levelsCultivation"};
inline constexpr IntKey LevelsCity{"levelsCity"};
inline constexpr IntKey LevelsCityCultivation{"levelsCityCultivation"};

// Progress and economy.
inline constexpr IntKey LevelPassed{"LevelPassed"};
inline constexpr IntKey LevelPassedCultivation{"LevelPassedCultivation"};
inline constexpr IntKey TochanVideo{"tochinvideo"};
inline constexpr IntKey Coins{"Coins"};
inline constexpr IntKey SelectedCharacterPlayer{"SelectedCharacterPlayer"};
// Ownership of tractor N lives under "BoolData" followed by N: see TractorOwnershipKey.
inline constexpr std::string_view kTractorOwnershipPrefix = "BoolData";

// Settings.
inline constexpr IntKey CheckSFX{"CheckSFX"};
inline constexpr FloatKey SFXSlider{"SFXSlider"};
inline constexpr IntKey CheckMusic{"CheckMusic"};
inline constexpr FloatKey MusicSlider{"MusicSlider"};
inline constexpr IntKey Control{"Control"};  // 0 touch buttons, 1 steering wheel, 2 tilt
inline constexpr IntKey ProfilePanel{"ProfilePanel"};

// Adverts: the answer to the consent prompt, 0 not asked, 1 granted,
// 2 denied. The name is older than this table; stores keep it.
inline constexpr IntKey AdsConsent{"ads:consent"};

// Profile.
inline constexpr IntKey AvatarIndex{"AvatarIndex"};
inline constexpr IntKey CountryIndex{"CountryIndex"};
inline constexpr IntKey Guest{"Guest"};
inline constexpr StringKey FaceName{"FaceName"};
inline constexpr StringKey Age{"Age"};
// The name of a player who saved the profile without one.
inline constexpr std::string_view kGuestName = "Player_1";

}  // namespace keys

// A key whose name is made at run time. The typed key only views the name,
// so only a named made key converts to one: a view of a temporary's name
// would outlive it. Reads and writes take the made key itself.
struct MadeIntKey {
    std::string name;
    operator IntKey() const& { return IntKey{name}; }
    operator IntKey() const&& = delete;
};

// "BoolData0", "BoolData12": the index in plain decimal, no padding.
MadeIntKey TractorOwnershipKey(int32_t tractorIndex);

// The level key of a "LevelMode" (cargo 0, cultivation 1) in a level set
// ("GameMode" 0 or 1), or null: the contest has no level.
const IntKey* LevelKeyOf(int32_t levelMode, int32_t gameMode);

// Reads and writes go through the typed names only.
int32_t Read(const SaveStore& store, IntKey key);
float Read(const SaveStore& store, FloatKey key);
std::string Read(const SaveStore& store, StringKey key);
void Write(SaveStore& store, IntKey key, int32_t value);
void Write(SaveStore& store, FloatKey key, float value);
void Write(SaveStore& store, StringKey key, std::string_view value);
int32_t Read(const SaveStore& store, const MadeIntKey& key);
void Write(SaveStore& store, const MadeIntKey& key, int32_t value);

}  // namespace furrow
