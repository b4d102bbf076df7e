/*
 * Workers sleep on one condition variable and take tasks from the front of a shared queue guarded
 * by a mutex.
 */
#include "view/worker_pool.h"

#include <utility>

namespace orvex {

WorkerPool::WorkerPool(int32_t threads) {
    for (int32_t i = 0; i < threads; ++i)
        workers_.emplace_back([this](const std::stop_token &stop) { Work(stop); });
}

WorkerPool::~WorkerPool() {
    for (std::jthread &worker : workers_)
        worker.request_stop();
    wake_.notify_all();
    // Joins the workers, so destruction waits for running and queued tasks.
    workers_.clear();
}

void WorkerPool::Run(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void WorkerPool::Work(const std::stop_token &stop) {
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            // After a stop request this is still true while tasks remain, so the queue empties
            // before a worker leaves.
            if (!wake_.wait(lock, stop, [&] { return !tasks_.empty(); }))
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs unlocked, so other workers can take tasks meanwhile.
        task();
    }
}

} // namespace orvex
