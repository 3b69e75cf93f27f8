/*
 * Ties the strings that scene files use to C++ members, with one chain of calls for each component
 * type. An add opens a type, and the field and method calls after it in the chain attach members
 * to that type. The strings are shared with the scene files: renaming a C++ member needs only its
 * pointer changed here, while changing a string needs the scenes changed too. No component is
 * created here; the calls only fill the global registry.
 */
#include "mission/mission_types.hpp"

#include "mission/combat_fields.hpp"
#include "mission/game_manager.hpp"
#include "mission/kill_count.hpp"
#include "mission/wave_system.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/framework/fps_player.hpp"

namespace kw::mission {

// The compiler checks that a pointer names a real member, but not that the string beside it fits,
// so a string paired with the wrong member still builds.
void register_mission_types() {
    // The strings repeat the C++ spelling, whose case is uneven: the field is BodyShot but the
    // method is BodyshotClose.
    engine::TypeRegistry::global()
        .add<GameManager>("GameManager")
        .field("JoyStick", &GameManager::JoyStick)
        .field("Player", &GameManager::Player)
        .field("PlayerCam", &GameManager::PlayerCam)
        .field("panels", &GameManager::panels)
        .field("Headshot", &GameManager::Headshot)
        .field("BodyShot", &GameManager::BodyShot)
        .field("IntsPanel", &GameManager::IntsPanel)
        .field("Environment", &GameManager::Environment)
        .field("Missions", &GameManager::Missions)
        .field("solnum", &GameManager::solnum)
        .field("PlayerPosForEndless", &GameManager::PlayerPosForEndless)
        .field("WaveSystem", &GameManager::WaveSystem)
        .field("Roadblock", &GameManager::Roadblock)
        .field("MedicBox", &GameManager::MedicBox)
        .field("Skybox", &GameManager::Skybox)
        .field("Text1", &GameManager::Text1)
        .field("Text2", &GameManager::Text2)
        .field("Text3", &GameManager::Text3)
        .field("wavebrief", &GameManager::wavebrief)
        .field("Guide", &GameManager::Guide)
        .method("SmoothLook", &GameManager::SmoothLook)
        .method("Pause", &GameManager::Pause)
        .method("Resume", &GameManager::Resume)
        .method("Restart", &GameManager::Restart)
        .method("NextLevel", &GameManager::NextLevel)
        .method("Home", &GameManager::Home)
        .method("intsClose", &GameManager::intsClose)
        .method("levelfail", &GameManager::levelfail)
        .method("levelcom", &GameManager::levelcom)
        .method("HeadshotClose", &GameManager::HeadshotClose)
        .method("BodyshotClose", &GameManager::BodyshotClose);
    // WaveSystem::start overwrites wave_Number, counter_loop_Enemy, total_Enemy_Wave and
    // death_count, so scene values for these four do not outlast it. The references and the sol
    // and pos lists are what a scene really sets. "DisableWaveText" is also the string that
    // WaveSystem::update passes to invoke, so keep the two spellings equal.
    engine::TypeRegistry::global()
        .add<WaveSystem>("WaveSystem")
        .field("sol", &WaveSystem::sol)
        .field("pos", &WaveSystem::pos)
        .field("Sol1", &WaveSystem::Sol1)
        .field("counter_loop_Enemy", &WaveSystem::counter_loop_Enemy)
        .field("total_Enemy_Wave", &WaveSystem::total_Enemy_Wave)
        .field("death_count", &WaveSystem::death_count)
        .field("totalenimy", &WaveSystem::totalenimy)
        .field("enimykilled", &WaveSystem::enimykilled)
        .field("wave_Number", &WaveSystem::wave_Number)
        .field("WAveText", &WaveSystem::WAveText)
        .field("Wtext", &WaveSystem::Wtext)
        .field("Scene", &WaveSystem::Scene)
        .method("Gensol", &WaveSystem::Gensol)
        .method("DisableWaveText", &WaveSystem::DisableWaveText);
    // Only the label comes from the scene; the target and the last shown count are run-time state
    // that KillCount works out itself.
    engine::TypeRegistry::global().add<KillCount>("KillCount").field("label", &KillCount::label);
    engine::TypeRegistry::global()
        .add<SoldierCombat>("SoldierCombat")
        .field("HealthBar", &SoldierCombat::HealthBar)
        .field("camera", &SoldierCombat::camera);
    engine::TypeRegistry::global()
        .add<PlayerCombat>("PlayerCombat")
        .field("player", &PlayerCombat::player)
        .field("Health", &PlayerCombat::Health)
        .field("MedicText", &PlayerCombat::MedicText)
        .field("Medic", &PlayerCombat::Medic)
        .field("MedicEffect", &PlayerCombat::MedicEffect)
        .method("MedicClick", &PlayerCombat::MedicClick);
}

}  // namespace kw::mission
