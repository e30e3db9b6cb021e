/*
 * Shows a stretch of the daily reward calendar and lets the player claim the due day, plainly or
 * doubled after a rewarded video. init reads the user's reward index once and makes the day items;
 * the first layout places them and creates the buttons, and update then animates these. Both ways
 * of claiming meet in claim(), where the `claimed` flag guards against a second payout, the
 * buttons are swapped and the reward is passed to claimCallback. Video requests carry the view as
 * requester, so leaving the stage can withdraw them.
 */
#include "screens/daily/DailyRewardView.h"

#include "app/home/MainScreenScene.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedFormat.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/records/DailyRewardDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "screens/daily/DailyRewardViewItem.h"
#include "services/porting/QuarixSdk.h"
#include "services/publisher/VaroManager.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/NodeWithTopPadding.h"

#include <algorithm>

namespace {

// Counted in updates, not time: 120 are two seconds at 60 frames per second.
constexpr int kShowClaimFrames = 120;
constexpr float kWobbleSpeed = 0.8f;
constexpr float kWobbleStart = -5.6f;
constexpr int kWobbleFlipFrames = 14;
constexpr int kDaysPerRow = 5;

const eng::Color4F kWhite(1, 1, 1, 1);
const eng::Color4F kBlack(0, 0, 0, 1);

ScreenManager* screen() {
    return ScreenManager::sharedInstance();
}

LocalizationManager* texts() {
    return LocalizationManager::sharedInstance();
}

std::string dayTitle(int day) {
    return LocalizedFormat::withInteger(texts()->getLocalizedString("daily.reward.day"), day);
}

// Without a world or user the index is 0, so the calendar opens on day 1.
int userRewardIndex() {
    WorldManager* world = WorldManager::sharedInstance();
    return world && world->user ? world->user->dailyRewardIndex : 0;
}

}  // namespace

DailyRewardView* DailyRewardView::create() {
    return eng::createAutoreleased<DailyRewardView>();
}

DailyRewardView::~DailyRewardView() {
    QuarixSdk::sharedInstance()->withdrawVideos(this);
}

// The window starts at the block of five holding the due day, but no later than 16, so that
// fifteen days remain. Index 7 gives 5 * 1 + 1 = 6; index 23 would give 21 and is held at 16.
int DailyRewardView::firstDay(int index) {
    return std::min(5 * (index / 5) + 1, 16);
}

// Fifteen days count both ends: index 7 shows days 6 to 20, index 23 shows 16 to 30.
int DailyRewardView::lastDay(int index) {
    return std::min(firstDay(index) + 14, 30);
}

bool DailyRewardView::init() {
    if (!PopupView::init()) return false;
    fullScreen = true;
    onTop = true;
    rewardIndex = userRewardIndex();
    header = HeaderBarView::create();
    if (!header) return false;
    // The index counts from zero and the days from one, hence the + 1 here and in the later
    // comparisons.
    header->updateTitle(dayTitle(rewardIndex + 1));
    contentNode->addChild(header);
    header->titleBar->addCoins();
    header->titleBar->addTickets();

    const int first = firstDay(rewardIndex), last = lastDay(rewardIndex);
    // Items keep the order of the reward list, and the layout fills its grid in that same order.
    // Null rewards are skipped, so later code can read item->reward->day without a test.
    for (DailyRewardDescriptor* reward : WorldManager::sharedInstance()->dailyRewards) {
        if (!reward || reward->day < first || reward->day > last) continue;
        DailyRewardViewItem* item = DailyRewardViewItem::create();
        if (!item) continue;
        item->reward = reward;
        contentNode->addChild(item);
        days.push_back(item);
    }
    return true;
}

void DailyRewardView::onExit() {
    // Off the stage the calendar is hiding or gone: a late video answer must not reach it.
    QuarixSdk::sharedInstance()->withdrawVideos(this);
    PopupView::onExit();
}

void DailyRewardView::setTheme(Theme* newTheme) {
    PopupView::setTheme(newTheme);
    // A null theme leaves the header's colour as it was, though the items still receive it.
    if (header && newTheme) header->setTextColor(newTheme->menuTextColor);
    for (DailyRewardViewItem* item : days) {
        item->theme = newTheme;
        item->update();
    }
}

// The button's width comes from its text, so text and font must be set before requiredTextSize is
// asked. The centre is set last because setFrame places the button too and would otherwise
// override it.
TextMaskedButtonWithBackground* DailyRewardView::textButton(const std::string& text, float fontSize, float height,
                                                            float padding, const eng::Vec2& centre) {
    TextMaskedButtonWithBackground* button = TextMaskedButtonWithBackground::create();
    if (!button) return nullptr;
    button->setText(text, SettingsManager::sharedInstance()->boldFontName, fontSize, 0);
    button->setColors(kWhite, kBlack);
    button->setBackgroundColors(kBlack, kWhite);
    button->cornerRadius = 0.2f * height;
    const float width = button->requiredTextSize().width + 2 * padding;
    contentNode->addChild(button);
    button->setFrame(eng::Rect(0, height, width, height));
    button->addBorder(screen()->convertFloat(3, 1), kBlack);
    button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    button->setPosition(centre);
    return button;
}

