#include "platform/core/StoreChecksum.h"

#include <bit>
#include <cstdio>

namespace furrow {

namespace {

// FNV-1a, byte by byte, so the sum is the same on every machine.
class Hash {
public:
    void Bytes(std::string_view bytes) {
        for (const char c : bytes) Byte(static_cast<uint8_t>(c));
    }
    void Byte(uint8_t byte) { value_ = (value_ ^ byte) * 0x100000001b3u; }
    void Word(uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(word >> shift));
    }
    // Spread over all 64 bits (splitmix64's finish), so that sums of
    // neighbouring rows do not cancel.
    uint64_t Finish() const {
        uint64_t z = value_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }

private:
    uint64_t value_ = 0xcbf29ce484222325u;
};

}  // namespace

void StoreChecksum::Add(std::string_view key, const SaveStore::Value& value) {
    Hash hash;
    hash.Bytes(key);
    hash.Byte(0xff);  // in no UTF-8 text: a key and its value cannot trade bytes
    hash.Byte(static_cast<uint8_t>(value.index()));
    if (const auto* number = std::get_if<int32_t>(&value)) {
        hash.Word(static_cast<uint32_t>(*number));
    } else if (const auto* real = std::get_if<float>(&value)) {
        hash.Word(std::bit_cast<uint32_t>(*real));
    } else {
        hash.Bytes(std::get<std::string>(value));
    }
    sum_ += hash.Finish();
}

std::string StoreChecksum::Text() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(sum_));
    return text;
}

}  // namespace furrow
