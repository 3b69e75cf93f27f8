/*
 * Moves an upright capsule through the world by shape sweeps. A move first pushes the capsule out
 * of overlaps, then tries a rise or step-up, a horizontal slide and a descent. The trial is const
 * and collects its outcome in an Attempt, so move can drop it and try again without stepping; only
 * the accepted one is written back. The grounded state and ground height carry over to the next
 * move, where they decide on stepping, snapping down and ledges. After centre_ changes, place must
 * bring the world's body along.
 */
#include "platform/engine/physics/capsule_mover.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/physics/physics_world.hpp"
#include "platform/engine/physics/world_state.hpp"

namespace kw::engine {

namespace {

// Each pass deals with one surface; motion left after the last pass is dropped.
constexpr int kSlideIterations = 4;
// Overlap still left after these passes waits for the next move, which recovers again.
constexpr int kRecoverIterations = 4;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Pushes the capsule out of the deepest body it is inside.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
    const WorldState* state = nullptr;
    const QueryFilter* filter = nullptr;
    const btCollisionObject* self = nullptr;
    // Starting at zero means that points merely touching or apart are never taken.
    float depth = 0.0f;
    glm::vec3 push{0.0f};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return state->accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                              *filter);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports penetration as a negative distance, so -0.03 becomes a depth of 0.03.
        const float d = -point.getDistance();
        if (d > depth) {
            depth = d;
            // The normal points from the second object towards the first.
            const glm::vec3 n = to_glm(point.m_normalWorldOnB);
            // The capsule can be either object of the pair; the sign is chosen so that push leads
            // it out of the other body.
            push = a->getCollisionObject() == self ? n : -n;
        }
        return 0.0f;
    }
};

}  // namespace

// Tells slide how to read a hit: Up counts it as a ceiling, Down counts it as below and stops on
// walkable ground, and Side sorts it by its normal and slides horizontally.
enum class CapsuleMover::Phase { Up, Side, Down };

struct CapsuleMover::Attempt {
    glm::vec3 end{0.0f};
    // Set when the capsule was lifted for a step, whether or not it then came down on a ledge.
    bool stepped = false;
    bool grounded = false;
    glm::vec3 ground_normal{0.0f, 1.0f, 0.0f};
    float ground_y = 0.0f;  // height of the point stood on
    bool below = false;
    bool sides = false;
    bool above = false;
};

// height_ reads radius_, which is declared earlier and so already clamped: radius 0.5 with height
// 0.6 gives height 1.0.
CapsuleMover::CapsuleMover(PhysicsWorld& world, const MoverDesc& desc)
    : world_(world),
      center_(desc.center),
      radius_(std::max(desc.radius, 0.01f)),
      height_(std::max(desc.height, 2.0f * radius_)),
      step_height_(std::max(desc.step_height, 0.0f)),
      slope_limit_(std::clamp(desc.slope_limit, 0.0f, 90.0f)),
      skin_(std::max(desc.skin_width, 0.001f)),
      mask_(desc.collide_mask) {
    BodyDesc body;
    body.kind = BodyKind::Kinematic;
    body.shape.kind = ShapeKind::Capsule;
    body.shape.center = center_;
    body.shape.radius = radius_;
    body.shape.height = height_;
    body.layer = desc.layer;
    body.user = desc.user;
    body.position = desc.position;
    body_ = world_.add_body(body);
    Body& record = *world_.state_->find(body_);
    // Changed on a record that add_body has already set up, so the flags are applied again
    // afterwards.
    record.responds = false;
    WorldState::apply_flags(record);
    // center_ is the offset from the origin and centre_ the capsule's middle in the world. Sweeps
    // start from centre_, and position() takes the offset off again.
    centre_ = desc.position + center_;
}

CapsuleMover::~CapsuleMover() {
    world_.remove_body(body_);
}

glm::vec3 CapsuleMover::position() const {
    return centre_ - center_;
}

void CapsuleMover::teleport(glm::vec3 position) {
    centre_ = position + center_;
    // Without ground the next move neither steps up nor snaps down.
    grounded_ = false;
    place();
}

