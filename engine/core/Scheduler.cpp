/*
 * Keeps updates and timers in two lists and runs them from `tick`, updates before timers.
 * Unscheduling only marks an entry cancelled; `sweep` erases marked entries and gives back the
 * references held for them. While `ticking_` is set, the scheduling calls leave the sweep to
 * `tick`, so the entries being walked stay allocated whatever a callback cancels. Pausing leaves
 * entries listed and makes `tick` skip them, so a paused timer gathers no time.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <functional>

#include "engine/core/Node.h"

namespace eng {

struct Scheduler::Update {
    Ref* target;
    int priority;
    // Drawn from the counter that also numbers timers; decides the order between equal priorities.
    uint64_t sequence;
    Callback fn;
    bool cancelled = false;
};

struct Scheduler::Timer {
    TimerId id;
    Ref* target;      // retained while the timer is listed, unless it is a node
    std::string key;  // empty for anonymous timers
    Callback fn;
    double interval;
    unsigned repeat;
    double delay;
    // Seconds counted towards the current delay or interval, including overshoot carried from the
    // previous one.
    double elapsed = 0.0;
    unsigned fired = 0;
    bool inDelay = false;
    bool cancelled = false;
    // Whether this timer holds a reference to its target, noted at creation so that `sweep`
    // releases exactly what was retained.
    bool retained = false;
};

namespace {
// Nodes are owned by their tree and unschedule themselves when destroyed; a timer must not keep
// a node nobody else holds (one removed without clean-up and dropped). Other targets are kept
// alive by their pending timers.
bool retainsTarget(Ref* target) {
    return dynamic_cast<Node*>(target) == nullptr;
}
}  // namespace

namespace {
// Time is summed in double with a small allowance so that k frames of 1/60 s reach k/60 exactly
// (a 0.1 s one-shot fires on the 6th frame, not the 7th).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() = default;

// A timer does not release its target when destroyed, so the references have to go back through a
// sweep.
Scheduler::~Scheduler() {
    unscheduleAll();
}

void Scheduler::scheduleUpdate(Ref* target, int priority, Callback fn) {
    if (!target || !fn) return;
    for (auto& u : updates_) {
        if (u->target == target && !u->cancelled) {
            // Cancelled rather than edited, since `tick` may be holding a pointer to it. The
            // replacement gets a new sequence number and so runs after existing updates of equal
            // priority.
            u->cancelled = true;
            updatesDirty_ = true;
        }
    }
    updates_.push_back(std::make_unique<Update>(Update{target, priority, nextSequence_++, std::move(fn)}));
    updatesDirty_ = true;
    if (!ticking_) sweep();
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& u : updates_) {
        if (u->target == target && !u->cancelled) {
            u->cancelled = true;
            updatesDirty_ = true;
        }
    }
    if (!ticking_) sweep();
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const auto& u) { return u->target == target && !u->cancelled; });
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback fn, float interval, unsigned repeat,
                         float delay) {
    if (!target || !fn) return;
    for (auto& t : timers_) {
        if (!t->cancelled && t->target == target && !t->key.empty() && t->key == key) t->cancelled = true;
    }
    auto timer = std::make_unique<Timer>(Timer{nextSequence_++, target, key.empty() ? std::string(" ") : key,
                                               std::move(fn), std::max(0.0f, interval), repeat,
                                               std::max(0.0f, delay)});
    timer->inDelay = timer->delay > 0.0;
    timer->retained = retainsTarget(target);
    if (timer->retained) target->retain();
    timers_.push_back(std::move(timer));
    if (!ticking_) sweep();
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    // An empty key is looked up as a single space, the form `schedule` stores, so anonymous
    // timers, whose key stays empty, are not matched.
    std::string k = key.empty() ? std::string(" ") : key;
    for (auto& t : timers_) {
        if (!t->cancelled && t->target == target && t->key == k) t->cancelled = true;
    }
    if (!ticking_) sweep();
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    std::string k = key.empty() ? std::string(" ") : key;
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->cancelled && t->target == target && t->key == k; });
}

Scheduler::TimerId Scheduler::scheduleTimer(Ref* target, Callback fn, float interval, unsigned repeat,
                                            float delay) {
    // 0 means no timer was made; real ids start at 1.
    if (!target || !fn) return 0;
    TimerId id = nextSequence_++;
    auto timer = std::make_unique<Timer>(Timer{id, target, std::string(), std::move(fn),
                                               std::max(0.0f, interval), repeat, std::max(0.0f, delay)});
    timer->inDelay = timer->delay > 0.0;
    timer->retained = retainsTarget(target);
    if (timer->retained) target->retain();
    // No sweep follows, because adding an anonymous timer cancels nothing.
    timers_.push_back(std::move(timer));
    return id;
}

void Scheduler::unscheduleTimer(TimerId id) {
    for (auto& t : timers_) {
        if (t->id == id) t->cancelled = true;
    }
    if (!ticking_) sweep();
}

bool Scheduler::isTimerPending(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->id == id && !t->cancelled; });
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (auto& u : updates_) {
        if (u->target == target && !u->cancelled) {
            u->cancelled = true;
            updatesDirty_ = true;
        }
    }
    for (auto& t : timers_) {
        if (t->target == target) t->cancelled = true;
    }
    // `paused_` holds bare addresses. An entry left behind by a destroyed target would make a new
    // object at the same address start out paused.
    resumeTarget(target);
    if (!ticking_) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& u : updates_) u->cancelled = true;
    updatesDirty_ = true;
    for (auto& t : timers_) t->cancelled = true;
    paused_.clear();
    if (!ticking_) sweep();
}

void Scheduler::pauseTarget(Ref* target) {
    if (!target) return;
    // Each target is listed once, so pauses do not nest: a single `resumeTarget` undoes any number
    // of them. `std::less` gives pointers to unrelated objects the total order that the binary
    // search needs.
    auto at = std::lower_bound(paused_.begin(), paused_.end(), static_cast<const Ref*>(target), std::less<const Ref*>());
    if (at == paused_.end() || *at != target) paused_.insert(at, target);
}

void Scheduler::resumeTarget(Ref* target) {
    auto at = std::lower_bound(paused_.begin(), paused_.end(), static_cast<const Ref*>(target), std::less<const Ref*>());
    if (at != paused_.end() && *at == target) paused_.erase(at);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return paused(target);
}

bool Scheduler::paused(const Ref* target) const {
    return std::binary_search(paused_.begin(), paused_.end(), target, std::less<const Ref*>());
}

void Scheduler::tick(float rawDt) {
    // Read once, so a callback that changes the time scale affects the next tick.
    const float dt = rawDt * timeScale_;
    ticking_ = true;
    if (updatesDirty_) {
        sweep();
        std::stable_sort(updates_.begin(), updates_.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
        });
        updatesDirty_ = false;
    }
    // Snapshot: updates scheduled during the tick wait for the next one. The list keeps its
    // capacity from frame to frame.
    std::vector<Update*>& updates = tickUpdates_;
    updates.clear();
    for (auto& u : updates_) updates.push_back(u.get());
    for (Update* u : updates) {
        // Tested just before the call, so an update cancelled or paused by an earlier one in this
        // tick is skipped.
        if (u->cancelled || paused(u->target)) continue;
        Ref* target = u->target;
        Callback fn = u->fn;  // the update may reschedule itself
        target->retain();
        fn(dt);
        target->release();
    }

    // Timers added by a timer callback lie beyond this count and wait for the next tick. Growing
    // the list moves only the owning pointers, so `t` below stays valid.
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i].get();
        if (t->cancelled || paused(t->target)) continue;
        t->elapsed += dt;
        double due = t->inDelay ? t->delay : t->interval;
        if (t->elapsed + kTimeEpsilon < due) continue;
        float passed = static_cast<float>(t->elapsed);
        // Overshoot is carried over to keep the average rate: 0.12 s against a 0.1 s interval
        // leaves 0.02. A timer fires at most once per tick, so a 0.35 s step gives one call with
        // 0.35 and leaves 0.25 for later ticks to work off. Every-frame timers restart from 0.
        t->elapsed = t->interval > 0.0 || t->inDelay ? std::max(0.0, t->elapsed - due) : 0.0;
        t->inDelay = false;
        // `repeat` counts the calls after the first: with 0 the first call is the last, with 2 the
        // third is, when `fired` has reached 2. A call that ends the delay counts as the first.
        bool last = t->repeat != REPEAT_FOREVER && t->fired >= t->repeat;
        ++t->fired;
        if (last) t->cancelled = true;  // before the call: it may schedule the same key again
        Ref* target = t->target;
        Callback fn = t->fn;
        target->retain();
        fn(passed);
        target->release();
    }
    ticking_ = false;
    sweep();
}

void Scheduler::sweep() {
    // Releasing a target can run a destructor that unschedules and so calls back in here; the
    // nested call returns and the outer loop picks up what it marked.
    if (sweeping_) return;
    sweeping_ = true;
    bool again = true;
    while (again) {
        again = false;
        updates_.erase(
            std::remove_if(updates_.begin(), updates_.end(), [](const auto& u) { return u->cancelled; }),
            updates_.end());
        // Targets are collected before their timers are erased and released only afterwards, so no
        // destructor runs while the list is being walked.
        for (auto& t : timers_) {
            if (t->cancelled && t->retained) pendingReleases_.push_back(t->target);
        }
        timers_.erase(
            std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->cancelled; }),
            timers_.end());
        std::vector<Ref*> releases;
        releases.swap(pendingReleases_);
        // A release may destroy a target whose destructor unschedules more: go round again.
        for (Ref* r : releases) r->release();
        again = !pendingReleases_.empty() ||
                std::any_of(timers_.begin(), timers_.end(), [](const auto& t) { return t->cancelled; }) ||
                std::any_of(updates_.begin(), updates_.end(), [](const auto& u) { return u->cancelled; });
    }
    sweeping_ = false;
}

}  // namespace eng
