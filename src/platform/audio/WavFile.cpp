/*
 * Decodes a WAV file read whole into memory. The first loop walks the chunks and only collects the
 * format fields and the place of the sample data; the checks after it reject what the decoder
 * cannot handle; the last loop averages the channels of each frame. Failures at every stage leave
 * through Fail with a message.
 */
#include "platform/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/DataFile.h"

namespace furrow {

namespace {

// The top byte is made unsigned before its shift, because 128 or more shifted left by 24 does not
// fit a signed int.
uint32_t Little32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::optional<AudioClip> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

std::optional<AudioClip> ReadWav(const std::filesystem::path& file, const std::string& name, std::string* error,
                                 const std::filesystem::path& folder) {
    DataFileRead read = ReadDataFile(file, name, kMaxSoundFileBytes, folder);
    if (!read.bytes) return Fail(error, read.problem);
    const std::vector<uint8_t> bytes(read.bytes->begin(), read.bytes->end());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Fail(error, "not a WAV file (no RIFF/WAVE header)");
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Chunks follow the header, each padded to an even length.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at;
        size_t size = Little32(chunk + 4);
        // The loop condition guarantees the 8 bytes of a chunk header, so this subtraction cannot
        // wrap below zero.
        size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return Fail(error, "the format chunk is cut short");
            format = Little16(chunk + 8);
            channels = Little16(chunk + 10);
            rate = Little32(chunk + 12);
            bits = Little16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available);  // a cut-short file keeps what it has
        }
        // A chunk that claims more than is left must be the last one. Stepping on only when it
        // fits keeps the offset from running far past the end.
        if (size > available) break;
        at += 8 + size + (size & 1);
    }
    if (format == 0) return Fail(error, "no format chunk");
    if (format != 1) return Fail(error, "format " + std::to_string(format) + " is not PCM");
    if (channels < 1 || channels > 2) return Fail(error, std::to_string(channels) + " channels (expected 1 or 2)");
    if (bits != 8 && bits != 16) return Fail(error, std::to_string(bits) + " bits a sample (expected 8 or 16)");
    if (rate < 1000 || rate > 192000) return Fail(error, "a sample rate of " + std::to_string(rate));
    if (!data) return Fail(error, "no data chunk");

    AudioClip clip;
    clip.name = name;
    clip.sampleRate = static_cast<int>(rate);
    // A 16-bit stereo frame takes 2 * 2 = 4 bytes. The division below drops an incomplete frame at
    // the end.
    const size_t frameBytes = channels * (bits / 8u);
    const size_t frames = dataSize / frameBytes;
    clip.samples.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        int sum = 0;
        for (size_t c = 0; c < channels; ++c) {
            const uint8_t* sample = data + f * frameBytes + c * (bits / 8u);
            // 8-bit samples are unsigned with silence at 128, so 255 becomes 127 * 256 = 32512;
            // 16-bit ones are already signed.
            sum += bits == 8 ? (sample[0] - 128) * 256 : static_cast<int16_t>(Little16(sample));
        }
        clip.samples[f] = static_cast<int16_t>(sum / channels);
    }
    return clip;
}

}  // namespace furrow
