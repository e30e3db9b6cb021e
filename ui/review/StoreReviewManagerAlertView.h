#pragma once

#include "core/input/InputBlockHold.h"
#include "engine/ui/Widget.h"
#include "services/review/AlertType.h"

#include <string>

class BackgroundColorView;
class StoreReviewManagerAlertViewDelegate;

// One rate-the-app question with a "yes" and a "no" button, on a panel; the answer goes to the
// delegate (the rate manager). The view covers the screen and swallows every touch, so nothing
// under it can be used while it is up.
//
// `update` lays the question out in the panel, whose frame the owner gives. `hide` slides the
// panel away (0.3 s) with input blocked, then removes the view. The block is released whenever the
// view leaves the stage first (removed, or its scene replaced mid-slide) and raised again if it
// comes back with its slide still to run (taken off without cleanup). Nothing on this platform
// shows a question: `show` does nothing.
class StoreReviewManagerAlertView : public eng::Widget {
  public:
    // Autoreleased; null when the widget or its panel cannot be made.
    static StoreReviewManagerAlertView* create();
    ~StoreReviewManagerAlertView() override;
    bool init() override;

    // Does nothing on this platform.
    void show(const std::string& question, const std::string& yes, const std::string& no);
    // Replaces the panel's content: the question hanging from the top, the "no" button along the
    // bottom and the "yes" button a margin above it.
    void update(const std::string& question, const std::string& yes, const std::string& no);
    using eng::Node::update;
    // The buttons' actions: the answer to the delegate, when one is set.
    void yesAction();
    void noAction();
    // The slide-out; once (a second call while sliding changes nothing).
    void hide();

    void onEnter() override;
    void onExit() override;

    // Not owned; null: answers are dropped.
    StoreReviewManagerAlertViewDelegate* delegate = nullptr;
    AlertType alertType = AlertTypeOpeningQuestion;
    // Child of the view: white, without a frame until the owner gives it one.
    BackgroundColorView* panel = nullptr;
    // Child of the panel, replaced by every `update`; null before the first.
    eng::Node* content = nullptr;

  private:
    void hideCompleted();
    bool hiding_ = false;
    // The view's one input block while it slides.
    InputBlockHold inputBlock_;
};
