/*
 * Measures what the progress store costs in three uses: single writes, reads and opening. Each
 * benchmark builds a TempStore, so it works on a fresh database file in a folder of its own, and
 * takes its key names from keys(). The read and open runs fill the store before their timed loop
 * starts, so the filling is not counted.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/store/progress_store.hpp"

namespace {

namespace fs = std::filesystem;

// A store in its own temporary folder, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "kw-store-bench-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in pattern, so dir_ must be set after
        // it.
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir_ = pattern;
        store_.emplace(dir_ / "progress.db");
    }
    ~TempStore() {
        // The store goes first, so that it is no longer using its file when the folder is deleted.
        store_.reset();
        fs::remove_all(dir_);
    }
    kw::engine::ProgressStore& operator*() { return *store_; }

private:
    fs::path dir_;
    std::optional<kw::engine::ProgressStore> store_;
};

std::vector<std::string> keys(int count) {
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i)
        result.push_back("key" + std::to_string(i));
    return result;
}

double percentile(std::vector<double>& samples, double fraction) {
    // The index is rounded down: for 20000 samples, 0.5 gives 9999 and 0.99 gives 19799. samples
    // must not be empty, as size() - 1 would wrap. nth_element reorders the vector in place, which
    // does not change the result of a later call.
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * (samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

// One committed transaction per write, over 64 keys as the game rewrites its balances; the
// counters give the median and 99th percentile of single writes, checkpoints included.
void BM_SetInt(benchmark::State& state) {
    TempStore temp;
    kw::engine::ProgressStore& store = *temp;
    const std::vector<std::string> names = keys(64);
    std::vector<double> micros;
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.set_int(names[static_cast<std::size_t>(i % 64)], i);
        const auto stop = std::chrono::steady_clock::now();
        // Stored after stop is taken, so growing the vector does not count in the sample.
        micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
        ++i;
    }
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(BM_SetInt)->Iterations(20000);

void BM_GetInt(benchmark::State& state) {
    TempStore temp;
    kw::engine::ProgressStore& store = *temp;
    const std::vector<std::string> names = keys(static_cast<int>(state.range(0)));
    for (std::size_t k = 0; k < names.size(); ++k) {
        store.set_int(names[k], static_cast<std::int64_t>(k));
    }
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.get_int(names[k]));
        k = (k + 1) % names.size();
    }
}
BENCHMARK(BM_GetInt)->Arg(64)->Arg(1024);

// Start-up cost: open, check and load a store of N entries.
void BM_Open(benchmark::State& state) {
    TempStore temp;
    const fs::path file = (*temp).path();
    const std::vector<std::string> names = keys(static_cast<int>(state.range(0)));
    for (std::size_t k = 0; k < names.size(); ++k) {
        (*temp).set_int(names[k], static_cast<std::int64_t>(k));
    }
    for (auto _ : state) {
        // Built and destroyed inside the loop, so closing the store is timed along with opening
        // it.
        kw::engine::ProgressStore store(file);
        benchmark::DoNotOptimize(store.has("key0"));
    }
}
BENCHMARK(BM_Open)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
