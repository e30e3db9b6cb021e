#pragma once

#include "services/review/StoreReviewAlertPresenter.h"

// The rate manager's alert views: `StoreReviewManagerAlertView`. The launch calls `install()`
// once, which makes the process's one presenter the shared rate manager's `alertPresenter`.
class StoreReviewAlertViewPresenter : public StoreReviewAlertPresenter {
  public:
    // Sets the presenter on `StoreReviewManager::sharedInstance()`. The launch's one call.
    static void install();
    // The process's one presenter (tests set it on managers of their own).
    static StoreReviewAlertViewPresenter* shared();

    AlertType alertTypeOf(StoreReviewManagerAlertView* view) override;
    void hideAlertView(StoreReviewManagerAlertView* view) override;
};
