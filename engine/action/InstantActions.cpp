#include "engine/action/InstantActions.h"

namespace eng {

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>(std::move(fn));
}

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFunc::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    called_ = false;
}

float CallFunc::step(float dt) {
    if (called_) return dt;
    called_ = true;
    RefPtr<CallFunc> keep(this);  // the function may stop the action that holds us
    if (fn_) {
        auto fn = fn_;  // the function may replace or free what it captured
        fn();
    }
    return dt;
}

}  // namespace eng
