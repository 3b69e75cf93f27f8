/*
 * Builds WAV files byte by byte in memory and checks what decode_wav makes of them. put and
 * put_text append the fields, wav() joins them into a file that can be given wrong sizes or lack
 * chunks, and the tests compare the samples or the error text. A result carries either a clip or
 * the reason there is none, so tests assert the clip before reading through it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/pcm_clip.hpp"

namespace kw::window {
namespace {

using Bytes = std::vector<unsigned char>;

// Appends the lowest `bytes` bytes of `value`, lowest first as WAV wants: 22050 (0x5622) in two
// bytes becomes 22 56.
void put(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void put_text(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// A WAV file around `data`; `claimed` overrides the data chunk's size field.
Bytes wav(int format, int channels, int rate, int bits, const Bytes& data,
          std::uint32_t claimed = 0xFFFFFFFF, bool with_format = true, bool with_data = true) {
    Bytes out;
    put_text(out, "RIFF");
    // The overall size stays 0, so these files decode only if the reader does not rely on it.
    put(out, 0, 4);
    put_text(out, "WAVE");
    // An unknown chunk first: readers must skip what they do not know (padded to even size).
    put_text(out, "LIST");
    // The size says 3 and leaves out the padding byte. A reader that skipped just 3 bytes would
    // look for the next chunk one byte too early.
    put(out, 3, 4);
    put_text(out, "abc");
    out.push_back(0);
    if (with_format) {
        put_text(out, "fmt ");
        put(out, 16, 4);
        put(out, static_cast<std::uint32_t>(format), 2);
        put(out, static_cast<std::uint32_t>(channels), 2);
        put(out, static_cast<std::uint32_t>(rate), 4);
        // Bytes per second, then bytes per frame: mono 16 bit at 22050 Hz gives 44100 and 2.
        put(out, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
        put(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
        put(out, static_cast<std::uint32_t>(bits), 2);
    }
    if (with_data) {
        put_text(out, "data");
        // 0xFFFFFFFF stands for "use the true size", so that value itself cannot be claimed.
        put(out, claimed == 0xFFFFFFFF ? static_cast<std::uint32_t>(data.size()) : claimed, 4);
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

struct SampleCase {
    std::string name;
    int format;
    int bits;
    Bytes data;  // two samples: full negative and half positive
};

class WavSampleFormats : public ::testing::TestWithParam<SampleCase> {};

TEST_P(WavSampleFormats, DecodeToTheSameFloatValues) {
    const SampleCase& c = GetParam();
    const PcmResult result = decode_wav(wav(c.format, 1, 22050, c.bits, c.data));
    ASSERT_TRUE(result.clip) << result.error;
    EXPECT_EQ(result.clip->sample_rate, 22050);
    ASSERT_EQ(result.clip->samples.size(), 2u);
    EXPECT_NEAR(result.clip->samples[0], -1.0f, 1e-6f);
    EXPECT_NEAR(result.clip->samples[1], 0.5f, 1e-6f);
}

// Copies the floats in the machine's own byte order, which must be little-endian to agree with the
// rest of the file.
Bytes float_bytes(float a, float b) {
    Bytes out(8);
    std::memcpy(out.data(), &a, 4);
    std::memcpy(out.data() + 4, &b, 4);
    return out;
}

// Format 1 is integer samples and 3 is float. Eight-bit samples are unsigned around 128, so 0x00
// gives -1 and 0xC0 gives (192 - 128) / 128 = 0.5. Wider ones are signed: 0x8000 is -32768 / 32768
// = -1 and 0x4000 is 16384 / 32768 = 0.5.
INSTANTIATE_TEST_SUITE_P(Pcm, WavSampleFormats,
                         ::testing::Values(SampleCase{"u8", 1, 8, {0x00, 0xC0}},
                                           SampleCase{"s16", 1, 16, {0x00, 0x80, 0x00, 0x40}},
                                           SampleCase{
                                               "s24", 1, 24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40}},
                                           SampleCase{"s32", 1, 32, {0, 0, 0, 0x80, 0, 0, 0, 0x40}},
                                           SampleCase{"f32", 3, 32, float_bytes(-1.0f, 0.5f)}),
                         [](const auto& p) { return p.param.name; });

TEST(WavFile, StereoKeepsItsChannelsInterleavedAndATruncatedDataChunkKeepsWhatIsThere) {
    // Three stereo frames claimed, two and a half present.
    const Bytes data = {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0xE0, 0x00, 0x10};
    // The claimed 12 bytes are three frames of 4 bytes. Ten are there, so two whole frames are
    // kept and the last 2 bytes dropped, as a lone left sample would upset the interleaving.
    const PcmResult result = decode_wav(wav(1, 2, 48000, 16, data, 12));
    ASSERT_TRUE(result.clip) << result.error;
    EXPECT_EQ(result.clip->channels, 2);
    EXPECT_EQ(result.clip->frames(), 2u);
    EXPECT_EQ(result.clip->samples, (std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f}));
}

struct BadCase {
    std::string name;
    Bytes bytes;
    std::string error;
};

class WavRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavRejects, FilesItCannotPlayWithAReason) {
    const PcmResult result = decode_wav(GetParam().bytes);
    EXPECT_FALSE(result.clip);
    EXPECT_EQ(result.error, GetParam().error);
}

// Each error text is compared whole, including the offending number. "Compressed" has both an odd
// format and an odd sample size, and the format is the one reported. The 0xFFFFFFFF arguments only
// fill the place before the flags that leave a chunk out.
INSTANTIATE_TEST_SUITE_P(
    Bad, WavRejects,
    ::testing::Values(
        BadCase{"Empty", {}, "not a RIFF/WAVE file"},
        BadCase{"NotRiff",
                {'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
                "not a RIFF/WAVE file"},
        BadCase{"NoFormat", wav(1, 1, 8000, 16, {0, 0}, 0xFFFFFFFF, false), "no format chunk"},
        BadCase{"NoData", wav(1, 1, 8000, 16, {}, 0xFFFFFFFF, true, false), "no data chunk"},
        BadCase{"Compressed", wav(2, 1, 8000, 4, {0, 0}), "unsupported sample format 2"},
        BadCase{"TwelveBits", wav(1, 1, 8000, 12, {0, 0}), "unsupported sample size of 12 bits"},
        BadCase{"Surround", wav(1, 6, 8000, 16, {0, 0}), "unsupported channel count 6"},
        BadCase{"NoRate", wav(1, 1, 0, 16, {0, 0}), "unsupported sample rate 0"}),
    [](const auto& p) { return p.param.name; });

// A file that cannot be opened is reported through the same error text as one that cannot be
// decoded.
TEST(WavFile, AMissingFileSaysSo) {
    EXPECT_EQ(load_wav("/nonexistent/shot.wav").error, "cannot open the file");
}

}  // namespace
}  // namespace kw::window
