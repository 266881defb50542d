#include "platform/core/SharedText.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace furrow {

namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

const std::string& SharedText::Kept(std::string_view text) {
    // Most texts start empty (a renderer's material and mesh before the scene
    // names them): that one needs neither the lock nor a look.
    static const std::string empty;
    if (text.empty()) return empty;
    static std::mutex mutex;
    // The set's nodes never move, so a text stays where it is.
    static std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
    std::lock_guard lock(mutex);
    if (auto found = texts.find(text); found != texts.end()) return *found;
    return *texts.emplace(text).first;
}

}  // namespace furrow
