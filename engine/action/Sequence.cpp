/*
 * Chains finite actions, or repeats one, handing the time a finished step leaves over to what
 * follows. Each step loops: it advances the current action and, once that is done, starts the next
 * one or a new round. The stopped_ flag, cleared on start and set by stop, tells the loop that an
 * action stopped its owner from inside its own step.
 */
#include "engine/action/Sequence.h"

namespace eng {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

Sequence::~Sequence() {
    for (auto* action : actions_) action->release();
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return false;
    // The whole list is checked before anything is retained, so a refused list leaves no
    // references to undo.
    for (auto* action : actions) {
        if (!action) return false;
    }
    actions_ = actions;
    duration_ = 0.0f;
    for (auto* action : actions_) {
        action->retain();
        duration_ += action->duration();
    }
    return true;
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    stopped_ = false;
    actions_[0]->startWithTarget(target);
}

float Sequence::step(float dt) {
    RefPtr<Sequence> keep(this);  // a call-function step may stop and release us
    while (index_ < actions_.size()) {
        FiniteTimeAction* current = actions_[index_];
        const float left = current->step(dt);
        // Without this test, a stop made during the child's step would still be followed by
        // starting the next child.
        if (stopped_) return 0.0f;
        if (!current->isDone()) return 0.0f;
        ++index_;
        if (index_ < actions_.size()) actions_[index_]->startWithTarget(target_);
        // If a dt of 0.5 leaves 0.2, the next child is stepped with 0.2 in this same call.
        dt = left;
    }
    return dt;
}

void Sequence::stop() {
    stopped_ = true;
    if (index_ < actions_.size()) actions_[index_]->stop();
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createAutoreleased<RepeatForever>(action);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    stopped_ = false;
    inner_->startWithTarget(target);
}

float RepeatForever::step(float dt) {
    // stopped_ and inner_ are read after the inner step, which may have dropped the last other
    // reference.
    RefPtr<RepeatForever> keep(this);
    for (;;) {
        const float left = inner_->step(dt);
        if (stopped_ || !inner_->isDone()) return 0.0f;
        // Restarting before the return below means the next frame steps a fresh round, not a
        // finished one.
        inner_->startWithTarget(target_);
        // A round without duration runs once a frame instead of looping here for ever.
        if (!(left > 0.0f) || !(inner_->duration() > 0.0f)) return 0.0f;
        dt = left;
    }
}

void RepeatForever::stop() {
    stopped_ = true;
    inner_->stop();
}

}  // namespace eng
