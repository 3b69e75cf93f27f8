/*
 * Runs the game frame by frame and owns its objects. frame() advances the clocks, then runs
 * starts, fixed steps, updates, routines, scheduled calls, systems and late updates, and frees
 * destroyed objects last. New components are filed in the pass lists at once but get awake() only
 * when their object is live and active. Destroying only marks and queues; remove_destroyed() later
 * runs the last callbacks and frees the memory. Callbacks may create, destroy or move objects at
 * nearly any point, which is why many loops use copies, indexes or flags set in advance.
 */
#include "platform/engine/core/engine.hpp"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "platform/engine/core/scene_error.hpp"

namespace kw::engine {

// The later members read config_ and not the parameter, which has been moved from by then; config_
// must therefore stay declared before them. Without an asset folder the build list is empty and no
// file is read.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      routines_(time_),
      scheduler_(time_),
      prefabs_(config_.asset_dir / "prefabs"),
      build_list_(config_.asset_dir.empty() ? BuildList()
                                            : BuildList(config_.asset_dir / "scenes")) {}

Engine::~Engine() {
    // Tear down without running game callbacks: the process or test is finishing.
    objects_.clear();
}

// Negative scales become 0, which stops game time and fixed steps while the unscaled clock goes
// on.
void Engine::set_time_scale(float scale) {
    time_.time_scale = std::max(0.0f, scale);
}
// Kept at 0 or above because frame() uses it as the upper bound of std::clamp, which is undefined
// when that bound lies below the lower one.
void Engine::set_max_delta_time(float seconds) {
    time_.max_delta_time = std::max(0.0f, seconds);
}

void Engine::frame(float real_dt) {
    // After a long stall game time advances by the cap only. With a cap of 0.1 and a scale of 0.5,
    // a frame of 0.5 seconds gives an unscaled delta of 0.1 and a delta of 0.05.
    const float capped = std::clamp(real_dt, 0.0f, time_.max_delta_time);
    time_.unscaled_delta_time = capped;
    input_.set_frame_seconds(capped);
    time_.unscaled_time += capped;
    time_.delta_time = capped * time_.time_scale;
    time_.time += time_.delta_time;
    // Moves a fifth of the way to the new value each frame: from 0.010 with a delta of 0.020 it
    // goes to 0.012. The first frame takes the delta as it is, since there is nothing to smooth
    // from.
    time_.smooth_delta_time =
        time_.frame_count == 0
            ? time_.delta_time
            : time_.smooth_delta_time + (time_.delta_time - time_.smooth_delta_time) * 0.2f;
    ++time_.frame_count;

    // Starts go first because the passes below skip a component whose start() is still pending.
    run_starts();
    run_fixed_steps();
    each_component([](Component& c) { c.update(); }, updaters_, &Component::no_update_,
                   &idle_types_.update);
    routines_.run_frame_pass();
    scheduler_.run_due();
    for (auto& s : systems_)
        s->frame_step(time_.delta_time);
    each_component([](Component& c) { c.late_update(); }, late_updaters_,
                   &Component::no_late_update_, &idle_types_.late_update);

    // Systems finish the frame while destroyed objects are still in memory; the removal on the
    // next line frees them.
    for (auto& s : systems_)
        s->end_of_frame();
    remove_destroyed();
    // Placed after the passes and the clean-up, so no component list is being walked at this
    // point.
    carry_out_scene_load();
    input_.end_frame();
}

// Passes no skip flag, so components_ is not thinned out the way the update lists are.
void Engine::draw_gizmos() {
    each_component([](Component& c) { c.on_draw_gizmos(); }, components_);
}

// Callers set this state before they call on_enable(), so the hook already sees the component as
// enabled. Switching a component off and on before its start() queues it twice; run_starts()
// ignores the second entry.
void Engine::enable_now(Component& c) {
    c.enabled_now_ = true;
    if (c.start_pending_)
        start_ready_.push_back(&c);
}

void Engine::run_starts() {
    if (start_ready_.empty())
        return;
    // Creation order, as a walk over every component would go: one enabled during the pass
    // starts in it when it was created after the one starting now, else in the next pass.
    const auto later = [](const Component* a, const Component* b) {
        // The standard heap keeps the largest element on top, so the reversed comparison brings
        // out the oldest component first.
        return a->sequence_ > b->sequence_;
    };
    std::vector<Component*> next;
    // The queue is emptied into the pass, so start_ready_ collects only what is enabled from here
    // on.
    start_pass_ = std::exchange(start_ready_, {});
    std::make_heap(start_pass_.begin(), start_pass_.end(), later);
    while (!start_pass_.empty()) {
        std::pop_heap(start_pass_.begin(), start_pass_.end(), later);
        Component* c = start_pass_.back();
        start_pass_.pop_back();
        // Catches components started through an earlier entry, disabled since, or destroyed. A
        // disabled one is not lost: enable_now() queues it again.
        if (!c->start_pending_ || !c->enabled_now_ || c->destroying_)
            continue;
        // Cleared before the call, so that a component which switches itself off and on inside
        // start() is not started twice.
        c->start_pending_ = false;
        c->start();
        // Say 3 and 7 are waiting and the start() of 3 enables 2 and 5. Then 5 joins the heap and
        // starts before 7, while 2 waits for the next pass.
        for (Component* ready : std::exchange(start_ready_, {})) {
            if (ready->sequence_ > c->sequence_) {
                start_pass_.push_back(ready);
                std::push_heap(start_pass_.begin(), start_pass_.end(), later);
            } else {
                next.push_back(ready);
            }
        }
    }
    start_ready_ = std::move(next);
}

// Runs as many whole steps as the saved time allows and carries the rest over: with a step of
// 0.02, a saved 0.05 gives two steps and leaves 0.01. The step length must be above 0, or the loop
// would not end.
void Engine::run_fixed_steps() {
    if (time_.time_scale <= 0.0f)
        return;
    fixed_accumulator_ += time_.delta_time;
    const float frame_delta = time_.delta_time;
    // The small tolerance keeps rounding from pushing a step that is due into the next frame.
    while (fixed_accumulator_ + 1e-7 >= time_.fixed_delta_time) {
        fixed_accumulator_ -= time_.fixed_delta_time;
        ++time_.fixed_step_count;
        time_.fixed_time += time_.fixed_delta_time;
        // Code run by the step reads the step length from delta_time; the frame's own value is put
        // back after each step.
        time_.delta_time = time_.fixed_delta_time;
        each_component([](Component& c) { c.fixed_update(); }, fixed_updaters_,
                       &Component::no_fixed_update_, &idle_types_.fixed_update);
        for (auto& s : systems_)
            s->fixed_step(time_.fixed_delta_time);
        routines_.run_fixed_step_pass();
        time_.delta_time = frame_delta;
    }
}

// Calls one hook on the started, enabled components of a list. The empty base hook raises the skip
// flag, which shows that a type does not override it; the type is then remembered as idle and
// leaves the list. An override must therefore not call the base version, or its whole type would
// stop being called.
template <typename Hook>
void Engine::each_component(Hook hook, std::vector<Component*>& list, bool Component::*skip,
                            std::unordered_set<std::type_index>* idle) {
    // Components added by a hook land behind this count and wait for the next pass.
    const std::size_t count = list.size();
    bool idle_found = false;
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (skip != nullptr && c->*skip)
            continue;
        if (c->destroying_ || !c->enabled_now_ || c->start_pending_)
            continue;
        hook(*c);
        if (skip != nullptr && c->*skip) {
            idle->insert(std::type_index(typeid(*c)));
            idle_found = true;
        }
    }
    if (idle_found) {
        // Done after the walk, since erasing during it would shift the positions. It also drops
        // components of an idle type that have not been called yet.
        std::erase_if(list, [skip, idle](Component* c) {
            return c->*skip || idle->contains(std::type_index(typeid(*c)));
        });
    }
}

