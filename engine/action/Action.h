#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Something that changes a node over time. Run it with `Node::runAction` (or the director's
// `ActionManager`); an action runs on one node at a time. Timing: the action manager steps every
// running action once per frame with the frame's dt, and the first step an action gets counts in
// full (the frame in which it starts counts). A step that completes an action hands the unused
// part of dt on, so the next step of a sequence starts, and a call-function step runs, in the
// same frame.
class Action : public Ref {
  public:
    // Binds the action to `target` and resets it to its beginning (also when a sequence or a
    // repeat starts it again). Start values such as the position are read here.
    virtual void startWithTarget(Node* target);
    // Advances by `dt` seconds; answers the part of dt left once the action is done (0 while
    // it runs on).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called when the action is stopped before finishing (and by the manager when it finishes).
    virtual void stop();

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Completed within this much of its duration counts as completed: 60 steps of float 1/60
    // add up to a little less than 1.
    static constexpr float kTimeTolerance = 1e-4f;

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a known duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
  public:
    float duration() const { return duration_; }

  protected:
    float duration_ = 0.0f;
};

// An action that maps the fraction t = elapsed / duration (0..1) to a state with `update`.
// Subclasses implement `update`; a step clamps t to 1 when the duration is reached.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    // Sets the state at fraction t (0 = start, 1 = end).
    virtual void update(float t) = 0;

    float elapsed() const { return elapsed_; }

  protected:
    bool initWithDuration(float duration);

  private:
    float elapsed_ = 0.0f;
    bool done_ = false;
};

}  // namespace eng
