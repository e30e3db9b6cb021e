/*
 * Shows one operation as a full-screen popup: a header with title, description, timer and picture,
 * and below it the action button, the run's progression and the leaderboard. Layout first makes
 * sure a server date is known, then `createElements` builds the header and hands over to
 * `refreshOperation`, which rebuilds only the lower part and runs again on timer changes and after
 * the game scene closes. Both halves share `cursor`: it moves down from the title bar while the
 * header is built, then restarts at the bottom edge and moves up. What remains between it and
 * `contentTop` goes to the leaderboard. The node pointers are only valid until the next
 * `clearHeader` or `clearContent`, which reset them.
 */
#include "minigames/operations/OperationView.h"

#include "app/tutorial/TutorialView.h"
#include "core/colors/ColorManager.h"
#include "core/input/InteractionsManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/OneTimeBoolean.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/TransitionScene.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "model/events/EventManager.h"
#include "model/events/LocalizationDescriptor.h"
#include "model/events/ModelEvents.h"
#include "model/events/OperationDescriptor.h"
#include "model/events/OpponentDescriptor.h"
#include "model/world/WorldManager.h"
#include "minigames/operations/OperationMenuButton.h"
#include "minigames/operations/OperationProgressionView.h"
#include "minigames/operations/OperationRewardView.h"
#include "minigames/operations/OperationScene.h"
#include "minigames/operations/PastHitlistsView.h"
#include "minigames/operations/RewardClaimAnimation.h"
#include "services/publisher/VaroManager.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/CountMaskedButtonWithBackground.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/loading/ActivityIndicatorNode.h"
#include "ui/loading/LoadingLayerView.h"
#include "ui/loading/LoadingLayerViewPage.h"
#include "ui/timer/IntervalTimer.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ViewUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

float converted(float points) {
    return ScreenManager::sharedInstance()->convertFloat(points, 1);
}
float smallScreen(float points) {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(points);
}
const std::string& titleFont() {
    return SettingsManager::sharedInstance()->boldFontName;
}

// The fixed width with a height of 0 lets long text wrap and the label grow. Anchored at its top
// centre, it hangs below the position it is given, so callers subtract its content height to find
// the next free y.
eng::Label* headerLabel(const std::string& text, float fontSize, float width) {
    eng::Label* label = ApplicationUtils::createLabel(text, titleFont(), fontSize, eng::Size(width, 0),
                                                      eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    if (!label) return nullptr;
    label->setOverflow(eng::Label::Overflow::ResizeHeight);
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    label->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.1f * fontSize), 0);
    label->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    return label;
}

// A size of 0 by 0 leaves the label as wide as its text, so `anchorX` decides which edge stays
// fixed: 0 for ranks and names that start at a margin, 1 for scores that must end at the right
// one.
eng::Label* rowLabel(const std::string& text, const std::string& font, float fontSize, float anchorX) {
    eng::Label* label = ApplicationUtils::createLabel(text, font, fontSize, eng::Size(0, 0),
                                                      eng::TextHAlignment::Left, eng::TextVAlignment::Center);
    if (!label) return nullptr;
    label->setTextColor(eng::Color4B(0, 0, 0, 255));
    label->setAnchorPoint(eng::Vec2(anchorX, 0.5f));
    return label;
}

ActivityIndicatorNode* startedSpinner() {
    ActivityIndicatorNode* spinner = ActivityIndicatorNode::create();
    if (!spinner) return nullptr;
    spinner->update(eng::Color4F(0, 0, 0, 1), -1);
    spinner->startAnimating();
    return spinner;
}

}  // namespace

// Time source for the refresh throttle, shared by all popups. While it is empty,
// `handleTimerStateChange` uses the application's current time.
std::function<int64_t()> OperationView::clock;

OperationView* OperationView::create() {
    return eng::createAutoreleased<OperationView>();
}

// The listener's lambda captures `this`, so it has to go before the popup does; otherwise the next
// leaderboard event would call into a destroyed object.
OperationView::~OperationView() {
    if (leaderboardListener && listenerDispatcher_) listenerDispatcher_->removeEventListener(leaderboardListener);
}