void CapsuleMover::place() {
    // The body's pose is the origin, because its shape already carries center_ as an offset.
    world_.set_pose(body_, centre_ - center_, glm::quat(1, 0, 0, 0));
}

// With center_.y 1 and height 2 the bottom is at 0; a new height of 1.2 moves center_.y to 0.6 and
// the bottom stays. Growth is not swept, so an overlap it causes is left for the next move to push
// out.
void CapsuleMover::set_height(float height) {
    const float bottom = center_.y - height_ * 0.5f;
    // Must be read before center_ changes, since position() subtracts it.
    const glm::vec3 origin = position();
    height_ = std::max(height, 2.0f * radius_);
    center_.y = bottom + height_ * 0.5f;
    centre_ = origin + center_;
    WorldState& state = *world_.state_;
    ShapeDesc shape;
    shape.kind = ShapeKind::Capsule;
    shape.radius = radius_;
    shape.height = height_;
    state.reshape(*state.find(body_), scaled_dims(shape, glm::vec3(1.0f)), center_);
    place();
}

void CapsuleMover::set_step_height(float metres) {
    step_height_ = std::max(metres, 0.0f);
}

void CapsuleMover::set_slope_limit(float degrees) {
    slope_limit_ = std::clamp(degrees, 0.0f, 90.0f);
}

bool CapsuleMover::walkable(glm::vec3 normal) const {
    // At a limit of 45 degrees the normal's y must be at least about 0.7071; the small tolerance
    // keeps ground exactly at the limit from failing by rounding.
    return normal.y >= std::cos(glm::radians(slope_limit_)) - 1e-4f;
}

MoveResult CapsuleMover::move(glm::vec3 displacement) {
    recover();
    // Taken after recovery, so the reported displacement leaves out the push out of overlaps.
    const glm::vec3 start = centre_;
    const glm::vec3 horizontal{displacement.x, 0.0f, displacement.z};
    const bool may_step = grounded_ && step_height_ > 0.0f && glm::length(horizontal) > 1e-6f;
    Attempt result = attempt(horizontal, displacement.y, may_step);
    // A step that ends on ground too steep to stand on would let the capsule creep up it.
    if (result.stepped && !result.grounded && result.end.y > start.y + 1e-4f) {
        // The first trial changed no member, so this one starts from the same place.
        result = attempt(horizontal, displacement.y, false);
    }
    centre_ = result.end;
    grounded_ = result.grounded;
    // In the air ground_y_ keeps the height last stood on.
    if (grounded_) {
        ground_y_ = result.ground_y;
    }
    place();
    return {centre_ - start, result.grounded, result.ground_normal,
            result.below,    result.sides,    result.above};
}

CapsuleMover::Attempt CapsuleMover::attempt(glm::vec3 horizontal, float vertical,
                                            bool allow_step) const {
    const WorldState& state = *world_.state_;
    const auto& shape = static_cast<const btConvexShape&>(*state.find(body_)->shape);
    const QueryFilter filter{mask_, false, static_cast<int>(body_.index)};

    Attempt out;
    out.end = centre_;
    float raised = 0.0f;
    if (vertical > 0.0f) {
        out.end = slide(out.end, {0.0f, vertical, 0.0f}, Phase::Up, out);
    } else if (allow_step) {
        const auto ceiling = state.sweep_closest(shape, out.end, kUp, step_height_ + skin_, filter);
        // The lift stops a skin below a ceiling: with a 0.3 step, a 0.02 skin and a ceiling 0.2
        // above, it is 0.18.
        raised = ceiling ? std::max(0.0f, ceiling->distance - skin_) : step_height_;
        out.end.y += raised;
        out.stepped = raised > 0.0f;
    }
    out.end = slide(out.end, horizontal, Phase::Side, out);
    if (vertical <= 0.0f) {
        // The descent undoes the lift and adds the fall: raised 0.3 and vertical -0.05 give 0.35
        // to come down. A rising move skips this, so it never ends grounded.
        descend(out, raised - vertical, grounded_);
    }
    return out;
}

