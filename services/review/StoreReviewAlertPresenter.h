#pragma once

#include "services/review/AlertType.h"

class StoreReviewManagerAlertView;

// What the rate manager needs of its alert view, a widget of ui/ that services cannot reach: the
// widgets' library sets an implementation at launch (`StoreReviewManager::alertPresenter`).
// Main thread only.
class StoreReviewAlertPresenter {
  public:
    virtual ~StoreReviewAlertPresenter() = default;
    // The question the view shows.
    virtual AlertType alertTypeOf(StoreReviewManagerAlertView* view) = 0;
    // Starts the view's slide-out, at whose end the view removes itself from its parent.
    virtual void hideAlertView(StoreReviewManagerAlertView* view) = 0;
};
