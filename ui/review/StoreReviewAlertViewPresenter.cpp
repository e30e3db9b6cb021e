/*
 * Links the rate manager to its alert views: install hands the manager one shared presenter,
 * through which a view's type is read and a view is hidden.
 */
#include "ui/review/StoreReviewAlertViewPresenter.h"

#include "services/review/StoreReviewManager.h"
#include "ui/review/StoreReviewManagerAlertView.h"

StoreReviewAlertViewPresenter* StoreReviewAlertViewPresenter::shared() {
    // Never freed: the manager keeps it for the whole run.
    static auto* presenter = new StoreReviewAlertViewPresenter();
    return presenter;
}

void StoreReviewAlertViewPresenter::install() {
    StoreReviewManager::sharedInstance()->alertPresenter = shared();
}

AlertType StoreReviewAlertViewPresenter::alertTypeOf(StoreReviewManagerAlertView* view) {
    // No view answers -1; hideAlertView ignores null likewise.
    return view ? view->alertType : -1;
}

void StoreReviewAlertViewPresenter::hideAlertView(StoreReviewManagerAlertView* view) {
    if (view) view->hide();
}
