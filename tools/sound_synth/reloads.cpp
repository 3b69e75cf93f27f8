/*
 * Renders each reload from a table of timed steps. make_reload finds the entry by name and seeds
 * one generator, then add_step turns each event into clicks, scrapes, knocks or rustles added to a
 * shared buffer, which is finished at the end. Most pitches derive from the weapon's metal_hz.
 * Events draw from the same generator in list order, so adding or removing one changes the noise
 * of those after it.
 */
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound_synth/foley_parts.hpp"
#include "sound_synth/sound_bank.hpp"

namespace kw::sound_synth {
namespace {

// A new value also needs a case in add_step, which has no default and would leave the step silent.
enum class Step {
    Handle,       // hands on the weapon
    MagazineOut,  // release click, magazine sliding out
    MagazineIn,   // magazine sliding in and seating
    BoltBack,     // charging handle or slide pulled
    BoltHome,     // released forward
    BoltUp,       // a bolt action's handle lifted
    BoltDown,     // and turned down
    Shell,        // a shotgun shell pushed into the tube
    Pump,         // the fore-end racked back and forward
};

struct Event {
    // Seconds from the start of the sound to the step's first layer; later layers follow at fixed
    // offsets.
    float at;
    Step step;
};

struct Reload {
    std::string_view name;
    // Seconds of buffer. It must cover the last step and its ring, as samples past the end are
    // dropped: the shotgun's Pump at 1.6 s places its last knock at 1.84 s, which lasts 0.08 s and
    // fits in 2.0 s.
    float length;
    float metal_hz;  // pitch of this weapon's clicks: small parts click higher
    std::vector<Event> events;
};

const std::vector<Reload>& reloads() {
    using enum Step;
    static const std::vector<Reload> table = {
        {"MP5A_reload",
         1.8f,
         4200.0f,
         {{0.0f, Handle},
          {0.3f, MagazineOut},
          {0.9f, MagazineIn},
          {1.3f, BoltBack},
          {1.45f, BoltHome}}},
        {"m4a1_reload",
         1.8f,
         3800.0f,
         {{0.0f, Handle},
          {0.25f, MagazineOut},
          {0.85f, MagazineIn},
          {1.3f, BoltBack},
          {1.42f, BoltHome}}},
        {"ShotGun_reload",
         2.0f,
         3000.0f,
         {{0.0f, Handle},
          {0.2f, Shell},
          {0.55f, Shell},
          {0.9f, Shell},
          {1.25f, Shell},
          {1.6f, Pump}}},
        {"AK47_reload",
         1.9f,
         3000.0f,
         {{0.0f, Handle},
          {0.3f, MagazineOut},
          {0.95f, MagazineIn},
          {1.4f, BoltBack},
          {1.52f, BoltHome}}},
        {"Ak74_reload",
         1.9f,
         3300.0f,
         {{0.0f, Handle},
          {0.28f, MagazineOut},
          {0.9f, MagazineIn},
          {1.38f, BoltBack},
          {1.5f, BoltHome}}},
        {"Awm_reload",
         2.0f,
         3500.0f,
         {{0.0f, Handle},
          {0.15f, BoltUp},
          {0.28f, BoltBack},
          {0.6f, MagazineOut},
          {1.1f, MagazineIn},
          {1.5f, BoltHome},
          {1.65f, BoltDown}}},
        {"P88_reload",
         1.2f,
         4600.0f,
         {{0.0f, Handle}, {0.2f, MagazineOut}, {0.6f, MagazineIn}, {0.95f, BoltHome}}},
        {"Heavy_reload",
         2.1f,
         2600.0f,
         {{0.0f, Handle},
          {0.35f, MagazineOut},
          {0.7f, Handle},
          {1.0f, MagazineIn},
          {1.55f, BoltBack},
          {1.7f, BoltHome}}},
        {"soldier_reload",
         1.8f,
         3200.0f,
         {{0.0f, Handle},
          {0.3f, MagazineOut},
          {0.9f, MagazineIn},
          {1.35f, BoltBack},
          {1.47f, BoltHome}}},
    };
    return table;
}

void add_step(Samples& out, Noise& noise, const Event& event, float hz) {
    const float at = event.at;
    switch (event.step) {
        case Step::Handle:
            add_rustle(out, noise, at, 0.25f, 0.25f);
            break;
        case Step::MagazineOut:
            add_click(out, noise, at, hz, 0.7f);
            // The slide starts 0.03 s after the release click, at half its pitch: 2100 Hz for a
            // metal_hz of 4200.
            add_scrape(out, noise, at + 0.03f, 0.18f, hz * 0.5f, 0.35f);
            break;
        case Step::MagazineIn:
            // Seating happens where the slide ends: for an event at 0.9 s the knock falls at 1.02
            // s and the click at 1.03 s.
            add_scrape(out, noise, at, 0.12f, hz * 0.45f, 0.3f);
            add_thunk(out, noise, at + 0.12f, 0.8f);
            add_click(out, noise, at + 0.13f, hz, 0.8f);
            break;
        case Step::BoltBack:
            add_scrape(out, noise, at, 0.08f, hz * 0.7f, 0.4f);
            add_click(out, noise, at + 0.08f, hz * 0.8f, 0.9f);
            break;
        case Step::BoltHome:
            add_click(out, noise, at, hz * 0.7f, 1.0f);
            add_thunk(out, noise, at, 0.5f);
            break;
        // Both turns share one recipe, but the generator has moved on in between, so their noise
        // differs.
        case Step::BoltUp:
        case Step::BoltDown:
            add_click(out, noise, at, hz * 1.1f, 0.6f);
            break;
        case Step::Shell:
            // The slide's pitch is fixed, not taken from the weapon; only the closing click uses
            // hz.
            add_scrape(out, noise, at, 0.06f, 1500.0f, 0.25f);
            add_thunk(out, noise, at + 0.06f, 0.5f);
            add_click(out, noise, at + 0.065f, hz, 0.45f);
            break;
        case Step::Pump:
            // The back stroke runs from 0 to 0.1 s and the forward stroke from 0.15 to 0.24 s,
            // each ended by a click; only the second stop gets a knock.
            add_scrape(out, noise, at, 0.1f, hz * 0.6f, 0.5f);
            add_click(out, noise, at + 0.1f, hz * 0.8f, 1.0f);
            add_scrape(out, noise, at + 0.15f, 0.09f, hz * 0.65f, 0.45f);
            add_click(out, noise, at + 0.24f, hz * 0.7f, 1.0f);
            add_thunk(out, noise, at + 0.24f, 0.6f);
            break;
    }
}

Sound make_reload(std::string_view name) {
    for (const Reload& reload : reloads()) {
        if (reload.name != name)
            continue;
        Noise noise = noise_for(name);
        Samples out(static_cast<std::size_t>(frames(reload.length)), 0.0f);
        for (const Event& event : reload.events)
            add_step(out, noise, event, reload.metal_hz);
        finish(out, 0.7f, 1.2f);
        return {std::string(name), 1, std::move(out)};
    }
    throw std::invalid_argument("no reload named " + std::string(name));
}

}  // namespace

std::span<const Recipe> reload_recipes() {
    static const std::vector<Recipe> list = recipes_of(reloads(), &make_reload);
    return list;
}

}  // namespace kw::sound_synth
