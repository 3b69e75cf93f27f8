#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
class Text;
}  // namespace kw::engine

namespace kw::mission {

// The mission controller (scene type "GameManager"). When the scene's components start it
// prepares the mission scene for the game flag levelnum: tutorial, joystick, sound, environment
// with its sky and ambient light, the mission's objective group and start marker or the wave
// arena, and the weapons equipped in the armoury. Every frame, also at time scale 0, it turns
// the flags that combat raises into popups, cash and gold, achievement requests and the end of
// the mission; its public methods are the buttons' and scheduled calls' handlers. The stored
// difficulty scales the soldiers' damage to the player from the set-up on, and the mission's
// tally (shots, hits, kills, time, earnings, the wave reached) is kept for the end panels.
//
// Put it before the player rig in the scene, so that it hands out the weapons before the rig's
// components start. Times are seconds of game time.
class GameManager : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef JoyStick;
    ObjectRef Player;     // the player's body, moved to the start position
    ObjectRef PlayerCam;  // turned to the start orientation; carries the MouseLook
    // In-play overlay [0], pause [1], failure [2], completion [3], second in-play overlay [4].
    std::vector<ObjectRef> panels;
    ObjectRef Headshot;                  // popup
    ObjectRef BodyShot;                  // popup
    ObjectRef IntsPanel;                 // mission briefing
    std::vector<ObjectRef> Environment;  // the first city [0], the second (up to the wave mode) [1]
    ObjectRef Missions;  // child n-1: objective group of level n, child 0 its start marker
    engine::Ref<engine::Text> solnum;            // briefing line "Kill  N  Enemy"
    std::vector<ObjectRef> PlayerPosForEndless;  // wave-mode start points [0..1]
    ObjectRef WaveSystem;  // carries the wave controller; inactive in the scene
    ObjectRef Roadblock;
    ObjectRef MedicBox;
    std::vector<std::string> Skybox;  // sky material names of the render settings: [0], [1]
    ObjectRef Text1;
    ObjectRef Text2;
    ObjectRef Text3;
    ObjectRef wavebrief;  // wave-mode briefing
    ObjectRef Guide;      // tutorial overlay of the first mission
    // Interface sounds, played flat on this object's audio source; empty: silent.
    std::string Btn_Click;      // the panels' buttons
    std::string HeadshotSound;  // once in a frame with head hits
    std::string WinSound;       // with the completion panel
    std::string LoseSound;      // with the failure panel
    // The health bar and the medic button: up in play and while paused (the pointer is free
    // then, so the button can be clicked), down under the failure and completion panels.
    ObjectRef Vitals;
    // Holds the popups and the wave banner: hidden while a briefing or the pause, failure or
    // completion panel is up, so that they come back with the rest of their time.
    ObjectRef Popups;

    // Enables the MouseLook on PlayerCam; scheduled 0.05 s after the set-up.
    void SmoothLook();

    // Button handlers; arguments of a binding are ignored.
    // Plays Btn_Click; bound beside the panels' handlers.
    void btnclick();
    // Time scale 0; in-play overlays off, pause panel on.
    void Pause();
    // Time scale 1; in-play overlays on, pause panel off.
    void Resume();
    // Reloads the scene at the end of the frame with deathcount = KillTarget(levelnum).
    void Restart();
    // Loads the menu "UIScene"; lvlcom stays set.
    void NextLevel();
    // Loads the menu "UIScene" and clears lvlcom.
    void Home();
    // Closes the briefing: time scale 1, in-play overlay on.
    void intsClose();

    // Scheduled handlers.
    // Failure panel, time scale 0. A completion scheduled as well does not run while the time
    // scale stays 0; Resume would let it run.
    void levelfail();
    // Completion panel, time scale 0, lvlcom set, "levels" raised to levelnum. A failure
    // scheduled as well waits the same way.
    void levelcom();
    // Hides the headshot popup unless a new head hit waits for the next update.
    void HeadshotClose();
    // Hides the body-shot popup unless a new body hit waits.
    void BodyshotClose();

    // Registers the scene type "GameManager": its fields and methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;
    void late_update() override;

private:
    void set_up();
    void set_up_joystick(int level);
    // The joystick shows where the level wants it, while touch input is used.
    void show_joystick();
    void set_up_sound();
    void set_up_environment(int level);
    void set_up_mission(int level);
    void set_up_briefing();
    void set_up_waves();
    void set_up_weapons();
    void set_up_difficulty();
    void set_sky(std::size_t index, bool white);
    void place_player(glm::vec3 position, glm::quat camera_rotation);

    void request_achievements();
    void pay_headshot();
    void pay_body_shot_kill();

    // The tally of the mission (mission_tally.hpp): started by the set-up, ended at the
    // player's death, the last required kill or leaving, logged once when an end panel shows.
    void begin_tally();
    void end_run();
    void log_tally();

    void set_panel(std::size_t index, bool active);
    // A briefing or the pause, failure or completion panel is up.
    bool panel_up() const;
    void play(const std::string& sound);
    // Activates or deactivates the object, if it is set and still exists.
    static void show(const ObjectRef& object, bool active);

    bool tally_logged_ = false;
    bool joystick_wanted_ = false;
};

}  // namespace kw::mission
