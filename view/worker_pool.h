#pragma once
// A fixed set of worker threads, made once and kept for the life of the program, that run
// tasks in the order they were handed over. The drawing uses it to evaluate surfaces ahead of
// the window's thread, which plots them.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvex {

class WorkerPool {
  public:
    explicit WorkerPool(int32_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    int32_t Threads() const { return static_cast<int32_t>(workers_.size()); }
    // Hands a task to the workers; tasks start in the order they are handed over.
    void Run(std::function<void()> task);

  private:
    void Work(const std::stop_token &stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::jthread> workers_;
};

} // namespace orvex
