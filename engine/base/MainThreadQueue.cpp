/*
 * Swaps posted functions out under the lock and runs them unlocked, so a running function can post
 * again without deadlock.
 */
#include "engine/base/MainThreadQueue.h"

namespace eng {

MainThreadQueue& MainThreadQueue::shared() {
    static auto* queue = new MainThreadQueue();
    return *queue;
}

MainThreadQueue::MainThreadQueue() {
    pending_.reserve(64);
    batch_.reserve(64);
}

void MainThreadQueue::post(std::function<void()> fn) {
    // Calling an empty std::function would throw in runPending().
    if (!fn) return;
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(fn));
}

size_t MainThreadQueue::runPending() {
    // A function that runs the queue itself gets a batch of its own.
    std::vector<std::function<void()>> nested;
    // Swapping into batch_ here would change the vector the outer call is still looping over.
    std::vector<std::function<void()>>& batch = running_ ? nested : batch_;
    const bool outer = !running_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(pending_);
    }
    running_ = true;
    for (auto& fn : batch) fn();
    const size_t ran = batch.size();
    // Keeps the capacity, which the next swap hands to pending_.
    batch.clear();
    if (outer) running_ = false;
    return ran;
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

}  // namespace eng
