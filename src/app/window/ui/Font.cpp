/*
 * Turns UTF-8 text into placed, textured glyph rectangles. Measuring and laying out both pick a
 * size band, decode the text and add up the same scaled advances, so a measured width matches the
 * width that is later drawn. A band is rasterised into its own texture the first time a size needs
 * it and kept until the font is destroyed. That makes the first use of a size the slow one, and it
 * means a GL context must be current then and at destruction.
 */
#include "app/window/ui/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "platform/core/DataFile.h"

namespace furrow {

namespace {

// Far above any font of a few alphabets; a file past it is not the game's font.
constexpr std::uintmax_t kMaxFontFileBytes = 32u << 20;
constexpr int kFirstCharacter = 32;
constexpr int kCharacterCount = 256 - kFirstCharacter;
// Text is rasterised at the band at or above the size asked for, and scaled
// down by at most a fifth.
constexpr std::array<int, 14> kBands{10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 64, 80, 96, 128};

// The characters of UTF-8 text; a broken sequence is one unknown character.
std::vector<char32_t> Characters(std::string_view text) {
    // The lead byte gives the length and the top bits, and each following byte adds six bits. For
    // C3 A9 the length is 2, C3 & 1F gives 3, and 3 << 6 | 29 (hex) gives E9, which is "é".
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        // A stray continuation byte, or a lead byte whose sequence would run past the end, yields
        // "?" and moves on by one byte, so the loop always advances and never reads beyond the
        // text.
        if (length == 0 || i + length > text.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

// Index into a band's character table: "A" (65) gives 33, and a character outside 32 to 255 gives
// the slot of "?", 31. The result is always a valid index.
int Slot(char32_t c) {
    return c >= kFirstCharacter && c < kFirstCharacter + kCharacterCount ? static_cast<int>(c) - kFirstCharacter
                                                                         : '?' - kFirstCharacter;
}

}  // namespace

// One size's atlas: a square texture `side` texels wide and the place and advance of each
// character in it, in pixels of `pixelHeight` text. It owns the texture, and deleting the name 0
// is harmless if none was made.
struct WindowFont::Band {
    int pixelHeight = 0;
    int side = 0;
    GLuint texture = 0;
    std::array<stbtt_packedchar, kCharacterCount> characters{};

    ~Band() { glDeleteTextures(1, &texture); }
};

WindowFont::WindowFont(const std::filesystem::path& file) {
    // Read as the data folder's other files are, within its assets/.
    DataFileRead read = ReadDataFile(file, file.string(), kMaxFontFileBytes, file.parent_path().parent_path());
    if (!read.bytes) throw std::runtime_error("the font " + read.fault + " (the game ships its own in assets/fonts/)");
    // The bytes stay for the font's lifetime, because each new band is rasterised from them.
    data_.assign(read.bytes->begin(), read.bytes->end());
    stbtt_fontinfo info;
    if (data_.empty() || !stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        throw std::runtime_error("the font " + file.string() +
                                 " cannot be read (the game ships its own in assets/fonts/)");
    }
    int ascent = 0, descent = 0, gap = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
    // Descent is negative below the baseline, so the divisor is the full line height in font
    // units. With ascent 1600, descent -400 and an H 1400 high, the share is 0.7.
    capHeight_ = static_cast<float>(y1) / static_cast<float>(ascent - descent);
}

// Defined here, where Band is a complete type, as the map's unique_ptrs need in order to delete
// it.
WindowFont::~WindowFont() = default;

WindowFont::Band& WindowFont::BandFor(float pixelHeight) {
    // A height of 17.2 rounds up to 18 and takes band 20, to be scaled by 0.86. Heights above 128
    // take the last band and are scaled up.
    auto at = std::lower_bound(kBands.begin(), kBands.end(), static_cast<int>(std::ceil(pixelHeight)));
    int size = at == kBands.end() ? kBands.back() : *at;
    std::unique_ptr<Band>& band = bands_[size];
    if (band) return *band;
    band = std::make_unique<Band>();
    band->pixelHeight = size;
    std::vector<unsigned char> pixels;
    // Tries a 128 texel square and doubles it until all characters fit, giving up after 4096. Each
    // try starts from a cleared bitmap and rewrites the character table, so the table matches the
    // size that succeeded.
    for (band->side = 128;; band->side *= 2) {
        pixels.assign(static_cast<size_t>(band->side) * band->side, 0);
        stbtt_pack_context pack;
        // One texel of padding keeps linear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pack, pixels.data(), band->side, band->side, 0, 1, nullptr)) {
            throw std::runtime_error("the font's glyphs cannot be packed");
        }
        bool packed = stbtt_PackFontRange(&pack, data_.data(), 0, static_cast<float>(size), kFirstCharacter,
                                          kCharacterCount, band->characters.data());
        stbtt_PackEnd(&pack);
        if (packed) break;
        if (band->side >= 4096) throw std::runtime_error("the font's glyphs do not fit a texture");
    }
    glGenTextures(1, &band->texture);
    glBindTexture(GL_TEXTURE_2D, band->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, band->side, band->side, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // There are no mipmaps, and GL's default minifying filter would need them for the texture to
    // be usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return *band;
}

// Empty text still measures one line high with no width, and a trailing line break counts as a
// further line.
Vector2 WindowFont::Measure(std::string_view text, float pixelHeight) {
    if (pixelHeight <= 0) return {};
    Band& band = BandFor(pixelHeight);
    float scale = pixelHeight / static_cast<float>(band.pixelHeight);
    float widest = 0, width = 0;
    int lines = 1;
    for (char32_t c : Characters(text)) {
        if (c == U'\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            continue;
        }
        width += band.characters[Slot(c)].xadvance * scale;
    }
    return {std::max(widest, width), static_cast<float>(lines) * pixelHeight};
}

void WindowFont::Lay(std::string_view text, Vector2 center, float pixelHeight,
                     const std::function<void(const Glyph&)>& glyph) {
    if (text.empty() || pixelHeight <= 0) return;
    Band& band = BandFor(pixelHeight);
    float scale = pixelHeight / static_cast<float>(band.pixelHeight);
    std::vector<char32_t> characters = Characters(text);
    int lineCount = 1 + static_cast<int>(std::count(characters.begin(), characters.end(), U'\n'));
    // The first line's capitals sit so that the block's capitals are centred.
    float baseline = center.y + (static_cast<float>(lineCount - 1) * pixelHeight - capHeight_ * pixelHeight) * 0.5f;
    auto begin = characters.begin();
    while (true) {
        auto end = std::find(begin, characters.end(), U'\n');
        float width = 0;
        for (auto c = begin; c != end; ++c) width += band.characters[Slot(*c)].xadvance * scale;
        // stb lays out in the band's own pixels, y down from the baseline.
        float x = 0, y = 0;
        for (auto c = begin; c != end; ++c) {
            stbtt_aligned_quad q;
            // Moves the pen `x` on by the character's advance, without rounding to whole pixels.
            // This has to come before the skip below, or spaces would take no room.
            stbtt_GetPackedQuad(band.characters.data(), band.side, band.side, Slot(*c), &x, &y, &q, 0);
            if (q.x1 <= q.x0) continue;  // a space
            float left = center.x - width * 0.5f;
            // Both y and t are swapped here: stb's y1 is the glyph's lower edge, which becomes the
            // smaller screen y and keeps its own texture row t1.
            glyph({{{left + q.x0 * scale, baseline - q.y1 * scale}, {left + q.x1 * scale, baseline - q.y0 * scale}},
                   {{q.s0, q.t1}, {q.s1, q.t0}},
                   band.texture});
        }
        if (end == characters.end()) break;
        begin = end + 1;
        baseline -= pixelHeight;
    }
}

}  // namespace furrow
