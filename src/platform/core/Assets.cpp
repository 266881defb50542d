/*
 * Stores clips and pictures in maps by name, each entry in its own allocation, so an address
 * handed out stays valid as others are added. One mutex guards both maps, but only during a call:
 * the object behind a returned pointer is used without the lock.
 */
#include "platform/core/Assets.h"

namespace furrow {

const AudioClip* AssetCatalog::FindClip(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

const Picture* AssetCatalog::FindPicture(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second.get();
}

const AudioClip& AssetCatalog::AddClip(AudioClip clip) {
    std::lock_guard lock(mutex_);
    // The map copies the name as its key before the clip is moved from; a new name gets an empty
    // slot.
    auto& slot = clips_[clip.name];
    if (slot) {
        *slot = std::move(clip);  // same address: references in loaded scenes stay valid
    } else {
        slot = std::make_unique<AudioClip>(std::move(clip));
    }
    return *slot;
}

const Picture& AssetCatalog::AddPicture(Picture picture) {
    std::lock_guard lock(mutex_);
    auto& slot = pictures_[picture.name];
    if (slot) {
        *slot = std::move(picture);
    } else {
        slot = std::make_unique<Picture>(std::move(picture));
    }
    return *slot;
}

std::vector<std::string> AssetCatalog::ClipNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    // Names come out sorted, as the map keeps them.
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace furrow
