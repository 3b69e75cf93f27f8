/*
 * Joins the families' tables into one list and turns a recipe into a peak-limited sound, with
 * noise seeded by name.
 */
#include "sound_synth/sound_bank.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kw::sound_synth {

Noise noise_for(std::string_view name) {
    // Renaming a sound reseeds its noise, so its samples change too.
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 0x100000001B3ULL;
    }
    return Noise(hash);
}

std::span<const Recipe> recipes() {
    // Built once, on the first call; being static, it keeps the returned span valid.
    static const std::vector<Recipe> all = [] {
        std::vector<Recipe> list;
        for (auto family : {gunshot_recipes(), reload_recipes(), voice_recipes(), foley_recipes(),
                            player_foley_recipes(), interface_recipes(), ambient_recipes()})
            list.insert(list.end(), family.begin(), family.end());
        return list;
    }();
    return all;
}

Sound finished(std::string_view name, Samples out, float peak, float drive) {
    finish(out, peak, drive);
    return {std::string(name), 1, std::move(out)};
}

Sound make_sound(const Recipe& recipe) {
    // Makers shared by several rows find their row by this name.
    Sound sound = recipe.make(recipe.name);
    limit_peaks(sound.samples, sound.channels);
    return sound;
}

}  // namespace kw::sound_synth
