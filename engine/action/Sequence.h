#pragma once

#include "engine/action/Action.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace eng {

// Runs actions one after the other. Time left over by a step that ends one action goes to the
// next, so instant actions (call function) right after an action run in the frame it completes.
// Holds (retains) its actions.
class Sequence : public FiniteTimeAction {
  public:
    // Autoreleased; null when the list is empty or holds a null.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return index_ >= actions_.size(); }
    void stop() override;

  private:
    std::vector<FiniteTimeAction*> actions_;
    size_t index_ = 0;
    bool stopped_ = false;
};

// Starts its action again each time it completes, for ever (never done). Leftover time of a
// completed round goes to the next one.
class RepeatForever : public Action {
  public:
    // Autoreleased; null when `action` is null.
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;

    bool init(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    FiniteTimeAction* inner_ = nullptr;
    bool stopped_ = false;
};

}  // namespace eng
