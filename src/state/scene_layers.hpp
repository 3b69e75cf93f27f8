#pragma once

// The physics layers the scenes put their objects on, where the code casts against them.
namespace kw::state::layers {

inline constexpr int kScenery = 10;  // the cities and the wave arena
inline constexpr int kCover = 11;    // walls and cover: the roadblock's barriers
inline constexpr int kSoldier = 13;  // the enemy soldiers' bodies
inline constexpr int kPlayer = 19;   // the player's body
inline constexpr int kLean = 20;     // kept free for a solid lean collider

}  // namespace kw::state::layers