// Has to run before the memory is freed, because each test reads removed_ through the stored
// pointer.
void Engine::drop_removed_components() {
    const auto removed = [](Component* c) { return c->removed_; };
    std::erase_if(components_, removed);
    std::erase_if(fixed_updaters_, removed);
    std::erase_if(updaters_, removed);
    std::erase_if(late_updaters_, removed);
    type_lists_.drop_if([](const Component& c) { return c.removed_; });
    std::erase_if(start_ready_, removed);
    std::erase_if(start_pass_, removed);
}

// The object is not live yet, so it is in neither index and searches cannot find it until
// create_object() or mark_live() files it.
GameObject& Engine::new_object(std::string name) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    objects_.back()->sequence_ = next_sequence_++;
    return *objects_.back();
}

GameObject& Engine::create_object(std::string name, GameObject* parent) {
    GameObject& o = new_object(std::move(name));
    if (parent != nullptr)
        o.transform().set_parent(&parent->transform(), false);
    o.live_ = true;
    index_add(o);
    return o;
}

// Buckets stay in creation order, so searches return the oldest match. Inserting sequence 7 into
// 2, 5, 9 walks back past 9 and gives 2, 5, 7, 9; this happens when an older object is renamed or
// retagged.
void Engine::index_insert(Index& index, const std::string& key, GameObject& object) {
    std::vector<GameObject*>& objects = index[key];
    // Nearly always the newest object: the search only walks back from the end.
    auto at = objects.end();
    while (at != objects.begin() && (*(at - 1))->sequence_ > object.sequence_)
        --at;
    objects.insert(at, &object);
}

