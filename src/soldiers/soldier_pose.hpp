#pragma once

#include <array>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class Animator;
class GameObject;
}  // namespace kw::engine

namespace kw::soldiers {

// Poses the shapes of a soldier's body from a few angles that its clips drive (scene type
// "SoldierPose"): no skinning, the parts turn about their own pivots. Angles in degrees, applied
// after the animation step each frame. A part left unset is not moved. On an object with a
// state-machine animator the angles follow its state ("Idle", "Walk", "Run", "Attack").
class SoldierPose : public engine::Component {
public:
    float lean = 0.0f;        // torso tilt forward
    float rifleRaise = 0.0f;  // rifle up from its carry angle
    float stride = 0.0f;      // leg swing; the left leg forward for positive values
    float fall = 0.0f;        // whole body tipped over forward (a ragdoll's fall)
    engine::Ref<engine::GameObject> torso;
    engine::Ref<engine::GameObject> rifle;
    engine::Ref<engine::GameObject> legLeft;
    engine::Ref<engine::GameObject> legRight;
    engine::Ref<engine::GameObject> body;

    // Rifle pitch at rifleRaise 0: carried pointing down and forward.
    static constexpr float kCarryAngle = 40.0f;

    // Registers the scene type "SoldierPose": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void late_update() override;

private:
    // An angle last written to a part and the rotation it gave.
    struct Written {
        float degrees = 0.0f;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool valid = false;
    };

    void pose_from_state(const engine::Animator& animator);
    // The object's Animator, looked up again when its component list changed.
    const engine::Animator* animator();
    // Sets the part's pitch unless it already has it: an unchanged part keeps its transform
    // stamp, so the colliders below it need no sync.
    void pitch(const engine::Ref<engine::GameObject>& part, float degrees, Written& written);

    engine::Ref<engine::Animator> animator_;
    std::size_t components_seen_ = 0;
    const engine::Component* last_component_seen_ = nullptr;
    std::array<Written, 5> written_{};
};

}  // namespace kw::soldiers