bool OperationView::init() {
    if (!PopupView::init()) return false;
    fullScreen = true;
    createGDPRBannerEvent();
    titleBar = TitleBarView::create();
    if (titleBar) {
        titleBar->delegate = this;
        contentNode->addChild(titleBar);
        titleBar->addClosingControls(true, true);
        titleBar->setLeftButtonIcon(IconSprite::IconViewTypeList, 0.5f);
    }
    // Remembered so that the destructor removes the listener from the very dispatcher it was added
    // to.
    listenerDispatcher_ = &ModelEvents::dispatcher();
    leaderboardListener =
        listenerDispatcher_->addCustomEventListener(kLeaderboardEvent, [this](eng::EventCustom*) {
            // Any leaderboard event ends the loading layer, but the rows are rebuilt only when
            // `leaderboardRebuild` was set. The flag is cleared first, so one request gives one
            // rebuild.
            if (loadingLayer) {
                loadingLayer->hide();
                loadingLayer = nullptr;
            }
            if (leaderboardRebuild) {
                leaderboardRebuild = false;
                createOperationLeaderboard();
            }
        });
    return true;
}

void OperationView::setTheme(Theme* newTheme) {
    PopupView::setTheme(newTheme);
}

// Adds a header node and records it, so that the next layout can remove it through `clearHeader`.
// A node added straight to `contentNode`, as the title bar is, stays through a new layout. Null is
// ignored, which spares callers a check.
eng::Node* OperationView::addToContainer(eng::Node* node, int zOrder) {
    if (!node) return nullptr;
    contentNode->addChild(node, zOrder);
    headerViews_.push_back(node);
    return node;
}

// The interval timer and the picture sprite are not in `headerViews_`: they are children of the
// timer bar and of the mask and leave with them. Every pointer is reset because its node is no
// longer part of the popup.
void OperationView::clearHeader() {
    for (eng::Node* node : headerViews_) node->removeFromParent();
    headerViews_.clear();
    clearContent();
    serverDateSpinner = nullptr;
    errorLabel = nullptr;
    titleLabel = nullptr;
    descriptionLabel = nullptr;
    timerBar = nullptr;
    intervalTimer = nullptr;
    pictureMask = nullptr;
    pictureSprite = nullptr;
}

// The button, progression, spinner and leaderboard all hang below `content`, so removing that one
// node takes them away together. A pointer added for another child of `content` has to be reset
// here too.
void OperationView::clearContent() {
    if (content) content->removeFromParent();
    content = nullptr;
    mainButton = nullptr;
    replaysBadge = nullptr;
    progressionView = nullptr;
    leaderboardScroll = nullptr;
    leaderboardNode = nullptr;
    leaderboardSpinner = nullptr;
    leaderboardRows.clear();
    rewardTiles.clear();
}

// Can run any number of times; each run that gets past the wait check tears down the elements and
// builds them for the new size. With a server date of 1 or more this happens at once, otherwise in
// the callback of the date request.
void OperationView::layoutFullScreen(const eng::Size& newSize) {
    size = newSize;
    if (titleBar) titleBar->setFrame(eng::Rect(0, size.height, size.width, TitleBarView::barHeight()));
    // A layout again (the consent banner changed) while the wait goes on keeps waiting.
    if (serverDateWait_) return;
    clearHeader();
    WorldManager* world = WorldManager::sharedInstance();
    if (world->serverDate < 1) {
        if (titleBar) titleBar->setLeftButtonHidden(true);
        serverDateSpinner = startedSpinner();
        if (serverDateSpinner) {
            serverDateSpinner->setPosition(eng::Vec2(size.width / 2, size.height / 2));
            addToContainer(serverDateSpinner);
        }
        // The callback holds a bare `this`, so the popup keeps itself alive until the wait ends.
        // `endServerDateWait` gives this reference back.
        retain();
        // Serves as a token: the popup owns it and the callback only watches it, so resetting the
        // member is enough to make a late answer do nothing. It is set before the request, so that
        // even an answer given during the call finds the wait open.
        serverDateWait_ = std::make_shared<bool>(true);
        std::weak_ptr<bool> wait = serverDateWait_;
        world->updateLastServerDate([this, wait](bool success) {
            // The popup left the stage before the answer: it is not there to take it.
            if (wait.expired()) return;
            // Comes first, so that later layouts no longer stop at the wait check. The reference
            // is given back by autorelease, not released on the spot, which leaves the popup alive
            // for the rest of this callback.
            endServerDateWait();
            if (serverDateSpinner) {
                // The spinner must leave the list as well as the screen, or the next `clearHeader`
                // would call `removeFromParent` through a stale pointer.
                auto found = std::find(headerViews_.begin(), headerViews_.end(), serverDateSpinner);
                if (found != headerViews_.end()) headerViews_.erase(found);
                serverDateSpinner->removeFromParent();
                serverDateSpinner = nullptr;
            }
            if (success) {
                // An operation set by whoever opened the popup is kept. The lookup may still yield
                // null, which `createElements` answers with a message.
                if (!operation) operation = EventManager::sharedInstance()->lastDisplayableOperation();
                if (titleBar) titleBar->setLeftButtonHidden(false);
                // Uses the member and not the size the wait began with: a layout during the wait
                // stores its size and returns, so the newest size counts here.
                createElements(size);
                updateListBadge();
            } else {
                // The empty text selects the generic network message. The list button stays
                // hidden, as only a successful answer shows it again.
                createLoadingError(size, "");
            }
        });
        return;
    }
    if (!operation) operation = EventManager::sharedInstance()->lastDisplayableOperation();
    createElements(size);
    updateListBadge();
}

