/*
 * Keeps the bodies of a physics world in step with the scene's colliders, steps that world, passes
 * its contact events to component hooks and answers spatial queries. Colliders enter through add
 * and leave through remove; in between, the moving ones and those reported as moved are looked at
 * again before a step or a stale query. The world knows a collider only by a 64-bit user value, so
 * events and hits go through collider_of, which drops colliders on their way out. Casts may be
 * answered early from a batch of forecasts, and queued linecasts are answered together at the end
 * of the frame.
 */
#include "platform/engine/physics/physics_system.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"

namespace kw::engine {

namespace {

constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

// A cast's arguments as bits: two casts whose bits agree get the same answer from one world
// (-0 and 0, or two NaNs, need not).
std::array<std::uint32_t, 10> bits_of(const CastQuery& q) {
    const auto b = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return {b(q.origin.x),
            b(q.origin.y),
            b(q.origin.z),
            b(q.direction.x),
            b(q.direction.y),
            b(q.direction.z),
            b(q.max_distance),
            b(q.radius),
            q.mask,
            q.include_triggers ? 1u : 0u};
}

// Compares bits, not floats, so a query holding a NaN still matches its own copy, and a needless
// mismatch costs only a fresh cast.
bool same_bits(const CastQuery& a, const CastQuery& b) {
    return bits_of(a) == bits_of(b);
}

// Different queries can share a hash, so a match has to be confirmed with same_bits.
std::uint64_t query_bits(const CastQuery& q) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the words
    for (std::uint32_t word : bits_of(q)) {
        hash ^= word;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Runs `hook` on every enabled component of the collider's object and, when the collider rides
// on a parent's rigid body, of that body's object too.
template <typename Hook>
void notify(Collider& collider, Hook hook) {
    std::vector<GameObject*> objects{&collider.game_object()};
    if (Rigidbody* rb = collider.attached_rigidbody(); rb && &rb->game_object() != objects[0])
        objects.push_back(&rb->game_object());
    for (GameObject* object : objects) {
        // Callbacks may add or destroy components.
        std::vector<Ref<Component>> targets;
        // The hooks run over this copy, not the live list, which a hook may change. Components
        // added to the object by one of these hooks are not called for this event.
        for (const auto& c : object->components())
            targets.emplace_back(c.get());
        for (const Ref<Component>& ref : targets) {
            // Looked up just before the call: an earlier hook may have removed or disabled this
            // component.
            Component* c = ref.get();
            if (c != nullptr && c->is_active_and_enabled())
                hook(*c);
        }
    }
}

}  // namespace

// Returns the colliders in the order they were enabled, without the null gaps that remove leaves
// and without those already being destroyed.
std::vector<Collider*> PhysicsSystem::colliders() const {
    std::vector<Collider*> out;
    for (Collider* c : colliders_) {
        if (c != nullptr && !c->is_destroying() && !c->game_object().is_destroying())
            out.push_back(c);
    }
    return out;
}

// Splits the user value into the two 32-bit numbers that Trackable::resolve takes:
// 0x0000000500000002 gives 5 and 2. Returns null when they lead to no collider, or to one that is
// unregistered or being destroyed itself or with its object. Callers must expect null even for a
// hit the world has just reported.
Collider* PhysicsSystem::collider_of(std::uint64_t user) const {
    Trackable* target = Trackable::resolve(static_cast<std::uint32_t>(user >> 32),
                                           static_cast<std::uint32_t>(user & 0xFFFFFFFFu));
    auto* c = dynamic_cast<Collider*>(target);
    if (c == nullptr || !c->registered_ || c->is_destroying() || c->game_object().is_destroying())
        return nullptr;
    return c;
}

// Null settings or an empty object give the default gravity. Anything but a "gravity" array of
// exactly three numbers throws, and since the world is touched only after the loop, a throw leaves
// its gravity as it was.
void PhysicsSystem::read_settings(const nlohmann::json* settings) {
    glm::vec3 gravity = kDefaultGravity;
    if (settings != nullptr) {
        if (!settings->is_object())
            throw std::invalid_argument("physics settings: expected an object");
        for (const auto& [key, value] : settings->items()) {
            if (key != "gravity")
                throw std::invalid_argument("physics settings: unknown key \"" + key + "\"");
            if (!value.is_array() || value.size() != 3 ||
                !std::all_of(value.begin(), value.end(),
                             [](const nlohmann::json& n) { return n.is_number(); })) {
                throw std::invalid_argument("physics settings: gravity expects [x, y, z], got " +
                                            value.dump());
            }
            gravity = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
        }
    }
    world_.set_gravity(gravity);
}

// Registers a collider and builds its body at once, without waiting for the next sync. A second
// call for a registered collider does nothing. The collider records its own position in the list
// so that remove can find it without a search.
void PhysicsSystem::add(Collider& collider) {
    if (collider.registered_)
        return;
    engine_ = &collider.engine();
    collider.list_index_ = colliders_.size();
    colliders_.push_back(&collider);
    collider.registered_ = true;
    collider.physics_ = this;
    collider.transform().add_watcher(collider);
    collider.sync_body(world_);
    // built_ describes the body that sync_body has just made, so the kind can be tested only after
    // that call.
    if (collider.built_.kind != BodyKind::Static)
        moving_stale_ = true;
    // A character controller makes the colliders below it kinematic; the next sync also looks
    // again at this one, whose moves later in this round the transform no longer tells.
    collider.transform().tell_watchers_below();
}

void PhysicsSystem::remove(Collider& collider) {
    if (!collider.registered_)
        return;
    // The list of moving colliders holds this one only if it was built moving.
    if (collider.built_.kind != BodyKind::Static)
        moving_stale_ = true;
    collider.release_body(world_);
    collider.registered_ = false;
    collider.physics_ = nullptr;
    collider.transform().remove_watcher(collider);
    // The moved list holds raw pointers that the next sync follows, so a removed collider must not
    // stay on it.
    unlist_moved(collider);
    collider.transform().tell_watchers_below();
    // A null gap keeps the list_index_ of every other collider valid. Compaction waits for more
    // than 64 gaps that fill over half the list: with 200 entries, 100 gaps stay and the 101st
    // triggers it.
    colliders_[collider.list_index_] = nullptr;
    // Erasing one by one would make unloading a scene quadratic.
    if (++gaps_ > 64 && 2 * gaps_ > colliders_.size())
        compact();
}

// Closes the gaps without changing the order, so list_index_ still sorts colliders by when they
// were enabled, which sync_due relies on.
void PhysicsSystem::compact() {
    std::erase(colliders_, nullptr);
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        colliders_[i]->list_index_ = i;
    gaps_ = 0;
}

// The flag keeps a collider on the list once, however many moves are reported before the next
// sync.
void PhysicsSystem::moved(Collider& collider) {
    if (!collider.moved_listed_) {
        collider.moved_listed_ = true;
        moved_.push_back(&collider);
    }
}

void PhysicsSystem::unlist_moved(Collider& collider) {
    if (collider.moved_listed_) {
        collider.moved_listed_ = false;
        std::erase(moved_, &collider);
    }
}

// Brings one body up to date. The moving list goes stale only when the body crosses between static
// and not static; a change between two other kinds leaves its membership alone.
void PhysicsSystem::sync(Collider& collider) {
    if (!collider.registered_)
        return;
    const bool was_static = collider.built_.kind == BodyKind::Static;
    collider.sync_body(world_);
    if (was_static != (collider.built_.kind == BodyKind::Static))
        moving_stale_ = true;
}

// Rebuilds the list of non-static colliders only when add, remove or sync has marked it stale. The
// reference shows the list as of this call, so ask again after any of those.
const std::vector<Collider*>& PhysicsSystem::moving() {
    if (moving_stale_) {
        moving_.clear();
        for (Collider* c : colliders_) {
            if (c != nullptr && c->built_.kind != BodyKind::Static)
                moving_.push_back(c);
        }
        moving_stale_ = false;
    }
    return moving_;
}

// Picks the colliders that may be out of date and syncs those that say they need it. Stamping each
// with the pass number keeps one that is both moving and reported as moved from being picked
// twice, with no set to search.
void PhysicsSystem::sync_due() {
    ++pass_;
    due_.clear();
    auto pick = [&](Collider* c) {
        if (c->due_pass_ != pass_) {
            c->due_pass_ = pass_;
            due_.push_back(c);
        }
    };
    // Non-static colliders are looked at in every pass, whether or not a move was reported.
    for (Collider* c : moving())
        pick(c);
    for (Collider* c : moved_) {
        // Cleared so that a later move can list the collider again.
        c->moved_listed_ = false;
        pick(c);
    }
    moved_.clear();
    // Counts the colliders examined, not the bodies changed.
    checked_ += due_.size();
    // The order of enabling, as a full sync would go: bodies rebuilt together get their slots
    // in the same order every run.
    std::sort(due_.begin(), due_.end(),
              [](const Collider* a, const Collider* b) { return a->list_index_ < b->list_index_; });
    // Walks due_ and not the moving list, because a sync can make that list stale.
    for (Collider* c : due_) {
        if (c->registered_ && c->needs_sync(world_))
            sync(*c);
    }
}

void PhysicsSystem::sync_transforms() {
    // Moves from here on are told again.
    Transform::next_round();
    sync_due();
    stale_ = false;
    if (engine_ != nullptr)
        synced_frame_ = engine_->time().frame_count;
}

// Queries in one frame share a single sync unless something marks the state stale in between, as
// fixed_step does.
void PhysicsSystem::sync_if_stale() {
    if (stale_ || (engine_ != nullptr && engine_->time().frame_count != synced_frame_))
        sync_transforms();
}

// Transforms go into the world, the world steps, the results come back, and only then do contact
// hooks run, so that hooks see the positions after the step.
void PhysicsSystem::fixed_step(float dt) {
    sync_transforms();
    world_.step(dt);
    for (Collider* c : moving()) {
        // Only dynamic bodies are written back to their transforms.
        if (c->built_.kind == BodyKind::Dynamic && world_.contains(c->body_))
            c->write_back(world_);
    }
    // Callbacks and later fixed updates move things again.
    stale_ = true;
    // The stale mark above is set before delivery, so a query made inside a hook syncs first.
    for (const ContactEvent& event : world_.take_events())
        deliver(event);
}

// Tells both sides of a contact about each other, a first. If either collider is already gone,
// neither side hears of it. CollisionExit events are dropped, as no hook is called for them here.
void PhysicsSystem::deliver(const ContactEvent& event) {
    if (event.kind == ContactKind::CollisionExit)
        return;
    // Both stay in memory until the end of the frame; live() tells whether a callback of this
    // step destroyed one of them.
    Collider* found_a = collider_of(event.user_a);
    Collider* found_b = collider_of(event.user_b);
    if (found_a == nullptr || found_b == nullptr)
        return;
    Collider& a = *found_a;
    Collider& b = *found_b;
    auto live = [&] { return collider_of(event.user_a) && collider_of(event.user_b); };
    switch (event.kind) {
        case ContactKind::CollisionEnter: {
            // Each side is given the other collider, and the normal is flipped for b: if a
            // receives (0, 1, 0), b receives (0, -1, 0).
            const Collision to_a{&b, &b.game_object(), event.point, event.normal,
                                 event.relative_speed};
            const Collision to_b{&a, &a.game_object(), event.point, -event.normal,
                                 event.relative_speed};
            notify(a, [&](Component& c) { ComponentHooks::collision_enter(c, to_a); });
            if (live())
                notify(b, [&](Component& c) { ComponentHooks::collision_enter(c, to_b); });
            break;
        }
        case ContactKind::TriggerEnter:
            notify(a, [&](Component& c) { ComponentHooks::trigger_enter(c, b); });
            if (live())
                notify(b, [&](Component& c) { ComponentHooks::trigger_enter(c, a); });
            break;
        case ContactKind::TriggerExit:
            notify(a, [&](Component& c) { ComponentHooks::trigger_exit(c, b); });
            if (live())
                notify(b, [&](Component& c) { ComponentHooks::trigger_exit(c, a); });
            break;
        case ContactKind::CollisionExit:
            break;
    }
}

// Keeps the order of the hits but drops those whose collider no longer counts, so the result can
// be shorter than the input.
std::vector<RaycastHit> PhysicsSystem::to_hits(const std::vector<Hit>& hits) const {
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) {
        Collider* c = collider_of(h.user);
        if (c == nullptr)
            continue;
        out.push_back(
            {c, &c->game_object(), h.point, h.normal, h.distance, c->attached_rigidbody()});
    }
    return out;
}

std::vector<RaycastHit> PhysicsSystem::raycast_all(glm::vec3 origin, glm::vec3 direction,
                                                   float max_distance, std::uint32_t mask,
                                                   bool include_triggers) {
    return cast_all({origin, direction, max_distance, 0.0f, mask, include_triggers});
}

// Common path of the casts that return every hit: sync, try the forecasts, then ask the world,
// with a ray for radius 0 and a sphere otherwise.
std::vector<RaycastHit> PhysicsSystem::cast_all(const CastQuery& asked) {
    sync_if_stale();
    CastQuery query = asked;
    // The negated test also turns a NaN radius into 0. run_forecasts does the same, which the
    // bitwise match between asked and forecast casts depends on.
    if (!(query.radius > 0.0f))
        query.radius = 0.0f;
    // The pointer leads into the forecast results, which the next batch overwrites, so the hits
    // are converted at once.
    if (const std::vector<Hit>* hits = forecast_answer(query)) {
        ++forecast_answers_;
        return to_hits(*hits);
    }
    if (query.radius > 0.0f) {
        return to_hits(world_.sphere_cast_all(query.origin, query.radius, query.direction,
                                              query.max_distance, query.mask,
                                              query.include_triggers));
    }
    return to_hits(world_.ray_cast_all(query.origin, query.direction, query.max_distance,
                                       query.mask, query.include_triggers));
}

// The function is asked for a cast in each batch while its owner is enabled, and is dropped once
// the owner is gone.
void PhysicsSystem::add_cast_forecast(Component& owner, CastForecast forecast) {
    forecasts_.push_back({Ref<Component>(&owner), std::move(forecast)});
}

void PhysicsSystem::remove_cast_forecasts(const Component& owner) {
    std::erase_if(forecasts_, [&](const Forecast& f) {
        const Component* c = f.owner.get();
        return c == nullptr || c == &owner;
    });
}

// Returns the batched hits for exactly this query, or null when the caller must cast for itself.
// The batch runs lazily, on the first cast of a pass, and its answers hold only while the world's
// version is the one they were computed for.
const std::vector<Hit>* PhysicsSystem::forecast_answer(const CastQuery& query) {
    if (forecasts_.empty())
        return nullptr;
    // A pass is one pair of frame and fixed step counts: going from (12, 30) to (12, 31) within a
    // frame starts a new one.
    const std::pair pass{engine_ != nullptr ? engine_->time().frame_count : 0,
                         engine_ != nullptr ? engine_->time().fixed_step_count : 0};
    if (pass != forecast_pass_) {
        forecast_pass_ = pass;
        forecast_retried_ = false;
        run_forecasts();
    } else if (forecast_version_ != world_.version() && !forecast_served_ && !forecast_retried_) {
        // The world changed before the batch served anything (a cast in a fixed update, before
        // the step): once a pass, the forecasts are asked again.
        forecast_retried_ = true;
        run_forecasts();
    }
    // The world has changed since the batch and no rerun was due, so its answers are out of date.
    if (forecast_version_ != world_.version())
        return nullptr;
    // Equal hashes can come from different queries or from two owners forecasting the same cast;
    // the first with identical bits will do.
    const auto [first, last] = forecast_index_.equal_range(query_bits(query));
    for (auto it = first; it != last; ++it) {
        if (same_bits(forecast_queries_[it->second], query)) {
            // Once a batch has served an answer, it is not run again in the same pass.
            forecast_served_ = true;
            return &forecast_hits_[it->second];
        }
    }
    return nullptr;
}

// Collects one cast from each willing owner, has the world answer them as a batch, and indexes
// them by hash. Queries and hits share positions, so the index stores just the number.
void PhysicsSystem::run_forecasts() {
    forecast_queries_.clear();
    std::erase_if(forecasts_, [](const Forecast& f) { return f.owner.get() == nullptr; });
    for (const Forecast& f : forecasts_) {
        const Component* owner = f.owner.get();
        if (!owner->is_active_and_enabled() || owner->is_destroying())
            continue;
        // An empty result means that the owner expects no cast this time.
        if (std::optional<CastQuery> query = f.forecast()) {
            if (!(query->radius > 0.0f))
                query->radius = 0.0f;
            forecast_queries_.push_back(*query);
        }
    }
    // casts_all answers only as many queries as there are output slots, so the sizes must agree.
    forecast_hits_.resize(forecast_queries_.size());
    world_.casts_all(forecast_queries_, forecast_hits_);
    forecast_index_.clear();
    for (std::size_t i = 0; i < forecast_queries_.size(); ++i)
        forecast_index_.emplace(query_bits(forecast_queries_[i]), i);
    forecast_version_ = world_.version();
    forecast_served_ = false;
}

// Asks the world for the nearest hit alone, which is cheaper than collecting all of them, and
// falls back to the full list only when that hit's collider no longer counts.
std::optional<RaycastHit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction,
                                                 float max_distance, std::uint32_t mask,
                                                 bool include_triggers) {
    sync_if_stale();
    const std::optional<Hit> nearest =
        world_.ray_cast(origin, direction, max_distance, mask, include_triggers);
    if (!nearest)
        return std::nullopt;
    if (Collider* c = collider_of(nearest->user)) {
        return RaycastHit{c,
                          &c->game_object(),
                          nearest->point,
                          nearest->normal,
                          nearest->distance,
                          c->attached_rigidbody()};
    }
    // The nearest collider goes at the end of this frame and counts no more: the next one does.
    auto hits = raycast_all(origin, direction, max_distance, mask, include_triggers);
    if (hits.empty())
        return std::nullopt;
    // The world sorts its hits by distance and to_hits keeps that order, so the front is the
    // nearest collider that still counts.
    return hits.front();
}

