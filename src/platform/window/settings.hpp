#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/bindings.hpp"

namespace kw::window {

// The graphics presets (graphics_preset.hpp says what each sets): "low" is the plain look of
// flat-shaded patterns at three quarters of the window's pixels with a smaller, shorter shadow
// map, for a slow machine; "medium" the textured city; "high" the same, anti-aliased.
enum class GraphicsQuality { Low, Medium, High };

// The settings file's names of the qualities, in the enum's order.
inline constexpr const char* kQualityNames[] = {"low", "medium", "high"};

// The player's desktop settings, kept in settings.json. Values outside their range are held
// within it when read.
struct Settings {
    float mouse_sensitivity = 1.0f;  // 0.1 .. 5, times the base look speed
    // 0.1 .. 5, the same while zoomed, on top of the slower look a narrower view already gives
    float zoomed_sensitivity = 1.0f;
    bool invert_y = false;
    float field_of_view = 60.0f;    // degrees, 50 .. 100, the camera's unzoomed view
    float master_volume = 1.0f;     // 0 .. 1
    float effects_volume = 1.0f;    // 0 .. 1, on top of the master volume: the world's sounds
    float interface_volume = 1.0f;  // 0 .. 1, the same for clicks, confirmations and stings
    bool fullscreen = false;
    glm::ivec2 resolution{1280, 720};  // windowed size, kMinWindowSize .. kMaxWindowSize
    bool vsync = true;                 // where the display honours it
    int frame_cap = 60;                // frames per second, one of frame_caps(); 0: none
    GraphicsQuality quality = GraphicsQuality::Medium;
    // The controls the player has used, whose heads-up hints are no longer shown; sorted.
    std::vector<std::string> learned_controls;
    float pad_look_sensitivity = 1.0f;  // 0.1 .. 5, times the base turning speed of the pad
    float pad_dead_zone = 0.15f;        // 0 .. 0.5 of a stick's reach that reads as centred
    engine::Bindings bindings;

    bool operator==(const Settings&) const = default;
};

// The window may be dragged to any size between these; a saved size outside them is ignored.
inline constexpr glm::ivec2 kMinWindowSize{640, 360};
inline constexpr glm::ivec2 kMaxWindowSize{7680, 4320};

// The windowed sizes the options offer.
const std::vector<glm::ivec2>& window_resolutions();
// The sizes the options list for a window of `current` size: those offered, and the window's
// own among them by its area where it was dragged to another.
std::vector<glm::ivec2> window_size_choices(glm::ivec2 current);
// The frame caps the options offer, 0 (unlimited) last.
const std::vector<int>& frame_caps();

// $XDG_CONFIG_HOME/kestrelwatch/settings.json, else ~/.config/kestrelwatch/settings.json.
std::filesystem::path default_settings_path();

// Reads `file`. A missing file gives the defaults. A damaged one (not JSON, not an object, a
// value of the wrong type) is renamed to "<file>.corrupt-<UTC time>" beside it, never deleted,
// and the defaults are used. A bindings entry that cannot be read keeps only that action's
// default (bindings_json.hpp). `notes` then holds the log lines that say so.
Settings load_settings(const std::filesystem::path& file, std::vector<std::string>& notes);

// Writes through a temporary file and a rename, creating the folder. Returns an error
// message, or empty on success.
std::string save_settings(const std::filesystem::path& file, const Settings& settings);

}  // namespace kw::window
