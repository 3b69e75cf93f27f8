#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::player {

// The player rig's game side and the small scene behaviours: the scene types PlayerWeapons,
// CameraKick, RMBMouseLook, rotObj, SetRenderQueue, Typetext, CaptureScreenshot, AAA and
// medicScript.
engine::Module player_module();

}  // namespace kw::player
