#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sound_synth/dsp.hpp"

namespace kw::sound_synth {

struct Sound {
    std::string name;  // the clip name the game asks for; the file is <name>.wav
    int channels = 1;
    Samples samples;  // interleaved when stereo
};

// One entry of the bank: a name and how to make it. Each recipe seeds its own noise from its
// name, so a sound does not change when others are added.
struct Recipe {
    std::string_view name;
    Sound (*make)(std::string_view name);
};

// Every sound of the game, in a fixed order.
std::span<const Recipe> recipes();

// The sound as the game gets it: the recipe's output through the peak limiter.
Sound make_sound(const Recipe& recipe);

// The families of sounds, each from its own table.
std::span<const Recipe> gunshot_recipes();
std::span<const Recipe> reload_recipes();
std::span<const Recipe> voice_recipes();
std::span<const Recipe> foley_recipes();
std::span<const Recipe> player_foley_recipes();
std::span<const Recipe> interface_recipes();
std::span<const Recipe> ambient_recipes();

// A mono sound of `out` after finish(out, peak, drive).
Sound finished(std::string_view name, Samples out, float peak, float drive = 1.2f);

// One recipe per row of a table whose rows have a `name`, all made by `make`.
template <typename Table>
std::vector<Recipe> recipes_of(const Table& table, Sound (*make)(std::string_view)) {
    std::vector<Recipe> list;
    for (const auto& row : table)
        list.push_back({row.name, make});
    return list;
}

// Noise seeded from a name (FNV-1a of its bytes).
Noise noise_for(std::string_view name);

}  // namespace kw::sound_synth
