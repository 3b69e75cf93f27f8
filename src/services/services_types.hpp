#pragma once

namespace kw::services {

// Registers the component types of the services for scene files. Safe to call again.
void register_services_types();

}  // namespace kw::services
