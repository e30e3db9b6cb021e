#pragma once

#include "engine/base/Value.h"
#include "services/review/AlertType.h"
#include "services/review/StoreReviewManagerAlertViewDelegate.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class SettingsStore;
}
class StoreReviewAlertPresenter;

// The rate-the-app flow: display checkpoints, a request counter, the disabled and skip flags and
// the date of the last question, kept in the key-value store, and the answers to the yes-or-no
// questions, after which one of two notifications (no data) tells the game the question is over.
//
// No question is ever asked on this platform: the asking operations, the store and the mail
// openers do nothing, and `askForReviewWithCounter` answers false. The launch sets the name, the
// mode and the checkpoints; the ad gate asks `askForReviewWithCounter`.
//
// The alert view is a widget of ui/: the manager reaches it through `alertPresenter`, which the
// widgets' library sets at launch. Without one the manager logs a line and asks nothing.
//
// Main thread only; notifications are posted synchronously on the engine's dispatcher.
class StoreReviewManager : public StoreReviewManagerAlertViewDelegate {
  public:
    static constexpr const char* COUNTER_KEY = "APP_STORE_REVIEW_MANAGER_COUNTER_KEY";
    static constexpr const char* DISABLED_KEY = "APP_STORE_REVIEW_MANAGER_DISABLED_KEY";
    static constexpr const char* LAST_DATE_KEY = "APP_STORE_REVIEW_MANAGER_LAST_DATE_KEY";
    static constexpr const char* SKIP_QUESTION_KEY = "APP_STORE_REVIEW_MANAGER_SKIP_QUESTION_KEY";
    static constexpr const char* DID_FINISH_NOTIFICATION = "store_review_manager_did_finish_notification";
    static constexpr const char* DID_FINISH_AND_WILL_CLOSE_APP_NOTIFICATION =
        "store_review_manager_did_finish_and_will_close_app_notification";

    // The process's manager over the shared store, made on first use and never destroyed.
    static StoreReviewManager* sharedInstance();
    // The shared manager when one exists, else null (nothing is made).
    static StoreReviewManager* existingInstance() { return _instance; }
    // A manager on `store` (not owned; null: the shared store, looked up when first needed).
    explicit StoreReviewManager(eng::SettingsStore* store = nullptr);
    StoreReviewManager(const StoreReviewManager&) = delete;
    StoreReviewManager& operator=(const StoreReviewManager&) = delete;

    // Replaces the list; a list that is not empty also makes its last entry the final checkpoint.
    void setDisplayCheckpoints(std::vector<int32_t> checkpoints);

    // --- Asking (nothing is asked on this platform) ---

    // True would mean a question is shown and the caller shows no ad of its own: always false,
    // nothing changes.
    bool askForReviewWithCounter();
    bool askForReviewWithLocation(const std::string& place);
    void askForReviewInternal() {}
    void askQuestion(const eng::ValueMap& texts, AlertType type) {
        (void)texts;
        (void)type;
    }
    void openStore() {}
    void sendSuggestions() {}
    // {"question", "yes", "no"}: the form `askQuestion` takes.
    static eng::ValueMap valueMapWithQuestion(const std::string& question, const std::string& yes,
                                              const std::string& no);

    // --- Stored state ---

    // counter + 1, stored; reaching the final checkpoint also sets and stores the disabled flag.
    void incrementCounter();
    void persistCounter();
    // Sets the disabled flag for good and stores it.
    void persistDisabled();
    // Keeps and stores 23:59:00 local time of today as the last asking date.
    void persistLastAskingDate();
    void skipQuestion();
    bool shouldSkipQuestion() const;
    // False while the test override is set.
    bool isDisabled() const;
    // Until 23:59:00 local time of the day last asked; false while either override is set or before
    // the first question.
    bool alreadyAskedToday() const;

    // --- The question's end ---

    // Hides the alert view shown (and forgets it); then, unless the app will close, posts the
    // finish notification.
    void hideAlert(bool appWillClose);
    void willNotCloseApp();
    void willCloseApp();
    // By the view's alert type: a "yes" to the opening question stores the skip flag; to a
    // follow-up request it disables the manager, hides the alert and posts the will-close
    // notification. A "no" to a follow-up hides the alert and posts the finish notification.
    void storeReviewManagerAlertViewDidReceiveYes(StoreReviewManagerAlertView* view) override;
    void storeReviewManagerAlertViewDidReceiveNo(StoreReviewManagerAlertView* view) override;

    // A view that goes (its slide-out's end, or its scene gone) is forgotten here, so the manager
    // never hides a freed view.
    void forgetAlertView(StoreReviewManagerAlertView* view) {
        if (alertView == view) alertView = nullptr;
    }

    // Set by the launch ("Mr Tarvo", mode 2); nothing reads them.
    std::string applicationName;
    int32_t mode = 0;
    // While set the manager is never disabled and never counts as having asked today.
    bool testOverride = false;
    // While set the manager never counts as having asked today.
    bool dailyLimitOverride = false;
    int32_t counter = 0;
    std::vector<int32_t> displayCheckpoints;
    bool disabled = false;
    // Seconds since the epoch: the end of the day last asked; 0 never.
    int64_t lastAskingDate = 0;
    int32_t finalCheckpoint = 0;
    // The question on screen, or null; not owned (its scene owns it).
    StoreReviewManagerAlertView* alertView = nullptr;
    // Set at launch by the widgets' library; not owned. Null: no question can be shown or hidden.
    StoreReviewAlertPresenter* alertPresenter = nullptr;
    // Seconds since the epoch; null: the wall clock. Tests set it.
    std::function<int64_t()> clock;

    static StoreReviewManager* _instance;

  private:
    eng::SettingsStore& store() const;
    int64_t now() const;
    // Hides and forgets the manager's alert view, when one is shown.
    void hideAlertView();
    // The presenter, or null after one log line (once per manager).
    StoreReviewAlertPresenter* presenter(const char* what);

    eng::SettingsStore* store_ = nullptr;
    bool reportedMissingPresenter_ = false;
};
