// Node's action calls, kept beside the action manager they forward to.
#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/core/Node.h"

namespace eng {

Action* Node::runAction(Action* action) {
    // The last argument is false only for a node that is running and not paused.
    ActionManager::instance()->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAction(Action* action) {
    // An action with another target, or none, is left alone, so a node cannot remove through this
    // call what runs on a different node.
    if (action && action->target() == this) ActionManager::instance()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    ActionManager::instance()->removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    ActionManager::instance()->removeAllActionsFromTarget(this);
}

Action* Node::actionByTag(int tag) const {
    return ActionManager::instance()->actionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const {
    return ActionManager::instance()->runningActionCount(this);
}

}  // namespace eng
