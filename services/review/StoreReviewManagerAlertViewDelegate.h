#pragma once

class StoreReviewManagerAlertView;

// Hears the answer of a rate-the-app alert (the view is a widget of ui/, known here by name only).
class StoreReviewManagerAlertViewDelegate {
  public:
    virtual ~StoreReviewManagerAlertViewDelegate() = default;
    virtual void storeReviewManagerAlertViewDidReceiveYes(StoreReviewManagerAlertView* view) = 0;
    virtual void storeReviewManagerAlertViewDidReceiveNo(StoreReviewManagerAlertView* view) = 0;
};
