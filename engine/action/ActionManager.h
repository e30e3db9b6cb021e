#pragma once

#include "engine/base/Ref.h"
#include "engine/core/NodeObserver.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class Action;
class Node;

// Steps the running actions once per frame, after the scheduler and before the scene change and
// drawing (a director system tick). Actions of a node wait while the node is off stage or paused
// and go on when it enters or resumes; removing a node with clean-up drops its actions.
// Order: targets in the order they got their first action, each target's actions in the order
// run. An action run during the step (from a call function) is first stepped in the next frame.
class ActionManager : public NodeObserver {
  public:
    // The engine's manager, hooked into the director on first use.
    static ActionManager* instance();

    // Retains the action and starts it on `target` at once (its start values are read now).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* actionByTag(int tag, const Node* target) const;
    size_t runningActionCount(const Node* target) const;
    size_t targetCount() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // One frame: every action of every target that is not paused gets one step of `dt`.
    void update(float dt);

    void nodeResumed(Node* node) override { resumeTarget(node); }
    void nodePaused(Node* node) override { pauseTarget(node); }
    void nodeCleanedUp(Node* node) override { removeAllActionsFromTarget(node); }
    void nodeDestroyed(Node* node) override { removeAllActionsFromTarget(node); }

  private:
    struct Entry {
        Node* target = nullptr;               // not retained: a deleted node tells us through nodeDestroyed
        std::vector<RefPtr<Action>> actions;  // a null slot is a removed action
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    int updating_ = 0;
};

}  // namespace eng
