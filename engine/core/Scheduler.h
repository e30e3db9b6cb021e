#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Per-frame updates and timers, advanced once per frame by the director with the frame's dt.
//
// Order inside one tick: updates (by priority, lower first; equal priorities in scheduling order),
// then timers (in scheduling order). Anything scheduled during a tick first runs in the next one,
// so a timer started in frame N has counted k frames of time in frame N + k.
//
// Targets are any `Ref`. A pending timer retains a target that is not a node (a one-shot on an
// otherwise unowned manager object still fires); nodes are owned by their tree and unschedule
// everything when destroyed, so timers and updates do not retain them, and other owners of
// updates unschedule before they die. A target is retained around each call made on it, so a
// callback may release or remove its own target safely.
//
// Pausing is per target: `pauseTarget` holds every update and timer of that target until
// `resumeTarget`. Nodes pause themselves while off stage.
class Scheduler {
  public:
    using Callback = std::function<void(float dt)>;
    using TimerId = uint64_t;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    // Priority the director's own systems may use to run before every node update.
    static constexpr int PRIORITY_SYSTEM = -1000;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Every frame until unscheduled. A second call for the same target changes its priority and
    // function (one update per target).
    void scheduleUpdate(Ref* target, int priority, Callback fn);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    // Keyed timer: fires after `delay`, then every `interval` (0 = every frame), `repeat` more
    // times (REPEAT_FOREVER for ever). Scheduling an existing key of the target replaces it.
    void schedule(Ref* target, const std::string& key, Callback fn, float interval = 0.0f,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0.0f);
    void unschedule(Ref* target, const std::string& key);
    bool isScheduled(const Ref* target, const std::string& key) const;

    // Anonymous timer: every call adds a new one, so two one-shots of the same function on the
    // same target both fire. Cancel by the id answered.
    TimerId scheduleTimer(Ref* target, Callback fn, float interval, unsigned repeat, float delay);
    TimerId scheduleOnce(Ref* target, Callback fn, float delay) {
        return scheduleTimer(target, std::move(fn), 0.0f, 0, delay);
    }
    void unscheduleTimer(TimerId id);
    bool isTimerPending(TimerId id) const;

    // Removes the target's update and every timer; also forgets its paused state.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Speeds the clock of every update and timer (1 = normal).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }

    void tick(float dt);

  private:
    struct Update;
    struct Timer;
    void sweep();
    bool paused(const Ref* target) const;

    std::vector<std::unique_ptr<Update>> updates_;
    std::vector<Update*> tickUpdates_;  // scratch of `tick`
    std::vector<std::unique_ptr<Timer>> timers_;
    // Sorted; it keeps its capacity, so pausing and resuming in a running game allocate nothing
    // once the list has grown to the most targets paused at once.
    std::vector<const Ref*> paused_;
    std::vector<Ref*> pendingReleases_;
    uint64_t nextSequence_ = 1;
    bool updatesDirty_ = false;
    bool ticking_ = false;
    bool sweeping_ = false;
    float timeScale_ = 1.0f;
};

}  // namespace eng
