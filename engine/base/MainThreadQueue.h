#pragma once

#include <functional>
#include <mutex>
#include <cstddef>
#include <vector>

namespace eng {

// "Run this on the main thread": any thread may post; the director runs the queue at the start
// of each frame, in posting order. A function posted while the queue runs waits for the next frame.
class MainThreadQueue {
public:
    static MainThreadQueue& shared();
    MainThreadQueue();

    void post(std::function<void()> fn);
    // Runs what was posted before this call; answers how many ran. Main thread only.
    size_t runPending();
    size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    // The batch being run; it and `pending_` trade buffers, so a running game's posts allocate
    // nothing once both have grown.
    std::vector<std::function<void()>> batch_;
    bool running_ = false;
};

}  // namespace eng
