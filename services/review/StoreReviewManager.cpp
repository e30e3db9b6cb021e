/*
 * Keeps the state of the rate-the-app flow and handles the answers to its questions. Changes to
 * the counter, the flags and the date are written to the settings store at once. An answer arrives
 * through the two delegate methods, which ask the presenter for the view's type and then store a
 * flag, hide the view or post a closing notification. Time comes from `now`, so a set clock steers
 * the daily limit.
 */
#include "services/review/StoreReviewManager.h"

#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "services/review/StoreReviewAlertPresenter.h"

#include <ctime>

StoreReviewManager* StoreReviewManager::_instance = nullptr;

StoreReviewManager* StoreReviewManager::sharedInstance() {
    if (!_instance) _instance = new StoreReviewManager();
    return _instance;
}

StoreReviewManager::StoreReviewManager(eng::SettingsStore* store) : store_(store) {}

eng::SettingsStore& StoreReviewManager::store() const {
    return store_ ? *store_ : eng::SettingsStore::shared();
}

int64_t StoreReviewManager::now() const {
    return clock ? clock() : ApplicationUtils::getCurrentTime();
}

StoreReviewAlertPresenter* StoreReviewManager::presenter(const char* what) {
    // Since the line is logged once, `what` names only the first caller that found no presenter.
    if (!alertPresenter && !reportedMissingPresenter_) {
        reportedMissingPresenter_ = true;
        eng::log("StoreReviewManager::%s: no alert presenter is set; no question is asked or hidden", what);
    }
    return alertPresenter;
}

void StoreReviewManager::setDisplayCheckpoints(std::vector<int32_t> checkpoints) {
    displayCheckpoints = std::move(checkpoints);
    // An empty list leaves the earlier final checkpoint in place; {3, 10, 25} makes it 25.
    if (!displayCheckpoints.empty()) finalCheckpoint = displayCheckpoints.back();
}

bool StoreReviewManager::askForReviewWithCounter() {
    presenter("askForReviewWithCounter");
    return false;
}

bool StoreReviewManager::askForReviewWithLocation(const std::string& place) {
    (void)place;
    presenter("askForReviewWithLocation");
    return false;
}

eng::ValueMap StoreReviewManager::valueMapWithQuestion(const std::string& question, const std::string& yes,
                                                       const std::string& no) {
    return {{"question", eng::Value(question)}, {"yes", eng::Value(yes)}, {"no", eng::Value(no)}};
}

void StoreReviewManager::incrementCounter() {
    // The counter stops at the largest value, since overflowing a signed integer is undefined.
    if (counter < INT32_MAX) ++counter;
    store().setInt(COUNTER_KEY, counter);
    // The checkpoints must be set before counting starts: with 25 as the last one the step from 24
    // to 25 disables, but with the initial 0 the first step already does.
    if (counter >= finalCheckpoint) persistDisabled();
}

void StoreReviewManager::persistCounter() {
    store().setInt(COUNTER_KEY, counter);
}

void StoreReviewManager::persistDisabled() {
    disabled = true;
    store().setBool(DISABLED_KEY, true);
}

void StoreReviewManager::persistLastAskingDate() {
    const std::time_t today = static_cast<std::time_t>(now());
    std::tm local{};
    localtime_r(&today, &local);
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 0;
    // The zone decides whether 23:59 of that day is summer time, not the moment of asking.
    local.tm_isdst = -1;
    lastAskingDate = static_cast<int64_t>(std::mktime(&local));
    // A double holds whole seconds exactly far beyond any real date, so nothing is lost here.
    store().setDouble(LAST_DATE_KEY, static_cast<double>(lastAskingDate));
}

void StoreReviewManager::skipQuestion() {
    store().setBool(SKIP_QUESTION_KEY, true);
}

bool StoreReviewManager::shouldSkipQuestion() const {
    return store().getBool(SKIP_QUESTION_KEY, false);
}

bool StoreReviewManager::isDisabled() const {
    return testOverride ? false : disabled;
}

bool StoreReviewManager::alreadyAskedToday() const {
    if (testOverride || dailyLimitOverride) return false;
    if (lastAskingDate <= 0) return false;
    // Asked at 10:00, the stored time is 23:59:00 that day: at 15:00 the difference is 32340 s and
    // the answer true, at 23:59:30 it is -30 s and the answer false.
    return std::difftime(static_cast<std::time_t>(lastAskingDate), static_cast<std::time_t>(now())) >= 0;
}

void StoreReviewManager::hideAlertView() {
    if (!alertView) return;
    StoreReviewManagerAlertView* view = alertView;
    // Forgotten before the presenter is called, so a call that comes back here during the hiding
    // finds no view and does not hide it twice.
    alertView = nullptr;
    if (StoreReviewAlertPresenter* shown = presenter("hideAlert")) shown->hideAlertView(view);
}

void StoreReviewManager::hideAlert(bool appWillClose) {
    hideAlertView();
    if (!appWillClose) willNotCloseApp();
}

void StoreReviewManager::willNotCloseApp() {
    eng::EventDispatcher::instance()->dispatchCustomEvent(DID_FINISH_NOTIFICATION);
}

void StoreReviewManager::willCloseApp() {
    eng::EventDispatcher::instance()->dispatchCustomEvent(DID_FINISH_AND_WILL_CLOSE_APP_NOTIFICATION);
}

void StoreReviewManager::storeReviewManagerAlertViewDidReceiveYes(StoreReviewManagerAlertView* view) {
    StoreReviewAlertPresenter* views = presenter("storeReviewManagerAlertViewDidReceiveYes");
    if (!views || !view) return;
    const AlertType type = views->alertTypeOf(view);
    if (type == AlertTypeOpeningQuestion) {
        // The view is neither hidden nor is a notification posted here; the flow goes on after the
        // opening question.
        skipQuestion();
    } else if (type == AlertTypeFirstRequest || type == AlertTypeSecondRequest) {
        // Stored before the notification goes out, because listeners run inside that call and must
        // already find the manager disabled.
        persistDisabled();
        hideAlertView();
        willCloseApp();
    }
}

void StoreReviewManager::storeReviewManagerAlertViewDidReceiveNo(StoreReviewManagerAlertView* view) {
    StoreReviewAlertPresenter* views = presenter("storeReviewManagerAlertViewDidReceiveNo");
    if (!views || !view) return;
    const AlertType type = views->alertTypeOf(view);
    // A "no" to the opening question changes nothing here: the view stays and no notification is
    // posted.
    if (type == AlertTypeFirstRequest || type == AlertTypeSecondRequest) {
        hideAlertView();
        willNotCloseApp();
    }
}