void Engine::index_erase(Index& index, const std::string& key, const GameObject& object) {
    auto it = index.find(key);
    if (it == index.end())
        return;
    std::erase(it->second, &object);
    if (it->second.empty())
        index.erase(it);
}

// Stores the address of the key inside the index. The removed object stays in its bucket until the
// sweep, so the bucket cannot become empty and be erased by index_erase() before then.
void Engine::index_mark_stale(Index& index, const std::string& key,
                              std::vector<const std::string*>& stale) {
    if (auto it = index.find(key); it != index.end())
        stale.push_back(&it->first);
}

void Engine::index_sweep(Index& index, std::vector<const std::string*>& stale) {
    // Each key may be handled only once: erasing an empty bucket frees the key's text, and a
    // second pointer to it would then be read after it is gone.
    std::sort(stale.begin(), stale.end());
    stale.erase(std::unique(stale.begin(), stale.end()), stale.end());
    for (const std::string* key : stale) {
        auto it = index.find(*key);
        std::erase_if(it->second, [](const GameObject* o) { return o->removed_; });
        if (it->second.empty())
            index.erase(it);
    }
    stale.clear();
}

const std::vector<GameObject*>* Engine::bucket(const Index& index, std::string_view key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &it->second;
}

void Engine::index_add(GameObject& o) {
    index_insert(by_name_, o.name_, o);
    index_insert(by_tag_, o.tag_, o);
}

void Engine::index_remove(GameObject& o) {
    index_mark_stale(by_name_, o.name_, stale_names_);
    index_mark_stale(by_tag_, o.tag_, stale_tags_);
}

// The old name is needed to find the bucket. Removed objects are left alone because the sweep
// looks for them under the key they were marked with.
void Engine::renamed(GameObject& o, const std::string& old_name) {
    if (!o.live_ || o.removed_)
        return;
    index_erase(by_name_, old_name, o);
    index_insert(by_name_, o.name_, o);
}

void Engine::retagged(GameObject& o, const std::string& old_tag) {
    if (!o.live_ || o.removed_)
        return;
    index_erase(by_tag_, old_tag, o);
    index_insert(by_tag_, o.tag_, o);
}

// An object moved under a parent that is being destroyed shares its fate. This covers children
// attached after destroy() had already walked the tree.
void Engine::reparented(GameObject& o) {
    o.refresh_in_hierarchy();
    if (!o.live_ || o.removed_ || o.destroying_)
        return;
    if (Transform* parent = o.transform().parent();
        parent != nullptr && parent->game_object().destroying_) {
        destroy(o);
    }
}

// Files the component in all lists first, even on an object that is not active. On a live, active
// object it is awoken at once; otherwise activate() does that later.
void Engine::component_added(Component& c) {
    components_.push_back(&c);
    type_lists_.added(c);
    const std::type_index type(typeid(c));
    // A type already known as idle is kept out of the list from the start.
    if (!idle_types_.fixed_update.contains(type))
        fixed_updaters_.push_back(&c);
    if (!idle_types_.update.contains(type))
        updaters_.push_back(&c);
    if (!idle_types_.late_update.contains(type))
        late_updaters_.push_back(&c);
    c.sequence_ = next_component_sequence_++;
    GameObject& o = c.game_object();
    if (!o.live_ || !o.active_in_hierarchy())
        return;
    // Set before the call, so that awake() can switch the component on or off and an activation
    // inside it does not awaken it again.
    c.awoken_ = true;
    c.awake();
    // All conditions are read after awake(), which may have disabled or destroyed the component or
    // deactivated its object.
    if (c.enabled_ && !c.enabled_now_ && !c.destroying_ && o.active_in_hierarchy()) {
        enable_now(c);
        c.on_enable();
    }
}