std::vector<RaycastHit> PhysicsSystem::sphere_cast_all(glm::vec3 origin, float radius,
                                                       glm::vec3 direction, float max_distance,
                                                       std::uint32_t mask, bool include_triggers) {
    return cast_all({origin, direction, max_distance, radius, mask, include_triggers});
}

// Sweeps for every hit and keeps the first. A body already touching the sphere at its start comes
// at distance 0 and so wins over those further along.
std::optional<RaycastHit> PhysicsSystem::sphere_cast(glm::vec3 origin, float radius,
                                                     glm::vec3 direction, float max_distance,
                                                     std::uint32_t mask, bool include_triggers) {
    auto hits = sphere_cast_all(origin, radius, direction, max_distance, mask, include_triggers);
    if (hits.empty())
        return std::nullopt;
    return hits.front();
}

// Ignores triggers, and a line of zero length hits nothing. The unscaled difference can serve as
// the direction because the world normalizes it: (0, 0, 0) to (0, 0, 5) casts 5 units along z.
std::optional<RaycastHit> PhysicsSystem::linecast(glm::vec3 from, glm::vec3 to,
                                                  std::uint32_t mask) {
    const float length = glm::length(to - from);
    if (length <= 0.0f)
        return std::nullopt;
    return raycast(from, to - from, length, mask, false);
}

