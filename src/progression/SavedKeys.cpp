/*
 * Turns typed keys into save store calls: the key's type picks the overload and with it integer,
 * float or string access.
 */
#include "progression/SavedKeys.h"

#include "platform/core/SaveStore.h"

namespace furrow {

MadeIntKey TractorOwnershipKey(int32_t tractorIndex) {
    return MadeIntKey{std::string(keys::kTractorOwnershipPrefix) + std::to_string(tractorIndex)};
}

const IntKey* LevelKeyOf(int32_t levelMode, int32_t gameMode) {
    // Any gameMode other than 1 means the main set, so mode 1 with gameMode 7 gives
    // LevelsCultivation.
    const bool second = gameMode == 1;
    if (levelMode == 0) return second ? &keys::LevelsCity : &keys::Levels;
    if (levelMode == 1) return second ? &keys::LevelsCityCultivation : &keys::LevelsCultivation;
    // Modes other than 0 and 1 end here, so callers must test for null.
    return nullptr;
}

int32_t Read(const SaveStore& store, IntKey key) { return store.GetInt(key.name); }
float Read(const SaveStore& store, FloatKey key) { return store.GetFloat(key.name); }
std::string Read(const SaveStore& store, StringKey key) { return store.GetString(key.name); }
void Write(SaveStore& store, IntKey key, int32_t value) { store.SetInt(key.name, value); }
void Write(SaveStore& store, FloatKey key, float value) { store.SetFloat(key.name, value); }
void Write(SaveStore& store, StringKey key, std::string_view value) { store.SetString(key.name, value); }
// Lets a temporary such as TractorOwnershipKey(3) be passed directly, which its deleted conversion
// to IntKey would forbid.
int32_t Read(const SaveStore& store, const MadeIntKey& key) { return store.GetInt(key.name); }
void Write(SaveStore& store, const MadeIntKey& key, int32_t value) { store.SetInt(key.name, value); }

}  // namespace furrow
