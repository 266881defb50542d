#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

// A sound: mono 16-bit samples at `sampleRate`, loaded from a WAV file or
// generated at start-up.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;
    double Length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

// A picture shown by UI images (avatars, flags, icons), by name.
struct Picture {
    std::string name;
    std::filesystem::path file;
};

// The named clips and pictures that scene files may refer to. Safe to read
// from the background loader while the main thread adds entries.
class AssetCatalog {
public:
    const AudioClip* FindClip(std::string_view name) const;
    const Picture* FindPicture(std::string_view name) const;
    const AudioClip& AddClip(AudioClip clip);
    const Picture& AddPicture(Picture picture);
    std::vector<std::string> ClipNames() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<Picture>, std::less<>> pictures_;
};

}  // namespace furrow
