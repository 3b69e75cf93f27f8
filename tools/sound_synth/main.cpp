// Writes every sound of the game as <name>.wav into the folder given, deterministically; files
// that already hold the same bytes are left alone. The folder is the tool's own: WAV files of
// sounds it no longer makes (renamed, removed) are deleted, so the game cannot pick them up.
#include <exception>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "sound_synth/sound_bank.hpp"
#include "sound_synth/wav_writer.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kestrel_sound_synth OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        int written = 0;
        std::set<std::string> made;
        for (const kw::sound_synth::Recipe& recipe : kw::sound_synth::recipes()) {
            const kw::sound_synth::Sound sound = kw::sound_synth::make_sound(recipe);
            const std::filesystem::path path = folder / (sound.name + ".wav");
            if (kw::sound_synth::write_if_changed(
                    path, kw::sound_synth::encode_wav(sound.samples, sound.channels)))
                ++written;
            made.insert(sound.name);
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const auto& path = entry.path();
            const bool stale_sound = path.extension() == ".wav" && !made.contains(path.stem());
            if (stale_sound || path.extension() == ".part")
                std::filesystem::remove(path);
        }
        std::cout << "sounds: " << written << " of " << kw::sound_synth::recipes().size()
                  << " written to " << folder.string() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "kestrel_sound_synth: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