// Both the date answer and `onExit` may end the wait. The check makes the second call harmless, so
// the single retain is matched by a single autorelease.
void OperationView::endServerDateWait() {
    if (!serverDateWait_) return;
    serverDateWait_.reset();
    // Balances the retain the wait took.
    autorelease();
}

// Leaving the stage ends an open wait, so the request no longer keeps the popup alive and its
// answer is dropped.
void OperationView::onExit() {
    endServerDateWait();
    PopupView::onExit();
}

// The tutorial is put on the running scene, not inside this popup, and uses the theme of type 0
// whatever theme the popup has.
void OperationView::didShow() {
    if (!OneTimeBoolean::neverDoneBeforeForKey(kTutorialKey)) return;
    TutorialView* tutorial = TutorialView::create();
    if (!tutorial) return;
    tutorial->setTheme(ThemeManager::sharedInstance()->themeForType(0));
    tutorial->setType(TutorialTypeOperation);
    tutorial->show(eng::Director::instance()->runningScene());
}

void OperationView::titleBarViewRightButtonAction(TitleBarView*) {
    // Cancels a requested rebuild, so that a leaderboard event arriving while the popup hides does
    // not build rows for it.
    leaderboardRebuild = false;
    hide();
}

void OperationView::titleBarViewLeftButtonAction(TitleBarView*) {
    PastHitlistsView* list = PastHitlistsView::create();
    if (!list) return;
    list->setTheme(theme);
    list->coveredView = this;
    list->delegate = this;
    list->currentOperation = operation;
    list->show(eng::Director::instance()->runningScene());
}

// Reached as the delegate of the list opened by the left button. Pending rewards can differ after
// a visit there, so the badge is worked out again.
void OperationView::popupViewWillHide(PopupView*) {
    updateListBadge();
}

// The badge stands for rewards pending in operations other than the one shown, whose own rewards
// `checkPendingRewards` handles. It is cleared first and set at the first hit. Each operation's
// opponents are sorted again before `rewardsPending` is asked, so keep that order.
void OperationView::updateListBadge() {
    if (!titleBar) return;
    titleBar->setLeftButtonBadge(false);
    for (OperationDescriptor* other : EventManager::sharedInstance()->operations) {
        if (other == operation) continue;
        other->updateSortedOpponents(true);
        if (other->rewardsPending()) {
            titleBar->setLeftButtonBadge(true);
            return;
        }
    }
}

// Runs at the end of each leaderboard build and does nothing unless the operation is being played
// and has rewards pending. An empty claim, or an animation that can't be created, still leaves the
// operation marked as claimed. From then on `refreshOperation` builds the leaderboard directly
// instead of showing the spinner.
void OperationView::checkPendingRewards(OperationDescriptor* op) {
    if (!op || !op->playing || !op->rewardsPending()) return;
    // Stored before the claim, so that whatever happens next the rewards are claimed once.
    op->claimed = true;
    op->persist();
    std::vector<AchievementDescriptor*> claimed = op->claimRewards(AchievementDescriptorTypeRank);
    if (claimed.empty()) return;
    RewardClaimAnimation* animation = RewardClaimAnimation::create();
    if (!animation) return;
    animation->rewards = claimed;
    animation->show();
}

void OperationView::signInToNakama(std::function<void(bool)>) {}