// Before awake() or on an inactive object only the wish in enabled_ is kept; activate() acts on it
// later.
void Engine::component_enabled_changed(Component& c) {
    GameObject& o = c.game_object();
    if (!o.live_ || !c.awoken_ || c.destroying_ || !o.active_in_hierarchy())
        return;
    if (c.enabled_ && !c.enabled_now_) {
        enable_now(c);
        c.on_enable();
    } else if (!c.enabled_ && c.enabled_now_) {
        // Cleared before the hook, so a nested deactivation does not call on_disable() a second
        // time.
        c.enabled_now_ = false;
        c.on_disable();
    }
}

void Engine::activate(GameObject& o) {
    // The whole tree becomes live before the first awake(), so callbacks that run early already
    // find every object below in the indexes.
    mark_live(o);
    if (o.destroying_ || !o.active_in_hierarchy())
        return;
    // Index loop: Awake may add components to this object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroying_)
            continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
        }
        if (c.enabled_ && !c.enabled_now_ && o.active_in_hierarchy()) {
            enable_now(c);
            c.on_enable();
        }
    }
    // A copy, since callbacks may move children while the loop runs. Children switched off
    // themselves are passed over together with everything below them.
    const std::vector<Transform*> children = o.transform().children();
    for (Transform* child : children) {
        if (child->game_object().active_self())
            activate(child->game_object());
    }
}

// Includes inactive children: they are filed in the indexes too, and the searches filter them by
// their active state.
void Engine::mark_live(GameObject& o) {
    if (!o.live_ && !o.removed_) {
        o.live_ = true;
        index_add(o);
    }
    for (Transform* child : o.transform().children())
        mark_live(child->game_object());
}

void Engine::deactivate(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enabled_now_) {
            c.enabled_now_ = false;
            c.on_disable();
        }
        // Stopped for disabled components as well, since their routines go on while the object is
        // active. Scheduled calls are not touched.
        routines_.stop_all(c);
    }
    const std::vector<Transform*> children = o.transform().children();
    for (Transform* child : children) {
        if (child->game_object().active_self())
            deactivate(child->game_object());
    }
}

void Engine::destroy(GameObject& o) {
    if (o.destroying_)
        return;
    // Every marked object is queued, not only the top one: a child moved out of the tree
    // before the end of the frame still goes, as its mark says.
    struct Mark {
        static void run(GameObject& g, std::vector<GameObject*>& pending) {
            if (g.destroying_)
                return;
            g.destroying_ = true;
            for (auto& c : g.components_)
                c->destroying_ = true;
            pending.push_back(&g);
            for (Transform* child : g.transform().children())
                run(child->game_object(), pending);
        }
    };
    // Parents are queued before their children. A subtree already marked is skipped, as it was
    // queued when it got its mark.
    Mark::run(o, pending_objects_);
}

// The mark also keeps a component from being queued twice, or queued on its own when its object is
// already going.
void Engine::destroy(Component& c) {
    if (c.destroying_)
        return;
    c.destroying_ = true;
    pending_components_.push_back(&c);
}

// The order is fixed: on_disable(), then on_destroy(), and the latter only for a component that
// was awoken. Routines are stopped again afterwards because on_destroy() may start new ones.
// removed_ comes last and blocks further requests.
void Engine::finish_component(Component& c) {
    if (c.removed_)
        return;
    if (c.enabled_now_) {
        c.enabled_now_ = false;
        c.on_disable();
    }
    routines_.stop_all(c);
    if (c.awoken_)
        c.on_destroy();
    routines_.stop_all(c);
    scheduler_.cancel_all(c);
    c.removed_ = true;
}

void Engine::remove_object(GameObject& o) {
    if (o.removed_)
        return;
    // A separate first loop, so all components of the object are disabled before the first
    // on_destroy() runs.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enabled_now_) {
            c.enabled_now_ = false;
            c.on_disable();
        }
        routines_.stop_all(c);
    }
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        o.components_[i]->destroying_ = true;
        finish_component(*o.components_[i]);
    }
    // Set before the index marking, because the sweep erases the objects that carry this flag.
    o.removed_ = true;
    if (o.live_)
        index_remove(o);
    const std::vector<Transform*> children = o.transform().children();
    for (Transform* child : children) {
        child->game_object().destroying_ = true;
        remove_object(child->game_object());
    }
}