TextMaskedButtonWithBackground* DailyRewardView::videoButton(const std::string& text, const eng::Color4F& background,
                                                             const eng::Vec2& centre) {
    const float F = screen()->convertFloatWithSmallScreenRatio(22, 32);
    const float b = 1.65f * F, p = 0.6f * (b - F), icon = 0.7f * F;
    TextMaskedButtonWithBackground* button = TextMaskedButtonWithBackground::create();
    if (!button) return nullptr;
    eng::Label* label = ApplicationUtils::createLabel(text, SettingsManager::sharedInstance()->boldFontName, F,
                                                      eng::Size(0, 0), eng::TextHAlignment::Center,
                                                      eng::TextVAlignment::Center);
    // If the label cannot be made, the button shrinks to the icon and its padding.
    const float labelWidth = label ? label->contentSize().width : 0.0f;
    // The icon starts at p and the label ends p before the right edge, which leaves 0.5 * p
    // between them. With F = 22, b is 36.3, p is 8.58 and the icon 15.4: the icon ends at 23.98
    // and the label begins at 28.27, a gap of 4.29.
    const float width = 0.5f * p + icon + 2 * p + labelWidth;
    button->cornerRadius = 0.2f * b;
    button->setBackgroundColors(background, kWhite);
    contentNode->addChild(button);
    button->setFrame(eng::Rect(0, b, width, b));
    button->addBorder(screen()->convertFloat(3, 1), kBlack);
    if (eng::Sprite* movie = IconSprite::iconWithType(IconSprite::IconViewTypeMovie)) {
        IconSprite::updateSpriteColor(kBlack, movie);
        movie->setContentSize(eng::Size(icon, icon));
        movie->setAnchorPoint(eng::Vec2(0, 0.5f));
        movie->setPosition(eng::Vec2(p, b / 2));
        button->addChild(movie);
    }
    if (label) {
        label->setTextColor(eng::Color4B(0, 0, 0, 255));
        label->setAnchorPoint(eng::Vec2(1, 0.5f));
        label->setPosition(eng::Vec2(width - p, b / 2));
        button->addChild(label);
    }
    button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    button->setPosition(centre);
    return button;
}

// Later calls only fit the header to the new size; the grid and buttons keep the places of the
// first call.
void DailyRewardView::layoutFullScreen(const eng::Size& size) {
    const float W = size.width, H = size.height;
    header->layout(W);
    header->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    header->setPosition(eng::Vec2(W / 2, H));
    // Built once.
    if (claimButton || videoClaimButton) return;
    const float A = H - header->contentSize().height;

    const float g = screen()->convertFloat(5, 1);
    const float w = W * screen()->selectFloat(0.11f, 0.15f), h = 1.65f * w;
    // Centres a row of five items and four gaps. With W = 1000, w = 110 and g = 5 the row is 570
    // wide and starts at 215.
    const float x0 = (W - (4 * g + 5 * w)) / 2;
    float x = x0, y = A;
    int inRow = 0;
    for (DailyRewardViewItem* item : days) {
        const int day = item->reward->day;
        // With index 7, day 8 is current and days 6 and 7 are collected; later days are neither.
        item->current = day == rewardIndex + 1;
        item->collected = !item->current && day <= rewardIndex;
        item->setFrame(eng::Rect(x, y, w, h));
        x += g + w;
        if (++inRow == kDaysPerRow) {
            inRow = 0;
            y -= g + h;
            x = x0;
        }
    }
    // A full row has already moved y down; a last row that is only partly filled still has to take
    // its height.
    if (inRow > 0) y -= g + h;
    y -= 2 * g;

    const float F = screen()->convertFloatWithSmallScreenRatio(22, 32);
    const float b = 1.65f * F, p = 0.6f * (b - F);
    const DailyRewardDescriptor* due = WorldManager::sharedInstance()->dailyRewardAtIndex(rewardIndex);
    const std::string claimText = texts()->getLocalizedString("reward.claim");

    const eng::Vec2 firstRow(W / 2, y - b / 2);
    // It shares the first row with the buttons below and stays hidden until claim() shows it in
    // their place.
    videoClaimButton = videoButton(claimText, ThemeManager::sharedInstance()->yellowColor, firstRow);
    if (videoClaimButton) {
        videoClaimButton->clickCallback = [this](eng::Ref*) { doubleClaimAction(); };
        videoClaimButton->setVisible(false);
    }

    const float small = 0.8f * F, smallHeight = 1.65f * small;
    const eng::Vec2 secondRow(W / 2, y - 2 * g - b - smallHeight / 2);
    // The padding is the same formula as p, worked out for the smaller font.
    noThanksButton = textButton(texts()->getLocalizedString("daily.next.no"), small, smallHeight, 0.6f * (1.65f - 1) * small, secondRow);
    if (noThanksButton) {
        noThanksButton->clickCallback = [this](eng::Ref*) { hide(); };
        noThanksButton->setVisible(false);
    }

    eng::Vec2 claimCentre = firstRow;
    // Doubling is offered just for reward types 0 and 1. The plain claim button then moves to the
    // second row, where the hidden refusal button also sits; without doubling it takes the first
    // row.
    if (due && (due->type == 0 || due->type == 1)) {
        doubleClaimButton = videoButton(claimText + " x2", ThemeManager::sharedInstance()->greenColor, firstRow);
        if (doubleClaimButton) doubleClaimButton->clickCallback = [this](eng::Ref*) { doubleClaimAction(); };
        claimCentre = eng::Vec2(W / 2, y - 2 * g - b - b / 2);
    }
    claimButton = textButton(claimText, F, b, p, claimCentre);
    if (claimButton) claimButton->clickCallback = [this](eng::Ref*) { claimAction(); };

    // The delay matters when there is a doubling button, since otherwise the plain button is
    // visible from the start.
    showClaimCountdown = kShowClaimFrames;
    wobbleSpeed = kWobbleSpeed;
    if (doubleClaimButton) {
        doubleClaimButton->setRotation(kWobbleStart);
        if (claimButton) claimButton->setVisible(false);
    }
    if (videoClaimButton) videoClaimButton->setRotation(kWobbleStart);
    scheduleUpdate();
}

