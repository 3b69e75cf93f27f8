#pragma once

namespace kw::framework {

// Registers the player-side scene types: InputControl, FPSWalker, MouseLook, HorizontalBob,
// VerticalBob, Ironsights, FPSPlayer, WaterZone. Safe to call again.
void register_player_side_types();

}  // namespace kw::framework
