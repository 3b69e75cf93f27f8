/*
 * Hands the engine a module whose one hook adds the three service component types to the
 * process-wide registry; building the module value registers nothing until that hook is called.
 */
#include "services/services_module.hpp"

#include "platform/engine/core/reflection.hpp"
#include "services/ad_initialize.hpp"
#include "services/ads_manager.hpp"
#include "services/play_services_script.hpp"

namespace kw::services {
namespace {

void register_types() {
    engine::TypeRegistry& types = engine::TypeRegistry::global();
    playServicesScript::register_type(types);
    AdsManager::register_type(types);
    adInitialize::register_type(types);
}

}  // namespace

engine::Module services_module() {
    return {.register_types = register_types};
}

}  // namespace kw::services
