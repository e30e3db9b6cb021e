/*
 * Keeps running actions grouped by node and gives each group that is not paused one step per
 * frame. Steps can call back into the manager while update walks the lists, so removal just
 * empties a slot or clears an entry's target, and compact erases them once updating_ is back to 0.
 * Node observer calls pause, resume or drop a node's group through the same public methods.
 */
#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace eng {

ActionManager* ActionManager::instance() {
    // Never deleted: the director may still report nodes while the process ends.
    static ActionManager* manager = [] {
        auto* m = new ActionManager();
        Director::instance()->addSystemTick("actions", [m](float dt) { m->update(dt); });
        Director::instance()->addNodeObserver(m);
        return m;
    }();
    return manager;
}

// An entry that has been cleared has a null target and no longer matches its node, so a node that
// gets an action again within the same step receives a new entry.
ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (const auto& entry : entries_) {
        if (entry->target == target) return entry.get();
    }
    return nullptr;
}

// `paused` counts only when this call creates the node's entry; an existing entry keeps its own
// state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (const auto& other : entries_) {
        if (other->target == target) continue;
        for (const auto& existing : other->actions) {
            if (existing.get() == action) {
                // One action keeps one node's start values: running it on a second node at once
                // would move the first one with the second's.
                log("ActionManager: an action already running on another node is not run again");
                return;
            }
        }
    }
    Entry* entry = find(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        entry->paused = paused;
    }
    for (const auto& existing : entry->actions) {
        if (existing.get() == action) return;  // already running here
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (const auto& entry : entries_) {
        for (auto& slot : entry->actions) {
            if (slot.get() == action) {
                // The slot may hold the last reference, so `keep` carries the action through stop.
                // Emptying the slot first means that stop already finds the action gone from the
                // manager.
                RefPtr<Action> keep(action);
                slot.reset();
                action->stop();
                compact();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (auto& slot : entry->actions) {
        if (slot && slot->tag() == tag) {
            // removeAction may compact and erase this slot or the whole entry, so the loop must
            // not continue after it. Only the first action with the tag is removed.
            removeAction(slot.get());
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Holds the actions until the entry is fully cleared; only then are they stopped, so an action
    // that stop starts on this node lands in a new entry.
    std::vector<RefPtr<Action>> stopped;
    for (auto& slot : entry->actions) {
        if (slot) stopped.push_back(slot);
        slot.reset();
    }
    entry->target = nullptr;
    for (auto& action : stopped) action->stop();
    compact();
}

void ActionManager::removeAllActions() {
    for (const auto& entry : entries_) {
        for (auto& slot : entry->actions) slot.reset();
        entry->target = nullptr;
    }
    compact();
}

// The pointer is not retained for the caller; it lasts as long as the slot or another reference
// holds the action.
Action* ActionManager::actionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const auto& slot : entry->actions) {
        if (slot && slot->tag() == tag) return slot.get();
    }
    return nullptr;
}

size_t ActionManager::runningActionCount(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    // Counts filled slots instead of taking the size, since emptied ones stay in the list during a
    // step.
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const RefPtr<Action>& a) { return static_cast<bool>(a); }));
}

size_t ActionManager::targetCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->target != nullptr; }));
}

// A node without an entry is not remembered as paused; addAction is told the state when it creates
// one.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    ++updating_;
    // Both sizes are taken before their loops, which is what makes newly added actions wait for
    // the next frame. Entries are held by pointer, so `entry` stays valid when the vector grows.
    const size_t targets = entries_.size();
    for (size_t i = 0; i < targets; ++i) {
        Entry* entry = entries_[i].get();
        if (!entry->target || entry->paused) continue;
        RefPtr<Node> keepTarget(entry->target);  // a call function may remove and release it
        const size_t count = entry->actions.size();
        for (size_t k = 0; k < count && k < entry->actions.size(); ++k) {
            // Tested again before each action, because the previous one may have paused the node
            // or removed its actions.
            if (!entry->target || entry->paused) break;
            RefPtr<Action> action = entry->actions[k];
            if (!action) continue;
            action->step(dt);
            // An action removed during its own step has already been stopped and its slot emptied;
            // comparing the slot avoids a second stop.
            if (action->isDone() && k < entry->actions.size() && entry->actions[k] == action) {
                entry->actions[k].reset();
                action->stop();
            }
        }
        // Looks at all slots, including those added during this step, so a node whose last action
        // started a new one keeps its entry.
        if (entry->target && std::none_of(entry->actions.begin(), entry->actions.end(),
                                          [](const RefPtr<Action>& a) { return static_cast<bool>(a); })) {
            entry->target = nullptr;
        }
    }
    --updating_;
    compact();
}

// Slots and entries are erased only outside a step, so the loops above never lose their place.
void ActionManager::compact() {
    if (updating_ > 0) return;
    for (auto& entry : entries_) {
        entry->actions.erase(std::remove_if(entry->actions.begin(), entry->actions.end(),
                                            [](const RefPtr<Action>& a) { return !a; }),
                             entry->actions.end());
        // removeAction leaves the target set, so an entry that has run out of actions is marked
        // here for the erase below.
        if (entry->actions.empty()) entry->target = nullptr;
    }
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->target == nullptr; }),
        entries_.end());
}

}  // namespace eng
