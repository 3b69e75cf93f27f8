/*
 * Checks how sound lengths are read from WAV headers and how a registry collects clips from a
 * folder. The helpers build WAV files byte by byte, so that a test can bend a single header field
 * or cut the file short. The bytes are written to a temporary folder and read back through the
 * real file functions. The last test covers clips replaced while a caller still holds the old one.
 */
#include "platform/engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kw::engine {
namespace {

namespace fs = std::filesystem;

// Writes the lowest bytes first, as WAV needs: 8000 in four bytes is 40 1F 00 00 in hex. At most 4
// bytes may be asked for, since a shift by 32 is undefined for this type.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
    }
}

// The size is passed apart from the body so that a header can claim more than is there. A body of
// odd length gets a padding byte that the size doesn't count: "abc" has size 3 but takes up 4
// bytes.
void chunk(std::string& out, const char* id, const std::string& body, std::uint32_t size) {
    out.append(id, 4);
    put(out, size, 4);
    out += body;
    if (body.size() % 2 == 1) {
        out.push_back('\0');
    }
}

// The defaults describe half a second: 4000 frames at 8000 per second.
struct WavShape {
    std::uint32_t sample_rate = 8000;
    std::uint16_t channels = 1;
    std::uint16_t bits = 16;
    std::uint32_t frames = 4000;
    bool zero_byte_rate = false;
    bool odd_chunk_before_data = false;
    std::uint32_t claimed_data_bytes = 0;  // 0: the real size
};

std::string wav_bytes(const WavShape& shape) {
    // Bytes per frame over all channels: 2 both for mono 16-bit and for stereo 8-bit.
    const std::uint16_t block = static_cast<std::uint16_t>(shape.channels * shape.bits / 8);
    std::string format;
    put(format, 1, 2);
    put(format, shape.channels, 2);
    put(format, shape.sample_rate, 4);
    put(format, shape.zero_byte_rate ? 0 : shape.sample_rate * block, 4);
    put(format, block, 2);
    put(format, shape.bits, 2);
    std::string body = "WAVE";
    chunk(body, "fmt ", format, static_cast<std::uint32_t>(format.size()));
    if (shape.odd_chunk_before_data) {
        chunk(body, "LIST", "abc", 3);
    }
    const std::string samples(shape.frames * block, '\x01');
    chunk(body, "data", samples,
          shape.claimed_data_bytes ? shape.claimed_data_bytes
                                   : static_cast<std::uint32_t>(samples.size()));
    std::string file = "RIFF";
    // Counts what follows this field, including "WAVE", and stays true even when the data chunk
    // claims a false size.
    put(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

class AudioClipFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the folder after the running test keeps tests from seeing each other's files;
        // leftovers of an earlier run are removed first.
        folder = fs::path(::testing::TempDir()) /
                 ("kw_audio_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder / name;
        // The unnamed stream closes here, so the file is complete before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path folder;
};

TEST_F(AudioClipFilesTest, WavLengthComesFromTheHeader) {
    struct Case {
        const char* label;
        WavShape shape;
        float seconds;
    };
    // Length is data bytes over bytes per second: 8000 / 16000 gives 0.5 s, and the stereo case
    // gives 2000 / 8000 = 0.25 s. With a byte rate of 0 the reader has to work it out from the
    // other fields. The oversized claim must be cut to the bytes present.
    const std::vector<Case> cases = {
        {"mono 16-bit", {}, 0.5f},
        {"stereo 8-bit", {.sample_rate = 4000, .channels = 2, .bits = 8, .frames = 1000}, 0.25f},
        {"byte rate left out", {.zero_byte_rate = true}, 0.5f},
        {"odd chunk before the data", {.odd_chunk_before_data = true}, 0.5f},
        {"truncated data counts what is there", {.claimed_data_bytes = 0xFFFFFFFFU}, 0.5f},
    };
    for (const Case& c : cases) {
        const auto length = read_wav_length(write("clip.wav", wav_bytes(c.shape)));
        ASSERT_TRUE(length.has_value()) << c.label;
        EXPECT_NEAR(*length, c.seconds, 1e-4f) << c.label;
    }
}

TEST_F(AudioClipFilesTest, UnreadableWavsHaveNoLength) {
    const std::string good = wav_bytes({});
    // The first 12 bytes hold "RIFF", the size and "WAVE". Cutting at 24 keeps the next chunk's
    // 8-byte header and only 4 of its 16 format bytes.
    for (const auto& [label, bytes] : std::vector<std::pair<const char*, std::string>>{
             {"empty", ""},
             {"not RIFF", "RIFX" + good.substr(4)},
             {"header only", good.substr(0, 12)},
             {"cut inside the format", good.substr(0, 24)}}) {
        EXPECT_FALSE(read_wav_length(write("bad.wav", bytes)).has_value()) << label;
    }
    EXPECT_FALSE(read_wav_length(folder / "missing.wav").has_value());
}

TEST_F(AudioClipFilesTest, LoadFolderRegistersSoundFilesByStem) {
    write("shot.wav", wav_bytes({}));
    write("Click.WAV", wav_bytes({.frames = 800}));
    write("music.ogg", "OggS not really");
    write("broken.wav", "nonsense");
    write("notes.txt", "not a sound");
    fs::create_directories(folder / "deeper");
    write("deeper/hidden.wav", wav_bytes({}));

    AudioClipRegistry registry;
    // Counts shot, Click, music and broken. The extension matches in either case, the text file is
    // skipped and the subfolder is not entered.
    EXPECT_EQ(registry.load_folder(folder), 4u);
    EXPECT_EQ(registry.size(), 4u);
    ASSERT_NE(registry.find("shot"), nullptr);
    EXPECT_NEAR(registry.find("shot")->length, 0.5f, 1e-4f);
    EXPECT_EQ(registry.find("shot")->path, folder / "shot.wav");
    EXPECT_NEAR(registry.find("Click")->length, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(registry.find("music")->length, 0.0f);
    // A sound file whose length can't be read is still registered, with length 0.
    EXPECT_FLOAT_EQ(registry.find("broken")->length, 0.0f);
    EXPECT_EQ(registry.find("notes"), nullptr);
    EXPECT_EQ(registry.find("hidden"), nullptr);

    EXPECT_EQ(registry.load_folder(folder / "absent"), 0u);
}

TEST(AudioClipRegistryTest, ReplacingAClipLeavesHeldReferencesIntact) {
    AudioClipRegistry registry;
    const AudioClipRef old_clip = registry.add({"step", 0.2f, {}});
    registry.add({"step", 0.4f, {}});
    // The held reference keeps the old clip alive and unchanged, while lookups by name now give
    // the new one.
    EXPECT_FLOAT_EQ(old_clip->length, 0.2f);
    EXPECT_FLOAT_EQ(registry.find("step")->length, 0.4f);
    EXPECT_EQ(registry.size(), 1u);
}

}  // namespace
}  // namespace kw::engine