// Sizes the sprite to cover the target with its proportions kept, so one side may stick out. For a
// target of 300 by 200, a 100 by 200 picture needs a height of 600 at full width and becomes 300
// by 600; a 400 by 100 picture would only reach 75, so it is sized by height to 800 by 200.
void OperationView::fitSpriteSize(eng::Sprite* sprite, const eng::Size& target) {
    if (!sprite) return;
    const eng::Size picture = sprite->contentSize();
    // A picture without an area has no proportions to keep, and dividing by its sides would fail;
    // it simply takes the target size.
    if (picture.width <= 0 || picture.height <= 0) {
        sprite->setContentSize(target);
        return;
    }
    const float heightForWidth = target.width * picture.height / picture.width;
    if (target.height <= heightForWidth) {
        sprite->setContentSize(eng::Size(target.width, heightForWidth));
    } else {
        sprite->setContentSize(eng::Size(target.height * picture.width / picture.height, target.height));
    }
}

// Limits how often timer changes rebuild the lower part: the first one passes because
// `lastRefreshTime` is 0, later ones only when more than `kRefreshInterval` has gone by. Refreshes
// from other callers do not move that time. The timer itself sits in the header, so the rebuild
// does not remove it during its own callback.
void OperationView::handleTimerStateChange(eng::Ref*) {
    const int64_t now = clock ? clock() : ApplicationUtils::getCurrentTime();
    if (lastRefreshTime != 0 && static_cast<double>(now - lastRefreshTime) <= kRefreshInterval) return;
    lastRefreshTime = now;
    refreshOperation();
}

// Keeps at most one layer: an earlier one is removed before its pointer is overwritten. The
// leaderboard listener hides it.
void OperationView::createLoadingLayer() {
    if (loadingLayer) loadingLayer->removeFromParent();
    loadingLayer = LoadingLayerView::create();
    if (!loadingLayer) return;
    loadingLayer->show();
    loadingLayer->pushPage(LoadingLayerViewPage::activityOnlyPage());
}

