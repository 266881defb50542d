/*
 * Builds WAV files byte by byte, puts them in a temporary project and checks what is read back.
 * Wav lays out the header through Put16 and Put32, WriteBytes stores the result, and ReadWav
 * returns a clip or fills in an error text. The LoadAssets tests go through an Engine instead: its
 * assets hold sounds made in code next to those read from files, and its faults name a file that
 * could not be read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <vector>

#include "../platform/TempProject.h"
#include "platform/audio/AssetLoader.h"
#include "platform/core/Engine.h"
#include "platform/audio/WavFile.h"
#include "../CaseName.h"

namespace furrow::testing {
namespace {

// WAV numbers are little-endian, and shifting gives that order on any host: 1000 is 0x03E8 and
// goes out as E8 03.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so all four bytes run from least to most significant.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// A WAV file as a recorder writes it: RIFF header, format chunk, data chunk.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk with
    // its header and 8 for the data chunk's header make 36, plus the samples.
    Put32(out, static_cast<uint32_t>(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The length of the six format fields below: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(out, 16);
    Put16(out, format);
    Put16(out, channels);
    Put32(out, rate);
    // Bytes a second: 44100 Hz in stereo at 16 bits gives 176400.
    Put32(out, rate * channels * bits / 8);
    // Bytes in one frame across all channels, 4 for 16-bit stereo.
    Put16(out, static_cast<uint16_t>(channels * bits / 8));
    Put16(out, bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::filesystem::path WriteBytes(const TempProject& project, const std::string& relative,
                                 const std::vector<uint8_t>& bytes) {
    // Write creates the file and gives its path; the bytes then go in through a binary stream, so
    // none is translated as a line ending. The stream closes with the statement, before anyone
    // reads the file.
    std::filesystem::path file = project.Write(relative, "");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return file;
}

TEST(ReadWav, StereoSixteenBitIsMixedToMono) {
    TempProject project;
    // Two frames: (1000, 3000) and (-2000, -4000).
    std::vector<uint8_t> data;
    // The cast keeps the two's complement bits, so -2000 is stored as 0xF830 and reads back as
    // -2000.
    for (int16_t s : std::initializer_list<int16_t>{1000, 3000, -2000, -4000}) Put16(data, static_cast<uint16_t>(s));
    auto file = WriteBytes(project, "assets/sounds/horn.wav", Wav(1, 2, 44100, 16, data));
    std::string error;
    std::optional<AudioClip> clip = ReadWav(file, "horn", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 44100);
    // Each frame becomes the mean of its two channels: (1000 + 3000) / 2 = 2000 and (-2000 - 4000)
    // / 2 = -3000.
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{2000, -3000}));
}

TEST(ReadWav, EightBitIsCentredOnZero) {
    TempProject project;
    auto file = WriteBytes(project, "a.wav", Wav(1, 1, 8000, 8, {128, 255, 0}));
    // A caller that wants no error text may pass null.
    std::optional<AudioClip> clip = ReadWav(file, "a", nullptr);
    ASSERT_TRUE(clip);
    // Eight-bit samples are unsigned with silence at 128, so each is shifted down by 128 and
    // scaled by 256: 255 gives 32512 and 0 gives -32768, the lowest 16-bit value.
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{0, 127 * 256, -128 * 256}));
}

struct BrokenWav {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
};
// GoogleTest finds this through the type's namespace and prints the name where it would otherwise
// dump the object's bytes.
void PrintTo(const BrokenWav& c, std::ostream* out) { *out << c.name; }

class ReadBrokenWav : public ::testing::TestWithParam<BrokenWav> {};

TEST_P(ReadBrokenWav, SaysWhatIsWrong) {
    TempProject project;
    auto file = WriteBytes(project, "bad.wav", GetParam().bytes);
    std::string error;
    EXPECT_FALSE(ReadWav(file, "bad", &error));
    // The whole text is compared, so rewording a message in the reader means changing the table
    // below.
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBrokenWav,
    ::testing::Values(BrokenWav{"NotRiff", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV file (no RIFF/WAVE header)"},
                      BrokenWav{"Float", Wav(3, 1, 44100, 32, {0, 0, 0, 0}), "format 3 is not PCM"},
                      BrokenWav{"SixChannels", Wav(1, 6, 44100, 16, {}), "6 channels (expected 1 or 2)"},
                      BrokenWav{"TwentyFourBits", Wav(1, 1, 44100, 24, {}), "24 bits a sample (expected 8 or 16)"},
                      BrokenWav{"NoRate", Wav(1, 1, 0, 16, {}), "a sample rate of 0"}),
    CaseName());

TEST(LoadAssets, FilesJoinTheMadeSoundsAndABrokenOneIsReported) {
    TempProject project;
    std::vector<uint8_t> data;
    for (int16_t s : std::initializer_list<int16_t>{5, 6, 7}) Put16(data, static_cast<uint16_t>(s));
    WriteBytes(project, "assets/sounds/Click.wav", Wav(1, 1, 22050, 16, data));
    // Two bytes are too short to hold a header and get the same message as a file of another
    // format.
    WriteBytes(project, "assets/sounds/broken.wav", {'n', 'o'});
    // Neither a clip nor a fault may come of this, or the count of one fault below would be off.
    project.Write("assets/sounds/notes.txt", "not a sound");
    // An empty file is enough: the picture is found by name and no fault is raised over its
    // contents.
    project.Write("assets/pictures/Flag_3.png", "");
    EngineOptions options;
    options.projectDir = project.Dir();
    Engine engine(options);
    LoadAssets(engine);

    const AudioClip* click = engine.Assets().FindClip("Click");
    ASSERT_NE(click, nullptr);
    // The three samples written above tell the file's clip from the made one of the same name.
    EXPECT_EQ(click->samples.size(), 3u) << "the file replaces the made click";
    for (const char* made : {"Engine", "LevelComplete", "LevelFail", "Reward", "AnimalCall", "MenuMusic",
                             "GameplayMusic1", "GameplayMusic2"}) {
        const AudioClip* clip = engine.Assets().FindClip(made);
        ASSERT_NE(clip, nullptr) << made;
        EXPECT_GT(clip->Length(), 0.1) << made;
    }
    EXPECT_EQ(engine.Assets().FindClip("notes"), nullptr);
    ASSERT_NE(engine.Assets().FindPicture("Flag_3"), nullptr);
    ASSERT_EQ(engine.Faults().size(), 1u);
    EXPECT_EQ(engine.Faults()[0], "assets/sounds/broken.wav: not a WAV file (no RIFF/WAVE header)");
}

TEST(LoadAssets, TheEngineLoopHasNoSeam) {
    Engine engine;
    LoadAssets(engine);
    const AudioClip* clip = engine.Assets().FindClip("Engine");
    ASSERT_NE(clip, nullptr);
    // Whole cycles of every partial: the last sample leads into the first.
    EXPECT_LT(std::abs(clip->samples.back() - clip->samples.front()), 800);
}

}  // namespace
}  // namespace furrow::testing
