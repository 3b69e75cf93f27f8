#pragma once

namespace kw::player {

// Registers the player rig's scene types: PlayerWeapons, CameraKick, RMBMouseLook, rotObj,
// SetRenderQueue, Typetext, CaptureScreenshot, AAA, medicScript. Safe to call again. The
// engine's and the framework's types are registered by their own functions.
void register_player_types();

}  // namespace kw::player