// Works in rounds until both queues are empty, and frees nothing before that. Then the order
// matters: lists and indexes are cleared while the pointers can still be read, surviving owners
// and parents let go, and the objects are freed last.
void Engine::remove_destroyed() {
    if (pending_objects_.empty() && pending_components_.empty())
        return;
    // Callbacks may destroy more; keep going until nothing is pending.
    std::vector<GameObject*> gone_objects;
    std::vector<Component*> gone_components;
    while (!pending_objects_.empty() || !pending_components_.empty()) {
        // The queue is taken over before the loop because the callbacks may add to it.
        auto comps = std::move(pending_components_);
        pending_components_.clear();
        for (Component* c : comps) {
            finish_component(*c);
            gone_components.push_back(c);
        }
        auto objs = std::move(pending_objects_);
        pending_objects_.clear();
        for (GameObject* o : objs) {
            remove_object(*o);
            gone_objects.push_back(o);
        }
    }
    drop_removed_components();
    index_sweep(by_name_, stale_names_);
    index_sweep(by_tag_, stale_tags_);
    for (Component* c : gone_components) {
        GameObject& owner = c->game_object();
        if (owner.removed_)
            continue;  // freed with its object below
        std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
    }
    for (GameObject* o : gone_objects) {
        // A surviving parent would otherwise keep a pointer to a freed child. Where the parent
        // goes too, there is nothing to detach.
        if (Transform* parent = o->transform().parent();
            parent != nullptr && !parent->game_object().removed_) {
            o->transform().set_parent(nullptr, false);
        }
    }
    std::erase_if(objects_, [](const auto& o) { return o->removed_; });
}

// Drops objects that have not been activated, without running callbacks. The indexes need no
// sweep, as only live objects are filed there, but component_added() has already put the
// components in the pass lists.
void Engine::discard(const std::vector<GameObject*>& unactivated) {
    for (GameObject* o : unactivated) {
        o->removed_ = true;
        for (auto& c : o->components_)
            c->removed_ = true;
    }
    drop_removed_components();
    for (GameObject* o : unactivated) {
        Transform* parent = o->transform().parent();
        if (parent != nullptr && !parent->game_object().removed_) {
            o->transform().set_parent(nullptr, false);
        }
    }
    std::erase_if(objects_, [](const auto& o) { return o->removed_; });
}

// A name with a slash is taken as a path from a root object. Inactive objects are not returned;
// the test of removed_ is needed because removed ones stay in the buckets until the end of the
// frame.
GameObject* Engine::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        GameObject* o = find_path(name);
        return (o != nullptr && o->active_in_hierarchy()) ? o : nullptr;
    }
    if (const auto* named = bucket(by_name_, name)) {
        for (GameObject* o : *named) {
            if (!o->removed_ && o->active_in_hierarchy())
                return o;
        }
    }
    return nullptr;
}

GameObject* Engine::find_with_tag(std::string_view tag) const {
    if (const auto* tagged = bucket(by_tag_, tag)) {
        for (GameObject* o : *tagged) {
            if (!o->removed_ && o->active_in_hierarchy())
                return o;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (const auto* tagged = bucket(by_tag_, tag)) {
        for (GameObject* o : *tagged) {
            if (!o->removed_ && o->active_in_hierarchy())
                out.push_back(o);
        }
    }
    return out;
}

// For "Level/Door/Handle" it tries the root objects named "Level" in creation order and asks each
// for "Door/Handle" below it, until one has it. The active state is left for find() to judge.
GameObject* Engine::find_path(std::string_view path) const {
    const auto slash = path.find('/');
    const auto* named = bucket(by_name_, path.substr(0, slash));
    if (named == nullptr)
        return nullptr;
    for (GameObject* o : *named) {
        if (o->removed_ || o->transform().parent() != nullptr)
            continue;
        if (slash == std::string_view::npos)
            return o;
        if (Transform* t = o->transform().find(path.substr(slash + 1)))
            return &t->game_object();
    }
    return nullptr;
}

// In creation order, and inactive roots are included.
std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o->live_ && o->transform().parent() == nullptr)
            out.push_back(o.get());
    }
    return out;
}

}  // namespace kw::engine
