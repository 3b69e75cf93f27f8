#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kw::engine {

struct AudioClip {
    std::string name;
    float length = 0.0f;         // seconds; 0 when unknown
    std::filesystem::path path;  // empty for a clip made in code
};

// Clips are shared so that a source keeps its clip even if the registry replaces it.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// Playing time of a PCM WAV file from its header, in seconds; nullopt if the file cannot be
// read or is not a RIFF/WAVE file with a format and a data chunk. A data chunk that claims more
// bytes than the file holds counts only the bytes present.
std::optional<float> read_wav_length(const std::filesystem::path& path);

// The sound clips by name.
class AudioClipRegistry {
public:
    // Registers a clip, replacing one of the same name.
    AudioClipRef add(AudioClip clip);
    // nullptr for an unknown name.
    AudioClipRef find(std::string_view name) const;
    std::size_t size() const { return clips_.size(); }

    // Registers every .wav and .ogg file directly in `folder` (not below) by its file stem.
    // WAV lengths come from the header; .ogg files and unreadable WAVs get length 0.
    // Returns how many files were registered; 0 for a missing folder.
    std::size_t load_folder(const std::filesystem::path& folder);

private:
    std::map<std::string, AudioClipRef, std::less<>> clips_;
};

}  // namespace kw::engine
