#include "mission/mission_types.hpp"

#include "mission/game_manager.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/graphic.hpp"

namespace kw::mission {

void register_mission_types() {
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
}

}  // namespace kw::mission