// Sweeps along the motion, stops a skin short of the hit, removes the part of the rest that runs
// into the surface and repeats. Flags for what was touched gather in out; the returned centre is
// for the caller to store.
glm::vec3 CapsuleMover::slide(glm::vec3 from, glm::vec3 motion, Phase phase, Attempt& out) const {
    const WorldState& state = *world_.state_;
    const auto& shape = static_cast<const btConvexShape&>(*state.find(body_)->shape);
    const QueryFilter filter{mask_, false, static_cast<int>(body_.index)};

    glm::vec3 at = from;
    glm::vec3 remaining = motion;
    glm::vec3 previous{0.0f};
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < 1e-6f) {
            break;
        }
        const glm::vec3 dir = remaining / length;
        // Looks a skin past the end, so that a surface just beyond it still keeps its gap.
        const auto hit = state.sweep_closest(shape, at, dir, length + skin_, filter);
        if (!hit) {
            at += remaining;
            break;
        }
        // A surface already closer than the skin gives a negative value, which is clamped to zero
        // so the capsule is not moved backwards.
        const float advance = std::clamp(hit->distance - skin_, 0.0f, length);
        at += dir * advance;
        glm::vec3 n = hit->normal;
        if (phase == Phase::Up) {
            out.above = true;
        } else if (phase == Phase::Down || walkable(n)) {
            // Only a surface facing clearly downwards counts as above; a slightly overhanging wall
            // with normal y -0.3 counts as a side.
            out.below = true;
        } else if (n.y < -0.5f) {
            out.above = true;
        } else {
            out.sides = true;
        }
        if (phase == Phase::Down && walkable(n)) {
            out.grounded = true;
            out.ground_normal = n;
            out.ground_y = hit->point.y;
            break;
        }
        remaining = dir * (length - advance);
        if (phase == Phase::Side) {
            // Sideways motion never climbs: the step-up before it does, so that nothing taller
            // than the step height is walked onto, not even on the capsule's rounded bottom.
            n.y = 0.0f;
            // A floor or ceiling with a vertical normal leaves no horizontal direction to slide
            // along, so the motion ends.
            if (glm::length(n) < 1e-4f) {
                break;
            }
            n = glm::normalize(n);
        }
        // A rest of (1, 0, 1) against normal (-1, 0, 0) becomes (0, 0, 1), which runs along the
        // wall.
        remaining -= glm::dot(remaining, n) * n;
        if (i > 0 && glm::dot(remaining, previous) < 0.0f) {
            // Caught between two surfaces: only their crease is free.
            const glm::vec3 crease = glm::cross(previous, n);
            if (glm::length(crease) < 1e-4f) {
                break;
            }
            const glm::vec3 c = glm::normalize(crease);
            // In the Side phase both normals are horizontal, so the crease is vertical and nothing
            // of the motion remains: the capsule stops in the corner.
            remaining = c * glm::dot(remaining, c);
        }
        previous = n;
    }
    return at;
}

