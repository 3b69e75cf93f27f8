#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kw::engine {

// Threads that help the calling thread through one job at a time: run() splits [0, count) into
// chunks, works on them itself beside up to `helpers` workers and returns when every chunk is
// done. The job must only read shared state and write its own items, so the result does not
// depend on who ran which chunk. A job learns which thread runs a chunk (0: the caller, 1 to
// workers(): the pool's own) so that it can keep scratch space per thread.
class WorkerPool {
public:
    using Job = std::function<void(std::size_t begin, std::size_t end, unsigned thread)>;

    explicit WorkerPool(unsigned workers);  // threads beside the caller
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned workers() const { return static_cast<unsigned>(threads_.size()); }
    void run(std::size_t count, std::size_t chunk, unsigned helpers, const Job& job);

private:
    void serve(unsigned thread);
    void work(const Job& job, std::size_t count, std::size_t chunk, unsigned thread);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const Job* job_ = nullptr;  // open while set; workers join only an open job
    std::size_t count_ = 0;
    std::size_t chunk_ = 1;
    std::uint64_t generation_ = 0;
    unsigned busy_ = 0;      // workers inside the open job
    unsigned openings_ = 0;  // workers that may still join it
    bool stop_ = false;
    std::atomic<std::size_t> next_{0};
    std::vector<std::thread> threads_;
};

}  // namespace kw::engine
