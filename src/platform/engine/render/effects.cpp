#include "platform/engine/render/effects.hpp"

#include <algorithm>
#include <cmath>

namespace kw::engine {
namespace {

// Any unit direction within `spread` (0..1, 1 is a hemisphere) of `normal`.
glm::vec3 scatter(Random& random, glm::vec3 normal, float spread) {
    const glm::vec3 any(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f),
                        random.range(-1.0f, 1.0f));
    if (glm::dot(normal, normal) < 1.0e-6f)
        return glm::dot(any, any) > 1.0e-6f ? glm::normalize(any) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 d = normal + any * spread;
    return glm::dot(d, d) > 1.0e-6f ? glm::normalize(d) : normal;
}

}  // namespace

void Effects::burst(Burst kind, glm::vec3 point, glm::vec3 normal) {
    if (glm::dot(normal, normal) > 1.0e-6f)
        normal = glm::normalize(normal);
    // Just off the surface, so the puff is not cut by the wall it rises from.
    const glm::vec3 origin = point + normal * 0.03f;
    if (kind == Burst::Dust) {
        const glm::vec3 tint(0.55f, 0.5f, 0.42f);
        // A slow cloud that spreads and drifts down, large enough to be read at a sniper's
        // distance...
        for (int i = 0; i < 5; ++i) {
            Particle p;
            p.position = origin;
            p.velocity = scatter(random_, normal, 0.8f) * random_.range(0.4f, 1.4f);
            p.color = glm::vec4(tint * random_.range(0.85f, 1.15f), random_.range(0.7f, 0.9f));
            p.size = random_.range(0.2f, 0.35f);
            p.growth = random_.range(0.8f, 1.4f);
            p.gravity = 0.4f;
            p.life = random_.range(0.7f, 1.1f);
            add(p);
        }
        // ...and a few fast bits of grit that fall.
        for (int i = 0; i < 4; ++i) {
            Particle p;
            p.position = origin;
            p.velocity = scatter(random_, normal, 0.6f) * random_.range(2.5f, 4.5f);
            p.color = glm::vec4(tint * 0.6f, 0.9f);
            p.size = random_.range(0.04f, 0.07f);
            p.gravity = 9.8f;
            p.life = random_.range(0.35f, 0.55f);
            add(p);
        }
        return;
    }
    for (int i = 0; i < 6; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = scatter(random_, normal, 1.0f) * random_.range(0.4f, 1.4f);
        p.color = glm::vec4(random_.range(0.45f, 0.6f), 0.03f, 0.03f, random_.range(0.7f, 0.9f));
        p.size = random_.range(0.12f, 0.2f);
        p.growth = random_.range(0.35f, 0.6f);
        p.gravity = 2.5f;
        p.life = random_.range(0.35f, 0.55f);
        add(p);
    }
}

void Effects::add(const Particle& particle) {
    if (particles_.size() >= kMaxParticles)
        particles_.erase(particles_.begin());
    particles_.push_back(particle);
}

void Effects::step(float dt) {
    if (dt <= 0.0f)
        return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= p.gravity * dt;
        // Air slows the cloud quickly.
        p.velocity *= std::exp(-2.5f * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace kw::engine