// Gives the answers of linecast for many lines in one batch. Only as many lines as the shorter
// span holds are answered, and further entries of out stay untouched.
void PhysicsSystem::linecasts(std::span<const Linecast> lines,
                              std::span<std::optional<RaycastHit>> out) {
    const std::size_t count = std::min(lines.size(), out.size());
    sync_if_stale();
    world_lines_.clear();
    for (std::size_t i = 0; i < count; ++i)
        world_lines_.push_back({lines[i].from, lines[i].to, lines[i].mask, false});
    world_hits_.resize(count);
    world_.line_tests(world_lines_, world_hits_);
    for (std::size_t i = 0; i < count; ++i) {
        const Linecast& line = lines[i];
        const std::optional<Hit>& nearest = world_hits_[i];
        // The world tests a point for lines this short; a linecast casts them as rays.
        if (glm::length(line.to - line.from) <= 1e-6f) {
            out[i] = linecast(line.from, line.to, line.mask);
        } else if (!nearest) {
            out[i] = std::nullopt;
        } else if (Collider* c = collider_of(nearest->user)) {
            out[i] = RaycastHit{c,
                                &c->game_object(),
                                nearest->point,
                                nearest->normal,
                                nearest->distance,
                                c->attached_rigidbody()};
        } else {
            // The nearest collider is on its way out, so this line is cast again alone to find
            // what lies behind it.
            out[i] = linecast(line.from, line.to, line.mask);
        }
    }
}

