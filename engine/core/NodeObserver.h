#pragma once

namespace eng {

class Node;

// A per-node engine system (actions, node-bound event listeners) follows each node's stage state
// through this interface. Register it with `Director::addNodeObserver`; every node then reports:
// - `nodeResumed`: the node came on stage (`onEnter`) or was resumed: resume what belongs to it;
// - `nodePaused`: the node left the stage (`onExit`) or was paused: pause what belongs to it;
// - `nodeCleanedUp`: removed with clean-up (or its scene was dropped): stop what belongs to it;
// - `nodeDestroyed`: the node is being deleted (from its destructor): forget it.
// A node that has never been on stage has had no `nodePaused`: check `isRunning()` when adding
// work for a node, and hold it until `nodeResumed` if the node is not running.
class NodeObserver {
  public:
    virtual ~NodeObserver() = default;
    virtual void nodeResumed(Node*) {}
    virtual void nodePaused(Node*) {}
    virtual void nodeCleanedUp(Node*) {}
    virtual void nodeDestroyed(Node*) {}
};

}  // namespace eng