// Shows a centred message in place of the elements. It is registered as a header node, so the next
// layout clears it. An empty `text` means the generic network error.
void OperationView::createLoadingError(const eng::Size& area, const std::string& text) {
    const std::string shown =
        text.empty() ? LocalizationManager::sharedInstance()->getLocalizedStringUpperCase("general.error.generic.network",
                                                                                          "general")
                     : text;
    errorLabel = ApplicationUtils::createLabel(shown, titleFont(), smallScreen(20), eng::Size(0.8f * area.width, 0),
                                               eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    if (!errorLabel) return;
    errorLabel->setOverflow(eng::Label::Overflow::ResizeHeight);
    errorLabel->setTextColor(eng::Color4B(0, 0, 0, 255));
    errorLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    errorLabel->setPosition(eng::Vec2(area.width / 2, area.height / 2));
    addToContainer(errorLabel);
}

// Stacks the header from the top down. Since y grows upwards, `cursor` is the top edge of the next
// element, and each element lowers it by its own height. Without an operation only a message is
// shown and no lower part is built.
void OperationView::createElements(const eng::Size& area) {
    const float gap = converted(10);
    if (!operation) {
        createLoadingError(area, LocalizationManager::sharedInstance()->getLocalizedStringUpperCase("operation.current.none"));
        return;
    }
    ScreenManager* screen = ScreenManager::sharedInstance();
    const float W = area.width;
    const float top = area.height - 1.2f * TitleBarView::barHeight();
    // The flag is stored only when it changes, so laying out the popup again does not save the
    // operation each time.
    if (!operation->popup) {
        operation->popup = true;
        operation->persist();
    }
    LocalizationDescriptor* texts = operation->getLocalizationForLocale();
    const float titleSize = smallScreen(22);
    titleLabel = headerLabel(ApplicationUtils::toUppercase(texts ? texts->title : std::string()), titleSize,
                             W - screen->convertFloatWithSmallScreenRatio(40, 20));
    const float titleY = top - screen->convertFloatWithSmallScreenRatio(25, 40);
    // Set even when no title label could be created, so the elements below still have a starting
    // point.
    cursor = titleY;
    if (titleLabel) {
        titleLabel->setPosition(eng::Vec2(W / 2, titleY));
        addToContainer(titleLabel);
        cursor -= titleLabel->contentSize().height;
    }
    const std::string description = texts ? texts->description : std::string();
    if (!description.empty()) {
        const float fontSize = smallScreen(14);
        descriptionLabel = headerLabel(ApplicationUtils::toUppercase(description), fontSize,
                                       W - screen->convertFloatWithSmallScreenRatio(40, 20));
        if (descriptionLabel) {
            const float y = cursor - 0.2f * fontSize;
            descriptionLabel->setPosition(eng::Vec2(W / 2, y));
            addToContainer(descriptionLabel);
            cursor = y - descriptionLabel->contentSize().height;
        }
    }

    cursor -= gap;
    const float barHeight = smallScreen(45);
    timerBar = BackgroundColorView::create();
    if (timerBar) {
        timerBar->fillColor = eng::Color4F(1, 1, 1, 0.6f);
        timerBar->cornerRadius = 0.2f * barHeight;
        // Frames take their top edge as y, so the bar hangs down from `cursor`. Its height is
        // subtracted only when `pictureBottom` is worked out.
        timerBar->setFrame(eng::Rect(gap, cursor, W - 2 * gap, barHeight));
        addToContainer(timerBar);
        intervalTimer = IntervalTimer::create();
        if (intervalTimer) {
            intervalTimer->stateCallback = [this](IntervalTimer* timer) { handleTimerStateChange(timer); };
            intervalTimer->startDate = operation->startDate;
            intervalTimer->endDate = operation->endDate;
            intervalTimer->fontSize = 0.4f * barHeight;
            intervalTimer->setFrame(timerBar->getInvertedBounds());
            timerBar->addChild(intervalTimer);
            intervalTimer->start();
        }
    }

    // The picture lies behind the whole header, from above the area, where the top padding is, to
    // one gap below the timer bar. With an area 800 high, a padding of 40 and a bottom at 500, the
    // mask is 340 high and its top edge is at 840.
    const float pictureBottom = cursor - barHeight - gap;
    const float topPadding = ViewUtils::completeTopPadding();
    const float maskHeight = topPadding + area.height - pictureBottom;
    pictureMask = MaskedView::create();
    if (pictureMask) {
        pictureMask->rect(eng::Rect(0, area.height + topPadding, W, maskHeight));
        // The order of -1 keeps the picture behind the texts and the timer bar.
        addToContainer(pictureMask, -1);
        pictureSprite = eng::Sprite::create(operation->getPictureResourcePath());
        if (pictureSprite) {
            fitSpriteSize(pictureSprite, eng::Size(W, maskHeight));
            // Anchored at the bottom left, so whatever the covering size has too much sticks out
            // at the right or the top, beyond the mask.
            pictureSprite->setAnchorPoint(eng::Vec2(0, 0));
            pictureSprite->setPosition(eng::Vec2(0, 0));
            pictureMask->getMaskedNode()->addChild(pictureSprite);
        }
    }
    // Must be set before the refresh, which takes the height of the lower part and the room for
    // the leaderboard from it.
    contentTop = pictureBottom - gap;
    refreshOperation();
}

// Rebuilds everything below the picture from the operation's present state. A completed run is
// reported and reset first, so that the button and the rows describe the state after the reset.
void OperationView::refreshOperation() {
    if (!operation) return;
    ++refreshCount;
    OperationDescriptor* op = operation;
    if (op->isComplete()) {
        // The summary reads the run's score, bonus, result and progression, so it has to go out
        // before `reset`. The reset itself does not depend on the bridge being there.
        if (VaroManager* bridge = VaroManager::sharedInstance()) {
            bridge->trackEvent("operation_summary",
                               op->dnaEventOperationSummary(op->completes > 1, false, op->bonus,
                                                            op->getLeaderboardScore(), op->resultType(),
                                                            op->progression),
                               4);
        }
        op->reset();
        op->persist();
    }

    clearContent();
    content = eng::Node::create();
    contentNode->addChild(content);
    // With the top left anchor at `contentTop` and a height of `contentTop`, the node's lower left
    // corner falls on the parent's origin. Positions based on `cursor` therefore mean the same
    // inside and outside it.
    content->setAnchorPoint(eng::Vec2(0, 1));
    content->setContentSize(eng::Size(size.width, contentTop));
    content->setPosition(eng::Vec2(0, contentTop));

    const float gap = converted(10);
    const float W = size.width;
    // From here on `cursor` is the lowest free y and grows upwards with each element.
    cursor = ViewUtils::completeBottomPadding() + gap;
    const float u = smallScreen(45), p = smallScreen(8), s = smallScreen(25);
    const float fontSize = 0.5f * u, radius = 0.25f * u, buttonWidth = W - 2 * s;
    const std::string text = ApplicationUtils::toUppercase(op->callToAction());

    enum class Button { None, Text, Price };
    Button kind = Button::None;
    // A run in progress gets the plain button even if the operation has a cost; the price appears
    // only while no run is going on. With cost type 3 and open dates, the price button is used
    // before the run and the text button during it. Past the end date there is no button, nor
    // before the start for an operation not being played.
    if (op->playing) {
        if (op->isDateComplete()) {
            kind = Button::None;
        } else if (op->inProgress) {
            kind = Button::Text;
        } else {
            kind = op->costType() != 0 ? Button::Price : Button::Text;
        }
    } else if (!op->isFuture() && !op->isDateComplete()) {
        kind = op->costType() != 0 ? Button::Price : Button::Text;
    }

    const eng::Color4F buttonText = theme ? theme->buttonColor : eng::Color4F(1, 1, 1, 1);
    const eng::Color4F menuText = theme ? theme->menuTextColor : eng::Color4F(0, 0, 0, 1);
    const eng::Color4F highlight = theme ? theme->highlightColor : ThemeManager::sharedInstance()->yellowColor;
    if (kind == Button::Price) {
        CountMaskedButtonWithBackground* button = CountMaskedButtonWithBackground::create();
        if (button) {
            button->clickCallback = [this](eng::Ref*) { buttonAction(); };
            button->cornerRadius = radius;
            // Cost type 3 is paid in tickets, with a separate icon for exactly one; any other type
            // that reaches this branch shows coins.
            const ElementViewType icon = op->costType() == 3
                                             ? (op->costAmount() == 1 ? ElementViewTypeTicket : ElementViewTypeTickets)
                                             : ElementViewTypeCoins;
            button->setPrice(icon, op->increasedCostAmount(), "fonts/hanzi2.TTF", 0.7f * fontSize);
            button->setTitle(text, titleFont(), fontSize);
            button->setColors(buttonText);
            button->setBackgroundColors(menuText, highlight);
            // Asked for once price and title are set. The button is at least `u` high and grows
            // with its contents: with `u` 45 and `p` 8, contents of 20 would need 36 and get 45,
            // contents of 40 get 56.
            const float height = std::max(u, 2 * p + button->prepareForWidth(buttonWidth - 2 * p));
            button->setFrame(eng::Rect(s, cursor + height, buttonWidth, height));
            content->addChild(button);
            mainButton = button;
            // Kept because `cursor` moves on before the badge is placed at the button's upper
            // right corner.
            const float buttonTop = cursor + height;
            cursor += height + gap;
            if (op->restartLimitVictory() >= 1) {
                replaysBadge = OperationMenuButton::addBadgeToNode(
                    content, op->replaysLeft(),
                    eng::Vec2(s + buttonWidth - 0.25f * fontSize, buttonTop - 0.25f * fontSize), fontSize, false);
            }
        }
    } else if (kind == Button::Text) {
        TextMaskedButtonWithBackground* button = TextMaskedButtonWithBackground::create();
        if (button) {
            button->clickCallback = [this](eng::Ref*) { buttonAction(); };
            button->cornerRadius = radius;
            button->setText(text, titleFont(), fontSize, 0);
            button->setColors(buttonText);
            button->setBackgroundColors(menuText, highlight);
            // The text has to be set before its size is asked for; the padding `p` is added above
            // and below.
            const float height = 2 * p + button->requiredTextSize().height;
            button->setFrame(eng::Rect(s, cursor + height, buttonWidth, height));
            content->addChild(button);
            mainButton = button;
            cursor += height + gap;
        }
    }

    if (op->playing && op->inProgress) {
        progressionView = OperationProgressionView::create();
        if (progressionView) {
            progressionView->layout(op, smallScreen(18), false, false, -1);
            progressionView->setAnchorPoint(eng::Vec2(0.5f, 0));
            progressionView->setPosition(eng::Vec2(W / 2, cursor));
            content->addChild(progressionView);
            cursor += progressionView->contentSize().height + 0.5f * s;
        }
    }

    // While an operation is played and its rewards are unclaimed, a spinner holds the middle of
    // the free space. `createOperationLeaderboard` takes it away when it builds the rows.
    if (op->playing && !op->claimed) {
        leaderboardSpinner = startedSpinner();
        if (leaderboardSpinner) {
            leaderboardSpinner->setPosition(eng::Vec2(W / 2, (cursor + contentTop) / 2));
            content->addChild(leaderboardSpinner);
        }
    } else {
        createOperationLeaderboard();
    }
}

// Fills the space between `cursor` and `contentTop`, so it relies on the values the last
// `refreshOperation` left. It does not move `cursor`, which lets the leaderboard listener repeat
// it alone. Without an operation or a `content` node it does nothing.
void OperationView::createOperationLeaderboard() {
    if (!operation || !content) return;
    if (leaderboardSpinner) {
        leaderboardSpinner->removeFromParent();
        leaderboardSpinner = nullptr;
    }
    // The old rows and tiles leave with their scroll view, so the two lists that point at them are
    // emptied as well.
    if (leaderboardScroll) leaderboardScroll->removeFromParent();
    leaderboardRows.clear();
    rewardTiles.clear();
    OperationDescriptor* op = operation;
    const std::vector<OpponentDescriptor*> opponents = op->sortedOpponents();
    const int N = static_cast<int>(opponents.size());
    ScreenManager* screen = ScreenManager::sharedInstance();
    // All measures follow from the row height `r`: font size `f`, tile height `T`, tile width `w`
    // and tile spacing `e`. For `r` 35 these are 21, 59.5, 41.65 and about 4.2.
    const float r = screen->convertFloatWithSmallScreenRatio(35, 32);
    const float f = 0.6f * r, T = 1.7f * r, w = 0.7f * T, e = 0.1f * w;
    const float W = size.width, gap = converted(10);
    // Kept from going negative when the button and the progression use up the space.
    const float scrollHeight = std::max(contentTop - cursor, 0.0f);

    leaderboardScroll = eng::ScrollView::create();
    if (!leaderboardScroll) return;
    leaderboardScroll->setDirection(eng::ScrollView::Direction::VERTICAL);
    leaderboardScroll->setTouchEnabled(true);
    leaderboardScroll->setBounceEnabled(true);
    leaderboardScroll->setScrollBarEnabled(false);
    leaderboardScroll->setInertiaScrollEnabled(true);
    leaderboardScroll->setAnchorPoint(eng::Vec2(0.5f, 0));
    leaderboardScroll->setPosition(eng::Vec2(W / 2, cursor));
    leaderboardScroll->setContentSize(eng::Size(W, scrollHeight));
    content->addChild(leaderboardScroll);
    leaderboardNode = eng::Node::create();
    leaderboardScroll->innerContainer()->addChild(leaderboardNode);

    const std::vector<AchievementDescriptor*> rewards =
        op->sortedAchievements(AchievementDescriptorCategoryFree, AchievementDescriptorTypeRank);
    const eng::Color4F star = ThemeManager::sharedInstance()->yellowColor;
    float total = 0;
    int i = 0;
    // Builds from the last rank to the first, because y grows upwards: with a capacity of 10, rank
    // 10 lies at y 0 and rank 1 ends up on top. `i` counts rows from the bottom for the
    // alternating colours.
    for (int k = op->getCapacity(); k >= 1; --k, ++i) {
        std::vector<AchievementDescriptor*> tiles;
        for (AchievementDescriptor* reward : rewards)
            if (reward->target == k) tiles.push_back(reward);
        // Rank `k` is at index `k - 1` of the sorted opponents. Ranks beyond the list, and every
        // rank while the operation is not being played, keep a row without name and score.
        OpponentDescriptor* opponent = op->playing && k - 1 < N ? opponents[static_cast<size_t>(k - 1)] : nullptr;
        const float rowBottom = total;
        float h = r;
        if (!tiles.empty()) {
            const int n = static_cast<int>(tiles.size());
            // Rounds up to lines of three tiles: 3 tiles take one line, 4 take two.
            const int tileRows = (n + 2) / 3;
            const float block = static_cast<float>(tileRows) * (T + e);
            // Without an opponent the tiles share the line with the rank label and must leave room
            // for it. With one they sit below the name and can use the full width.
            const float inset = opponent ? 0.0f : 2.5f * f;
            const int m = std::min(n, 3);
            // Centres the first line, which has at most three tiles; further lines start at the
            // same x. With a width of 320, no inset, `w` 40 and `e` 4, two tiles take 84 and start
            // at 118.
            const float startX = inset + (W - inset - (w * static_cast<float>(m) + e * static_cast<float>(m - 1))) / 2;
            for (int t = 0; t < n; ++t) {
                OperationRewardView* tile = OperationRewardView::create();
                if (!tile) continue;
                tile->achievement = tiles[static_cast<size_t>(t)];
                const float x = startX + static_cast<float>(t % 3) * (w + e);
                // The integer division gives the tile's line. With four tiles, `T` 60 and `e` 4,
                // the block is 128 high: the first line's top is 128 above the row's bottom, the
                // second's 68, which leaves the spacing of 8 below them.
                const float tileTop = rowBottom + block - static_cast<float>(t / 3) * T;
                tile->setFrame(eng::Rect(x, tileTop, w, T));
                leaderboardNode->addChild(tile);
                rewardTiles.push_back(tile);
            }
            // A named row adds its text line of height `r` above the tiles; an unnamed one needs
            // only the tiles and a margin.
            h = opponent ? r + e + block : e + block;
        }
        const float rowTop = rowBottom + h;
        char rank[24];
        std::snprintf(rank, sizeof rank, "#%i", k);
        // Rank, name and score are centred in the top `r` of the row, so they stay level with each
        // other however many tile lines follow.
        if (eng::Label* label = rowLabel(rank, titleFont(), f, 0)) {
            label->setPosition(eng::Vec2(gap, rowTop - r / 2));
            leaderboardNode->addChild(label);
        }
        if (opponent) {
            if (eng::Label* name = rowLabel(opponent->displayName, "sans-serif-black", f, 0)) {
                name->setPosition(eng::Vec2(gap + 2.5f * f, rowTop - r / 2));
                leaderboardNode->addChild(name);
            }
            if (eng::Label* score = rowLabel(std::to_string(opponent->score), titleFont(), f, 1)) {
                score->setPosition(eng::Vec2(W - gap, rowTop - r / 2));
                leaderboardNode->addChild(score);
            }
        }
        BackgroundColorView* background = BackgroundColorView::create();
        if (background) {
            // The player's own row is highlighted; the others alternate between two greys.
            background->fillColor = opponent && opponent->isMe
                                        ? star
                                        : Utils::ColorManager::colorForHex(i % 2 == 0 ? "eeeeee" : "d5d3d3");
            background->setFrame(eng::Rect(0, rowTop, W, h));
            leaderboardNode->addChild(background, -1);
            // Stored in building order, so the first entry is the lowest rank's row.
            leaderboardRows.push_back(background);
        }
        total += h;
    }
    leaderboardScroll->setInnerContainerSize(eng::Size(W, total));
    leaderboardNode->setContentSize(eng::Size(W, total));
    leaderboardNode->setAnchorPoint(eng::Vec2(0.5f, 1));
    // Hangs the list from its top edge. When 200 of rows meet a view of 300, the top goes to 300,
    // so a short list starts at the top of the view; 500 of rows put it at 500 and scroll.
    leaderboardNode->setPosition(eng::Vec2(W / 2, std::max(total, scrollHeight)));
    checkPendingRewards(op);
}

// Waits for the same time as the slide used in `playOperation` before rebuilding the lower part.
void OperationView::willCloseGameScene() {
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kSceneSeconds), eng::CallFunc::create([this] { refreshOperation(); })}));
}

// Prepares the scene completely before it is pushed: the scene's `operation` and `operationView`
// start as null, so both are set before `createGame`, and the game exists when the slide begins.
void OperationView::playOperation() {
    if (!operation) return;
    // The scene plays only levels: a score game would open a scene without a way out.
    if (operation->type() != 0) {
        eng::log("OperationView: operation %d is of type %d, which has no scene to play it", operation->referenceId,
                 operation->type());
        return;
    }
    SoundManager::sharedInstance()->playOpen();
    OperationScene* scene = OperationScene::create();
    if (!scene) return;
    scene->operationView = this;
    scene->operation = operation;
    scene->createGame();
    eng::Director::instance()->pushScene(eng::SlideInFromBottom::create(kSceneSeconds, scene));
    // Input is ignored for the length of the slide, so a second tap on the button can't push
    // another scene.
    InteractionsManager::sharedInstance()->ignoreInteractions(kSceneSeconds);
}

void OperationView::buttonAction() {
    if (operation && operation->playing) playOperation();
}
