#pragma once

namespace kw::framework {

// Registers every scene type of the framework (player and combat sides). Safe to call again.
void register_framework_types();

}  // namespace kw::framework
