/*
 * Supplies a component that records its lifecycle calls as "label.event" lines in one shared
 * journal, with helpers to write and filter them. A test sets labels and callbacks, steps the
 * engine, usually by kFrame, and compares the recorded order. The journal lives as long as the
 * process and nothing here empties it, so a test that reads it has to clear it first.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine::testing {

// What happened, in order, across every Probe of a test.
inline std::vector<std::string>& journal() {
    // Belongs to an inline function, so all source files that include this header share one list.
    static std::vector<std::string> lines;
    return lines;
}
inline void note(std::string line) {
    journal().push_back(std::move(line));
}

// A component that writes its lifecycle into the journal and runs optional per-hook code.
class Probe : public Component {
public:
    std::string label = "probe";
    int count = 0;
    float speed = 0.0f;
    glm::vec3 offset{0.0f};
    Ref<GameObject> other;
    Ref<Probe> peer;
    std::vector<int> numbers;
    Prefab drop;
    std::function<void(Probe&)> on_update;
    std::function<void(Probe&)> on_fixed;
    std::function<void(Probe&)> on_destroyed;

    void Poke() { note(label + ".Poke"); }
    void Add(int n) { count += n; }

    // With 2 frames the lines are begin, frame, frame, end, the last two in the same step. With 0
    // it doesn't suspend at all.
    Routine wait_frames(int frames) {
        note(label + ".routine.begin");
        for (int i = 0; i < frames; ++i) {
            co_await next_frame();
            note(label + ".routine.frame");
        }
        note(label + ".routine.end");
    }
    Routine wait_for_seconds(double s) {
        co_await wait_seconds(s);
        // to_string prints six decimals, so 0.5 is recorded as "waited 0.500000".
        note(label + ".waited " + std::to_string(s));
    }
    Routine wait_fixed() {
        co_await next_fixed_step();
        note(label + ".fixed-resume");
    }

protected:
    void awake() override { note(label + ".awake"); }
    void on_enable() override { note(label + ".enable"); }
    void start() override { note(label + ".start"); }
    // Writes no line of its own, unlike update, so fixed steps show up only through on_fixed.
    void fixed_update() override {
        if (on_fixed)
            on_fixed(*this);
    }
    void update() override {
        note(label + ".update");
        if (on_update)
            on_update(*this);
    }
    void late_update() override { note(label + ".late"); }
    void on_disable() override { note(label + ".disable"); }
    void on_destroy() override {
        // Recorded before the callback runs, so lines the callback adds come after it.
        note(label + ".destroy");
        if (on_destroyed)
            on_destroyed(*this);
    }
};

inline void register_probe() {
    TypeRegistry::global()
        .add<Probe>("Probe")
        .field("label", &Probe::label)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("offset", &Probe::offset)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("numbers", &Probe::numbers)
        .field("drop", &Probe::drop)
        .method("Poke", &Probe::Poke)
        .method("Add", &Probe::Add);
}

inline constexpr float kFrame = 1.0f / 60.0f;

// Journal entries that start with `prefix`, in order.
inline std::vector<std::string> entries_with(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : journal()) {
        // Searching backwards from position 0 can match only at the start, so the rest of the line
        // isn't scanned.
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    }
    return out;
}

}  // namespace kw::engine::testing
