/*
 * Measures WAV files by walking their chunks, and keeps clips in a map by name. A folder load
 * passes each WAV through the length reader and hands the finished clip to add(), so folder clips
 * and clips made in code enter the map the same way. A WAV whose length cannot be read is still
 * registered, with length 0.
 */
#include "platform/engine/audio/audio_clip.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <utility>

namespace kw::engine {
namespace {

// Starts at the highest byte, so each shift makes room for the next lower one: the bytes 0x10 0x00
// give 0x0010, which is 16. `count` must be at most 4 to fit the result.
std::uint32_t read_le(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

bool read_bytes(std::ifstream& in, unsigned char* out, std::size_t count) {
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

// tolower() is undefined for negative values, so characters go through unsigned char first.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<float> read_wav_length(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t file_size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in || !read_bytes(in, riff.data(), riff.size()) ||
        std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(riff.data() + 8), 4) != "WAVE") {
        return std::nullopt;
    }
    // Absolute position of the next unread byte; every seek below is computed from it, not from
    // how much was read.
    std::uintmax_t offset = riff.size();
    std::uint32_t byte_rate = 0;
    std::optional<std::uintmax_t> data_bytes;
    std::array<unsigned char, 8> header{};
    while (read_bytes(in, header.data(), header.size())) {
        offset += header.size();
        const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
        const std::uint32_t size = read_le(header.data() + 4, 4);
        if (id == "fmt ") {
            std::array<unsigned char, 16> format{};
            if (size < format.size() || !read_bytes(in, format.data(), format.size())) {
                return std::nullopt;
            }
            byte_rate = read_le(format.data() + 8, 4);
            if (byte_rate == 0) {
                // Some writers leave the byte rate out; sample rate × block align is the same.
                byte_rate = read_le(format.data() + 4, 4) * read_le(format.data() + 12, 2);
            }
            // Chunks are padded to an even size, so one of 5 bytes takes up 6. Seeking from
            // `offset` also skips format bytes beyond the 16 that were read.
            in.seekg(static_cast<std::streamoff>(offset + size + (size & 1U)));
        } else if (id == "data") {
            data_bytes = std::min<std::uintmax_t>(size, file_size - offset);
            in.seekg(static_cast<std::streamoff>(offset + size + (size & 1U)));
        } else {
            in.seekg(static_cast<std::streamoff>(offset + size + (size & 1U)));
        }
        offset += size + (size & 1U);
        // The two chunks may come in either order, so this is tested after each one. 176400 data
        // bytes at 88200 bytes per second give 2 seconds.
        if (byte_rate != 0 && data_bytes) {
            return static_cast<float>(static_cast<double>(*data_bytes) / byte_rate);
        }
        if (offset >= file_size) {
            break;
        }
    }
    return std::nullopt;
}

// The key is read from the shared object because `clip` has already been moved from.
AudioClipRef AudioClipRegistry::add(AudioClip clip) {
    auto shared = std::make_shared<const AudioClip>(std::move(clip));
    clips_.insert_or_assign(shared->name, shared);
    return shared;
}

AudioClipRef AudioClipRegistry::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it != clips_.end() ? it->second : nullptr;
}

// Files with the same stem, such as click.wav and click.ogg, share one name: the one visited later
// replaces the other, in an order the directory iterator does not specify, and both are counted.
std::size_t AudioClipRegistry::load_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return 0;
    }
    std::size_t count = 0;
    for (const auto& item : it) {
        if (!item.is_regular_file(error)) {
            continue;
        }
        const std::string extension = lower(item.path().extension().string());
        if (extension != ".wav" && extension != ".ogg") {
            continue;
        }
        AudioClip clip;
        clip.name = item.path().stem().string();
        clip.path = item.path();
        if (extension == ".wav") {
            clip.length = read_wav_length(item.path()).value_or(0.0f);
        }
        add(std::move(clip));
        ++count;
    }
    return count;
}

}  // namespace kw::engine