void DailyRewardView::update(float dt) {
    (void)dt;
    // The old value is compared before it is lowered, so the 120th update sees 1 and shows the
    // button; after that the count goes below 1 and the test stays false. A claim made earlier has
    // already set claimButton to null.
    if (showClaimCountdown-- == 1 && claimButton) claimButton->setVisible(true);
    // The direction turns before the step is applied. With the counter starting at zero, 13 steps
    // of 0.8 lead from -5.6 to 4.8, then 14 steps back lead to -6.4, and the swing repeats between
    // those two.
    if (++frameCounter % kWobbleFlipFrames == 0) wobbleSpeed = -wobbleSpeed;
    for (MaskedButtonWithBackground* button : {static_cast<MaskedButtonWithBackground*>(videoClaimButton),
                                               static_cast<MaskedButtonWithBackground*>(doubleClaimButton)})
        if (button) button->setRotation(button->rotation() + wobbleSpeed);
}

void DailyRewardView::claimAction() {
    claimDailyReward();
}

void DailyRewardView::doubleClaimAction() {
    // Taken at the tap, so the event name tells what the player saw then, even if the state
    // changes while the video runs.
    const bool alreadyClaimed = claimed;
    // Passing `this` as the last argument ties the request to the view, which lets onExit and the
    // destructor withdraw it before the captured pointer goes stale. A video without a reward
    // leaves the view as it was.
    MainScreenScene::showRewardedInterstitial(
        "skin_mfzs", [](bool) {},
        [this, alreadyClaimed](bool rewarded) {
            if (!rewarded) return;
            if (VaroManager* publisher = VaroManager::sharedInstance())
                publisher->trackEvent(alreadyClaimed ? "RV Next Daily Reward" : "RV Daily Reward");
            claim(2);
        },
        "", 0, nullptr, this);
}

void DailyRewardView::claimDailyReward() {
    claim(1);
}

// Settles the due reward with factor 1 or 2. A repeated call, or an index without a reward, stops
// the updates and hides the view without reaching the callback.
void DailyRewardView::claim(int factor) {
    SoundManager::sharedInstance()->playIAP();
    DailyRewardDescriptor* reward = WorldManager::sharedInstance()->dailyRewardAtIndex(rewardIndex);
    if (!reward || claimed) {
        unscheduleUpdate();
        hide();
        return;
    }
    header->updateTitle(LocalizedFormat::withText(texts()->getLocalizedString("question"), dayTitle(reward->day)));
    // Set before the callback runs, so a claim started from inside it takes the early exit above.
    claimed = true;
    for (DailyRewardViewItem* item : days) {
        item->current = item->reward->day == rewardIndex + 1;
        item->collected = !item->current;
        item->update();
    }
    if (claimButton) {
        // Its own tap may be what runs this: it goes at the frame's end.
        claimButton->retain();
        claimButton->removeFromParent();
        claimButton->autorelease();
        // Null tells update to skip the button. The layout's built-once test then rests on
        // videoClaimButton, which stays set.
        claimButton = nullptr;
    }
    if (doubleClaimButton) doubleClaimButton->setVisible(false);
    if (videoClaimButton) videoClaimButton->setVisible(true);
    if (noThanksButton) noThanksButton->setVisible(true);

    // The view credits nothing itself: whoever sets the callback applies the factor to the reward.
    if (claimCallback) {
        claimCallback(reward, factor);
    } else {
        eng::log("DailyRewardView: day %i claimed (x%i); nothing credits it", reward->day, factor);
    }
}
