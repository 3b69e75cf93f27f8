/*
 * Shares one job at a time between the calling thread and a fixed set of sleeping workers. run()
 * publishes the job under the mutex and wakes the workers, then all threads take chunks from one
 * atomic counter until it passes the count. run() returns only when no worker is left inside,
 * because the workers hold a reference to the caller's job.
 */
#include "platform/engine/physics/worker_pool.hpp"

#include <algorithm>

namespace kw::engine {

WorkerPool::WorkerPool(unsigned workers) {
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        threads_.emplace_back([this, i] { serve(i + 1); });
}

WorkerPool::~WorkerPool() {
    {
        // The flag changes under the mutex so that a worker between its check and its sleep cannot
        // miss the wake-up.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WorkerPool::work(const Job& job, std::size_t count, std::size_t chunk, unsigned thread) {
    // With count 10 and chunk 4 the threads draw 0, 4 and 8; the last chunk is cut to [8, 10) and
    // a draw of 12 ends the loop.
    for (std::size_t begin = next_.fetch_add(chunk); begin < count; begin = next_.fetch_add(chunk))
        job(begin, std::min(begin + chunk, count), thread);
}

void WorkerPool::run(std::size_t count, std::size_t chunk, unsigned helpers, const Job& job) {
    chunk = std::max<std::size_t>(chunk, 1);
    helpers = std::min(helpers, workers());
    if (helpers == 0 || count <= chunk) {
        if (count > 0)
            job(0, count, 0);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        job_ = &job;
        count_ = count;
        chunk_ = chunk;
        next_.store(0);
        openings_ = helpers;
        ++generation_;
    }
    if (helpers == workers())
        wake_.notify_all();
    else
        for (unsigned i = 0; i < helpers; ++i)
            wake_.notify_one();
    work(job, count, chunk, 0);
    // Every chunk is taken; wait for the workers still on theirs, then close the job so that a
    // worker waking late does not join it.
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
    openings_ = 0;
}

void WorkerPool::serve(unsigned thread) {
    std::unique_lock lock(mutex_);
    std::uint64_t seen = 0;
    for (;;) {
        wake_.wait(lock, [&] {
            return stop_ || (job_ != nullptr && generation_ != seen && openings_ > 0);
        });
        if (stop_)
            return;
        // Remembering the generation keeps a worker from joining the same job twice.
        seen = generation_;
        --openings_;
        const Job& job = *job_;
        const std::size_t count = count_;
        const std::size_t chunk = chunk_;
        ++busy_;
        lock.unlock();
        work(job, count, chunk, thread);
        lock.lock();
        if (--busy_ == 0)
            done_.notify_all();
    }
}

}  // namespace kw::engine