// Brings the capsule down by needed, or onto ground met on the way. Walkable ground holds it,
// steep ground turns the rest of the fall into a slide, and snap lets it follow ground that drops
// away by up to a step.
void CapsuleMover::descend(Attempt& out, float needed, bool snap) const {
    const WorldState& state = *world_.state_;
    const auto& shape = static_cast<const btConvexShape&>(*state.find(body_)->shape);
    const QueryFilter filter{mask_, false, static_cast<int>(body_.index)};

    // Look a skin further than the fall so that ground just under the feet counts, and a step
    // further when snapping down slopes and stairs.
    const float reach = needed + skin_ + (snap ? step_height_ : 0.0f);
    // The extra skin makes up for the one taken off in land: needed 0.05, skin 0.02 and a 0.3 step
    // give a reach of 0.37 and a sweep of 0.39.
    const auto hit = state.sweep_closest(shape, out.end, -kUp, reach + skin_, filter);
    if (!hit) {
        out.end.y -= needed;
        return;
    }
    const float land = std::max(0.0f, hit->distance - skin_);
    // Stepping onto a ledge no taller than a step, the rounded bottom meets its edge at a tilt;
    // what is stood on is the ledge's top. Walking off an edge (ending lower) or against a
    // taller ledge the tilt is the truth: the capsule slides off.
    const bool onto_ledge = out.stepped && out.end.y - land >= centre_.y - 1e-3f &&
                            hit->point.y - ground_y_ <= step_height_ + 1e-3f;
    const glm::vec3 ground =
        onto_ledge ? surface_normal(hit->index, hit->point, hit->normal, out.end) : hit->normal;
    if (walkable(ground)) {
        if (land <= needed + skin_ || snap) {
            // land may exceed needed: when snapping to a stair 0.2 down with 0.05 needed, the
            // capsule drops the whole 0.2 and stays grounded.
            out.end.y -= land;
            out.grounded = true;
            out.ground_normal = ground;
            out.ground_y = hit->point.y;
            out.below = true;
        } else {
            out.end.y -= needed;
        }
        return;
    }
    // The steep surface lies beyond this fall, so it is not touched yet.
    if (land >= needed) {
        out.end.y -= needed;
        return;
    }
    out.end.y -= land;
    out.below = true;
    // Only the rest of the fall is slid: needed 0.35 and land 0.1 leave -0.25. The slide can still
    // reach walkable ground and set grounded.
    out.end = slide(out.end, {0.0f, land - needed, 0.0f}, Phase::Down, out);
}

glm::vec3 CapsuleMover::surface_normal(std::uint32_t index, glm::vec3 point, glm::vec3 normal,
                                       glm::vec3 centre) const {
    // The normal of the surface itself, from a short ray just past the contact.
    glm::vec3 away = point - centre;
    away.y = 0.0f;
    const float spread = glm::length(away);
    // A contact straight below the centre has no outward direction, so the ray is then not
    // shifted.
    away = spread > 1e-4f ? away / spread : glm::vec3(0.0f);
    // The ray runs from 5 cm above the contact to 5 cm below it, 1 cm outwards from the capsule's
    // axis, so that it meets the top of a ledge and not its edge.
    const glm::vec3 from = point + kUp * 0.05f + away * 0.01f;
    const glm::vec3 to = from - kUp * 0.1f;

    btCollisionObject* object = world_.state_->slots[index].rigid.get();
    btCollisionWorld::ClosestRayResultCallback ray(to_bt(from), to_bt(to));
    const btTransform ray_from(btQuaternion::getIdentity(), to_bt(from));
    const btTransform ray_to(btQuaternion::getIdentity(), to_bt(to));
    // Tests only the body that was hit, so a neighbouring one cannot supply the normal.
    btCollisionWorld::rayTestSingle(ray_from, ray_to, object, object->getCollisionShape(),
                                    object->getWorldTransform(), ray);
    // A miss or a face not turned upwards falls back to the normal found by the sweep.
    if (ray.hasHit() && ray.m_hitNormalWorld.y() > 0.0f) {
        return glm::normalize(to_glm(ray.m_hitNormalWorld));
    }
    return normal;
}

void CapsuleMover::recover() {
    WorldState& state = *world_.state_;
    btRigidBody* self = state.find(body_)->rigid.get();
    const QueryFilter filter{mask_, false, static_cast<int>(body_.index)};
    for (int i = 0; i < kRecoverIterations; ++i) {
        // The contact test works from the body's pose, so each push has to be placed before
        // testing again.
        place();
        DeepestContact contact;
        contact.state = &state;
        contact.filter = &filter;
        contact.self = self;
        state.world.contactTest(self, contact);
        if (contact.depth <= 1e-4f) {
            break;
        }
        // The extra millimetre clears the surface instead of leaving the capsule touching it:
        // depth 0.03 moves it 0.031.
        centre_ += contact.push * (contact.depth + 1e-3f);
    }
}

}  // namespace kw::engine