// The answer comes through done at the end of the frame, and is dropped silently if the owner is
// gone or being destroyed by then.
void PhysicsSystem::queue_linecast(Component& owner, const Linecast& line, LinecastDone done) {
    queued_.push_back({Ref<Component>(&owner), line, std::move(done)});
}

// Answers the queued linecasts in rounds. A done callback may queue more: those land in queued_,
// which the swap has emptied, and are answered in the next round of the same call. The loop ends
// only when a round queues nothing new.
void PhysicsSystem::end_of_frame() {
    while (!queued_.empty()) {
        answering_.swap(queued_);
        batch_lines_.clear();
        for (const QueuedLine& q : answering_)
            batch_lines_.push_back(q.line);
        batch_hits_.resize(batch_lines_.size());
        linecasts(batch_lines_, batch_hits_);
        for (std::size_t i = 0; i < answering_.size(); ++i) {
            // Checked right before each call, since an earlier callback in this round may have
            // destroyed the owner.
            Component* owner = answering_[i].owner.get();
            if (owner != nullptr && !owner->is_destroying() &&
                !owner->game_object().is_destroying())
                answering_[i].done(batch_hits_[i]);
        }
        // Must be empty before the next swap, or the lines just answered would return to the
        // queue.
        answering_.clear();
    }
}

// Lists the colliders touching the sphere; the world treats a negative radius as 0, which asks
// what holds the center point.
std::vector<Collider*> PhysicsSystem::overlap_sphere(glm::vec3 center, float radius,
                                                     std::uint32_t mask, bool include_triggers) {
    sync_if_stale();
    std::vector<Collider*> out;
    for (BodyId id : world_.overlap_sphere(center, radius, mask, include_triggers)) {
        if (Collider* c = collider_of(world_.user(id)))
            out.push_back(c);
    }
    return out;
}

}  // namespace kw::engine
