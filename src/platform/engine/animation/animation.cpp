/*
 * Plays clips on a game object and writes their sampled curve values into fields of its other
 * components. The scene's clip list is built into a ClipAnimation on first use, and the playback
 * calls are forwarded to it. Each advance steps that model, samples it and passes every value
 * through a cached binding to a component field. Enabling joins the AnimationSystem, which drives
 * advance; disabling or destruction leaves it.
 */
#include "platform/engine/animation/animation.hpp"

#include <algorithm>

#include "platform/engine/animation/animation_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

// Builds once, so later edits to `clips` are not picked up; add_clip changes both sides. If two
// entries share a name, the later one replaces the earlier in the model.
ClipAnimation& Animation::model() const {
    if (!built_) {
        built_ = true;
        for (const AnimationClipEntry& entry : clips) {
            ClipState& s = model_.add_clip(entry.clip);
            s.speed = entry.speed;
            s.layer = entry.layer;
        }
    }
    return model_;
}

ClipState& Animation::add_clip(AnimationClipEntry entry) {
    // Building before `clips` changes means the new entry enters the model once, through the call
    // below.
    ClipAnimation& m = model();
    // Kept in the scene data too, so that copies of the object carry the clip.
    auto same = std::find_if(clips.begin(), clips.end(), [&](const AnimationClipEntry& e) {
        return e.clip.name == entry.clip.name;
    });
    if (same != clips.end())
        *same = entry;
    else
        clips.push_back(entry);
    // The clip is moved only after `clips` has its copy; speed and layer are untouched by the
    // move.
    ClipState& s = m.add_clip(std::move(entry.clip));
    s.speed = entry.speed;
    s.layer = entry.layer;
    return s;
}

bool Animation::play() {
    return !default_clip.empty() && play(default_clip);
}

bool Animation::play(std::string_view name) {
    return model().play(name);
}

bool Animation::cross_fade(std::string_view name, float fade) {
    return model().cross_fade(name, fade);
}

void Animation::stop() {
    model().stop();
}

bool Animation::stop(std::string_view name) {
    return model().stop(name);
}

void Animation::rewind() {
    model().rewind();
}

bool Animation::is_playing() const {
    return model().is_playing();
}

bool Animation::is_playing(std::string_view name) const {
    return model().is_playing(name);
}

void Animation::set_wrap_mode(WrapMode mode) {
    model().set_wrap_mode(mode);
}

WrapMode Animation::wrap_mode() const {
    return model().wrap_mode();
}

ClipState* Animation::state(std::string_view name) {
    return model().state(name);
}

// Stepping comes before sampling, so fields get the pose at the new time, including the end value
// of a Once clip that stops in this step.
void Animation::advance(float dt) {
    ClipAnimation& m = model();
    m.step(dt);
    for (const auto& [target, value] : m.sample())
        write(target, value);
}

void Animation::write(std::string_view target, float value) {
    auto it = bindings_.find(target);
    if (it == bindings_.end())
        it = bindings_.emplace(std::string(target), Binding{}).first;
    Binding& b = it->second;
    if (!b.resolved) {
        // Set before the lookup, so a target that fails is not looked up again each frame; its
        // field stays null and the write ends below.
        b.resolved = true;
        try {
            b.target = resolve_curve_target(target);
        } catch (const FieldError& e) {
            report(b, e.what());
        }
    }
    if (b.target.field == nullptr)
        return;
    Component* c = find_target(b);
    if (c == nullptr) {
        report(b,
               "curve '" + std::string(target) + "': no " + b.target.type->name + " on the object");
        return;
    }
    // The value goes through the field's JSON reader, the same interface that takes scene data.
    LoadContext ctx;
    ctx.engine = &engine();
    b.target.field->read(*c, nlohmann::json(value), ctx);
}

Component* Animation::find_target(Binding& b) {
    if (Component* c = b.component.get(); c != nullptr && !c->is_destroying())
        return c;
    // Matches the exact type, so a derived component does not count; with several of one type, the
    // first in the list is driven.
    for (const auto& c : game_object().components()) {
        if (!c->is_destroying() && c->type_info() == b.target.type) {
            b.component = c.get();
            // Finding a component again rearms the report, so a later loss is logged once more.
            b.reported = false;
            return c.get();
        }
    }
    return nullptr;
}

void Animation::report(Binding& b, const std::string& message) {
    if (b.reported)
        return;
    b.reported = true;
    log("Animation on " + game_object().path() + ": " + message);
}

void Animation::awake() {
    model();
}

// Disabling does not stop clips, so a default clip still playing carries on from its old time when
// enabled again.
void Animation::on_enable() {
    if (auto* system = engine().system<AnimationSystem>()) {
        system->add(*this);
    } else if (!warned_no_system_) {
        warned_no_system_ = true;
        log("Animation on " + game_object().path() + ": the engine has no AnimationSystem");
    }
    if (play_automatically)
        play();
}

void Animation::on_disable() {
    leave_system();
}

void Animation::on_destroy() {
    leave_system();
}

void Animation::leave_system() {
    if (auto* system = engine().system<AnimationSystem>())
        system->remove(*this);
}

void Animation::register_type(TypeRegistry& types) {
    types.add<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("play_automatically", &Animation::play_automatically)
        .field("default_clip", &Animation::default_clip);
}

}  // namespace kw::engine
