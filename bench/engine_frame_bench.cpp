// Cost of the engine's own frame work: 1,000 objects, each with a component that has an Update
// and a routine that waits one frame, forever.
#include <benchmark/benchmark.h>

#include "platform/engine/core/engine.hpp"

namespace {

using kw::engine::Component;
using kw::engine::Engine;
using kw::engine::Routine;

class Ticker : public Component {
public:
    int updates = 0;
    int resumes = 0;

protected:
    void start() override { start_routine(tick()); }
    void update() override { ++updates; }

private:
    Routine tick() {
        for (;;) {
            co_await kw::engine::next_frame();
            ++resumes;
        }
    }
};

void BM_FrameWithObjects(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        engine.create_object("ticker " + std::to_string(i)).add_component<Ticker>();
    }
    engine.frame(1.0f / 60.0f);
    for (auto _ : state) engine.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
