#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/core/random.hpp"

namespace kw::engine {

// The kinds of burst a shot leaves where it strikes.
enum class Burst {
    Dust,   // grey-brown dust and grit off scenery
    Flesh,  // a dark red puff off a character
};

// One short-lived particle, drawn by the window as a soft camera-facing puff.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};  // metres per second
    glm::vec4 color{1.0f};     // alpha at birth; the window fades it out with age
    float size = 0.1f;         // diameter in metres at birth
    float growth = 0.0f;       // metres of diameter gained per second
    float gravity = 0.0f;      // metres per second² pulling down
    float age = 0.0f;          // seconds
    float life = 1.0f;         // seconds

    // 0 at birth, 1 when it dies.
    float progress() const { return life > 0.0f ? age / life : 1.0f; }
    float current_size() const { return size + growth * age; }
};

// The particles of the running scene: bursts add them, each frame ages them by the game's delta
// time (so they freeze with a pause and crawl in slow motion), and they vanish at the end of
// their life. Their randomness comes from a generator of their own, so effects never shift the
// game's random numbers. Beyond kMaxParticles the oldest make room.
class Effects {
public:
    static constexpr std::size_t kMaxParticles = 600;

    // A burst at `point` on a surface facing `normal` (unit; a zero normal sprays all ways).
    void burst(Burst kind, glm::vec3 point, glm::vec3 normal);
    void step(float dt);
    void clear() { particles_.clear(); }
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void add(const Particle& particle);

    Random random_{0x5eedf00dULL};
    std::vector<Particle> particles_;
};

}  // namespace kw::engine
