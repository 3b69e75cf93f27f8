/*
 * Decodes a WAV file held in memory into interleaved float samples. decode_wav() walks the RIFF
 * chunks until it has both format and data, checks the format, then converts sample by sample
 * through sample_at(). Problems in the contents come back as a result with a text and no clip.
 * load_wav() only reads the file and hands over its bytes.
 */
#include "platform/window/pcm_clip.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace kw::window {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Reads `count` bytes, at most 4, lowest first: 34 12 in hex gives 0x1234. The index is not
// checked, so callers make sure the bytes exist.
std::uint32_t read_le(std::span<const unsigned char> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

PcmResult failure(std::string text) {
    return {std::nullopt, std::move(text)};
}

// `at` is a byte offset. Integer samples are divided by their type's magnitude, giving -1 up to
// just under 1; floats pass through unscaled. Other sizes must be refused beforehand, as the
// default case reads 4 bytes.
float sample_at(std::span<const unsigned char> data, std::size_t at, int bits, bool is_float) {
    if (is_float) {
        const std::uint32_t raw = read_le(data, at, 4);
        float value = 0.0f;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 about 0.992.
            return (static_cast<float>(data[at]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(read_le(data, at, 2))) / 32768.0f;
        case 24: {
            // Sign-extend from bit 23.
            const auto raw = static_cast<std::int32_t>(read_le(data, at, 3) << 8) >> 8;
            return static_cast<float>(raw) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<std::int32_t>(read_le(data, at, 4))) /
                   2147483648.0f;
    }
}

}  // namespace

PcmResult decode_wav(std::span<const unsigned char> bytes) {
    if (bytes.size() < 12 ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(bytes.data() + 8), 4) != "WAVE")
        return failure("not a RIFF/WAVE file");

    std::uint16_t format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    bool have_format = false;
    std::span<const unsigned char> data;
    bool have_data = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; fewer left over end the walk.
    while (at + 8 <= bytes.size()) {
        const std::string_view id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const std::size_t size = read_le(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk that claims more than the file holds is cut to what is there, so a truncated
        // recording still decodes.
        const std::size_t present = std::min(size, bytes.size() - body);
        if (id == "fmt ") {
            if (present < 16)
                return failure("format chunk too short");
            format = static_cast<std::uint16_t>(read_le(bytes, body, 2));
            channels = static_cast<int>(read_le(bytes, body + 2, 2));
            rate = static_cast<int>(read_le(bytes, body + 4, 4));
            bits = static_cast<int>(read_le(bytes, body + 14, 2));
            // The extensible form keeps the real format tag in the first two bytes of its
            // sub-format, at offset 24, hence the 26 bytes.
            if (format == kFormatExtensible && present >= 26)
                format = static_cast<std::uint16_t>(read_le(bytes, body + 24, 2));
            have_format = true;
        } else if (id == "data") {
            data = bytes.subspan(body, present);
            have_data = true;
        }
        if (have_format && have_data)
            break;
        // Chunks are padded to an even length: a body at 20 of size 5 puts the next header at 26.
        at = body + size + (size & 1U);
    }
    if (!have_format)
        return failure("no format chunk");
    if (!have_data)
        return failure("no data chunk");
    const bool is_float = format == kFormatFloat && bits == 32;
    if (format != kFormatPcm && !is_float)
        return failure("unsupported sample format " + std::to_string(format));
    if (!is_float && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return failure("unsupported sample size of " + std::to_string(bits) + " bits");
    if (channels != 1 && channels != 2)
        return failure("unsupported channel count " + std::to_string(channels));
    // A rate too large for int turns negative in the cast and is refused here too.
    if (rate <= 0 || rate > 384000)
        return failure("unsupported sample rate " + std::to_string(rate));

    // The checks above leave a width of 1 to 4 bytes and one or two channels, so the division
    // below is never by zero.
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    const std::size_t frame_bytes = width * static_cast<std::size_t>(channels);
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames, 4 samples. An
    // empty data chunk gives a clip without samples, not a failure.
    const std::size_t frames = data.size() / frame_bytes;
    PcmClip clip;
    clip.sample_rate = rate;
    clip.channels = channels;
    clip.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = sample_at(data, i * width, bits, is_float);
    return {std::move(clip), {}};
}

PcmResult load_wav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return failure("cannot open the file");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    return decode_wav(bytes);
}

}  // namespace kw::window
