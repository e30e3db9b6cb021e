/*
 * Runs a three-reel spin from the play button to a claimed reward. `play` resets the reels and
 * schedules `update`, which moves them once per frame, while `onTouchBegan` stops them from left
 * to right. The third stop calls `completePlaying`, which reads the reels into `pendingGift` and
 * builds the claim button; `claim` then empties it and opens the way to `replay` or the close
 * button. `playing` and `tapCount` decide whether a touch counts, and the buttons and the tutorial
 * text take turns at one place under the panel.
 */
#include "screens/slots/SlotMachineView.h"

#include "app/home/MainScreenScene.h"
#include "core/drawing/UCGDrawing.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "screens/common/CardParts.h"
#include "screens/common/ClosingTitleBar.h"
#include "screens/slots/SlotMachineViewColumn.h"
#include "services/porting/QuarixSdk.h"
#include "services/publisher/VaroManager.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <cmath>

namespace {

const eng::Color4F kBlack(0, 0, 0, 1);
const eng::Color4F kWhite(1, 1, 1, 1);

// The three reels' tiles ring in this order; the starting pattern puts tile i (i = 0, 1, 3) just
// below the middle line.
constexpr int kStartTiles[3] = {0, 1, 3};
// Counted in calls of `update`, so the contact sound follows the frame rate and not the clock.
constexpr int kContactEvery = 9;
constexpr float kSpeedUp = 1.15f;

eng::Color4F menuText(const Theme* theme) {
    return theme ? theme->menuTextColor : kBlack;
}
eng::Color4F buttonText(const Theme* theme) {
    return theme ? theme->buttonColor : kWhite;
}

}  // namespace

SlotMachineView* SlotMachineView::create() {
    return eng::createAutoreleased<SlotMachineView>();
}

SlotMachineView::~SlotMachineView() {
    // The replay callback holds a bare `this`, so no request may outlive the machine, even if
    // `onExit` did not run last.
    QuarixSdk::sharedInstance()->withdrawVideos(this);
}

bool SlotMachineView::init() {
    if (!PopupView::init()) return false;
    fullScreen = true;
    createGDPRBannerEvent();
    titleBar = addClosingTitleBar(this, this, false);
    // Later methods use `titleBar` without a null check, so the popup must not come up without
    // one.
    if (!titleBar) return false;
    // The machine can only be left once a reward has been claimed.
    titleBar->setRightButtonHidden(true);
    return true;
}

RandomGiftDescriptor* SlotMachineView::giftFor(int first, int second, int third) {
    // These defaults are the reward for any mixed line, so a new tile type without its own case
    // also pays 100 coins.
    GiftType type = GiftTypeCoins;
    int amount = 100;
    if (first == second && second == third) {
        switch (first) {
            case SlotMachineViewTileTypePortrait: amount = 50; break;
            case SlotMachineViewTileTypeCoins: amount = 300; break;
            case SlotMachineViewTileTypeTickets:
                type = GiftTypeTickets;
                amount = 2;
                break;
            case SlotMachineViewTileTypeStar: amount = 500; break;
            default: break;
        }
    }
    return RandomGiftDescriptor::gift(type, 0, amount, 0, "");
}

// For example, a width of 370 gives 92.5 and so a tile side of 93.
float SlotMachineView::tileSideForWidth(float width) {
    // std::round takes halves away from zero.
    return std::round(0.25f * width);
}

void SlotMachineView::layoutFullScreen(const eng::Size& size) {
    const float W = size.width, H = size.height;
    const float barHeight = TitleBarView::barHeight();
    titleBar->setFrame(eng::Rect(0, H, W, barHeight));
    // Built once: the screen keeps its size.
    if (frameView) return;

    ScreenManager* screen = ScreenManager::sharedInstance();
    SettingsManager* settings = SettingsManager::sharedInstance();
    LocalizationManager* texts = LocalizationManager::sharedInstance();
    const eng::Color4F star = ThemeManager::sharedInstance()->yellowColor;

    const float T = tileSideForWidth(W);
    // Kept because `play` derives the starting speed from it.
    tileSide = T;
    const float y0 = 0.95f * H - barHeight - screen->selectFloat(0, T);

    // With T = 100 the panel is 340 by 280 and the inner area 320 by 260, which leaves a
    // star-coloured rim of 10 on each side.
    const float panelWidth = 3.4f * T, panelHeight = 2.8f * T;
    shadowView = BackgroundColorView::create();
    frameView = BackgroundColorView::create();
    innerView = BackgroundColorView::create();
    if (!shadowView || !frameView || !innerView) return;
    shadowView->fillColor = eng::Color4F(0, 0, 0, 0.15f);
    // Shifted by a tenth of a tile to the right and down, and added before the frame so that it
    // lies behind it.
    shadowView->setFrame(eng::Rect(W / 2 - panelWidth / 2 + 0.1f * T, y0 - 0.1f * T, panelWidth, panelHeight));
    contentNode->addChild(shadowView);
    frameView->fillColor = star;
    frameView->setFrame(eng::Rect(W / 2 - panelWidth / 2, y0, panelWidth, panelHeight));
    contentNode->addChild(frameView);
    const float innerWidth = 3.2f * T, innerHeight = 2.6f * T;
    innerView->fillColor = menuText(theme);
    // Frames are given by their top-left corner with y pointing up, so the top inset is taken from
    // the panel's height: 280 - 10 = 270 at T = 100.
    innerView->setFrame(eng::Rect((panelWidth - innerWidth) / 2, panelHeight - (panelHeight - innerHeight) / 2,
                                  innerWidth, innerHeight));
    frameView->addChild(innerView);

    // At T = 100 the reels cover 5 to 105, 110 to 210 and 215 to 315 of the 320 available, so the
    // margins and both gaps are 5.
    const float columnX[3] = {0.05f * T, 1.1f * T, 2.15f * T};
    for (int i = 0; i < 3; ++i) {
        columns[i] = SlotMachineViewColumn::create();
        if (!columns[i]) return;
        // The tile size must come before the frame, because the column's first `setFrame` builds
        // its tiles from it.
        columns[i]->setTileSize(eng::Size(T, T));
        columns[i]->setFrame(eng::Rect(columnX[i], innerHeight - 0.05f * T, T, 2.5f * T));
        innerView->addChild(columns[i]);
    }

    // The middle marks, above the reels.
    if (ForwardRefPtr<Utils::UCGContext> marks = Utils::UIGraphicsGetCurrentContext(innerView)) {
        Utils::UCGContext* context = marks.get();
        // The reels are 2.5 tiles high with equal margins above and below, so half the inner
        // height is also the middle that `typeAtCenter` tests. Moving the line or a reel alone
        // would make the mark disagree with the reward.
        const float m = innerHeight / 2, thickness = screen->convertFloat(2, 1), s = 0.2f * T;
        Utils::UCGContextSetFillColorWithColor(context, eng::Color4F(1, 0, 0, 1));
        Utils::UCGContextFillRect(context, eng::Rect(0, m - thickness / 2, innerWidth, thickness));
        Utils::UCGContextSetFillColorWithColor(context, menuText(theme));
        for (const float edge : {0.0f, innerWidth}) {
            // The sign turns each triangle's tip towards the reels: at T = 100 the left tip is at
            // x = 20 and the right one at x = 300.
            const float inward = edge == 0.0f ? s : -s;
            Utils::UCGContextBeginPath(context);
            Utils::UCGContextMoveToPoint(context, edge, m - s);
            Utils::UCGContextAddLineToPoint(context, edge + inward, m);
            Utils::UCGContextAddLineToPoint(context, edge, m + s);
            Utils::UCGContextClosePath(context);
            Utils::UCGContextFillPath(context);
        }
    }

    const float F = screen->convertFloatWithSmallScreenFactor(40);
    const float b = 1.65f * F;
    // The panel is 2.8 tiles high, so this leaves 0.2 of a tile between its lower edge and the
    // buttons.
    const float y1 = y0 - 3 * T;
    borderWidth = screen->convertFloatWithSmallScreenFactor(3);
    playButton = TextMaskedButtonWithBackground::create();
    if (playButton) {
        playButton->setText(texts->getLocalizedString("level.play"), CardParts::kNumberFont, F, 0);
        playButton->cornerRadius = 0.2f * b;
        playButton->setBackgroundColors(kBlack, kWhite);
        playButton->setColors(kWhite, kBlack);
        // The text must be set before it is measured. With F = 40, b is 66 and the padding adds
        // 31.2 in all, 15.6 at either side.
        const float width = playButton->requiredTextSize().width + 2 * 0.6f * (b - F);
        playButton->setFrame(eng::Rect((W - width) / 2, y1, width, b));
        playButton->addBorder(borderWidth, kBlack);
        playButton->clickCallback = [this](eng::Ref*) { play(); };
        contentNode->addChild(playButton);
    }

    tutorialLabel = ApplicationUtils::createLabel(texts->getLocalizedString("gift.slot.tutorial"),
                                                  settings->boldFontName, screen->convertFloat(20, 1),
                                                  eng::Size(0.8f * W, 0), eng::TextHAlignment::Center,
                                                  eng::TextVAlignment::Top);
    if (tutorialLabel) {
        tutorialLabel->setOverflow(eng::Label::Overflow::ResizeHeight);
        tutorialLabel->setTextColor(ButtonLabels::bytes(menuText(theme)));
        tutorialLabel->setAnchorPoint(eng::Vec2(0.5f, 1));
        tutorialLabel->setPosition(eng::Vec2(W / 2, y1));
        tutorialLabel->setVisible(false);
        contentNode->addChild(tutorialLabel);
    }

    // Kept in fields because `completePlaying` builds a new claim button after every spin, without
    // the layout's local values.
    claimFontSize = 0.8f * F;
    claimFontName = settings->boldFontName;
    claimText = texts->getLocalizedString("reward.claim");
    claimColor = buttonText(theme);

    replayButton = eng::createAutoreleased<MaskedButtonWithBackground>();
    if (replayButton) {
        replayButton->cornerRadius = 0.2f * b;
        replayButton->setBackgroundColors(kBlack, star);
        replayButton->setFrame(eng::Rect((W - 2 * b) / 2, y1, 2 * b, b));
        replayButton->addBorder(borderWidth, kBlack);
        const IconSprite::IconViewType icons[2] = {IconSprite::IconViewTypeMovie, IconSprite::IconViewTypeReplay};
        for (int k = 0; k < 2; ++k) {
            eng::Sprite* icon = IconSprite::iconWithType(icons[k]);
            icon->setContentSize(eng::Size(0.6f * b, 0.6f * b));
            icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // The button is two squares of side b, with one icon in the middle of each: for b = 66
            // the centres are at x = 33 and 99.
            icon->setPosition(eng::Vec2((0.5f + static_cast<float>(k)) * b, 0.5f * b));
            IconSprite::updateSpriteColor(kWhite, icon);
            replayButton->addChild(icon);
        }
        replayButton->clickCallback = [this](eng::Ref*) { replay(); };
        replayButton->setVisible(false);
        contentNode->addChild(replayButton);
    }

    // Gives the reels their starting pattern now, so it is seen before the first spin too.
    resetColumns();
}

void SlotMachineView::onExit() {
    // Off the stage the machine is hiding or gone: a late video answer must not reach it.
    QuarixSdk::sharedInstance()->withdrawVideos(this);
    PopupView::onExit();
}

void SlotMachineView::titleBarViewRightButtonAction(TitleBarView* bar) {
    (void)bar;
    hide();
}

void SlotMachineView::resetColumns() {
    for (int i = 0; i < 3; ++i) {
        if (!columns[i]) continue;
        // A stopped column skips its `update`, so without this the reels of an earlier spin would
        // stay still.
        columns[i]->stopped = false;
        columns[i]->centerOnTile(kStartTiles[i]);
    }
}

void SlotMachineView::updateSpeed() {
    for (SlotMachineViewColumn* column : columns)
        if (column) column->speed = currentSpeed;
}

void SlotMachineView::play() {
    currentSpeed = 0.1f * tileSide;
    updateSpeed();
    // Touches are counted from zero again; a count left at 3 would make `onTouchBegan` ignore the
    // whole spin.
    tapCount = 0;
    resetColumns();
    playing = true;
    scheduleUpdate();
    if (playButton) playButton->setVisible(false);
    if (tutorialLabel) tutorialLabel->setVisible(true);
    if (replayButton) replayButton->setVisible(false);
    // Closes the way out again on a replay, since the previous claim had shown the button.
    titleBar->setRightButtonHidden(true);
    SoundManager::sharedInstance()->playSettings(true);
}

void SlotMachineView::update(float dt) {
    (void)dt;
    for (SlotMachineViewColumn* column : columns)
        if (column) column->update();
    // The count is not reset by `play`, so a new spin carries on from where the last one ended.
    if (++soundFrames >= kContactEvery) {
        SoundManager::sharedInstance()->playContact();
        soundFrames = 0;
    }
}

bool SlotMachineView::onTouchBegan(eng::Touch* touch) {
    PopupView::onTouchBegan(touch);
    // Touches before the spin or after the third stop are taken but change nothing.
    if (!playing || tapCount >= 3) return true;
    SlotMachineViewColumn* column = columns[tapCount];
    // Raised before the test below, so it already includes this tap: 1 and 2 speed up the
    // remaining reels, 3 ends the spin.
    ++tapCount;
    if (column) column->stopped = true;
    if (tapCount < 3) {
        SoundManager::sharedInstance()->playSettings(true);
        // The new speed is handed to all columns, but a stopped one does not move, so only the
        // free reels gain from it.
        currentSpeed *= kSpeedUp;
        updateSpeed();
    } else {
        completePlaying();
        SoundManager::sharedInstance()->playGood();
    }
    return true;
}

void SlotMachineView::completePlaying() {
    playing = false;
    unscheduleUpdate();
    int types[3] = {0, 0, 0};
    // The reels stand still by now, because the third one was stopped before this call.
    for (int i = 0; i < 3; ++i) types[i] = columns[i] ? columns[i]->typeAtCenter() : 0;
    pendingGift.reset(giftFor(types[0], types[1], types[2]));
    if (tutorialLabel) tutorialLabel->setVisible(false);

    // A button left from an earlier spin is taken down before its pointer is overwritten.
    if (claimButton) claimButton->removeFromParent();
    claimButton = eng::createAutoreleased<MaskedButtonWithBackground>();
    if (!claimButton) return;
    const float P = claimFontSize;
    eng::Label* label = ApplicationUtils::createLabel(claimText, claimFontName, P, eng::Size(0, 0),
                                                      eng::TextHAlignment::Left, eng::TextVAlignment::Center);
    ElementCountView* count = ElementCountView::create();
    const eng::Size labelSize = label ? label->contentSize() : eng::Size();
    eng::Size countSize;
    if (count) {
        count->setType(pendingGift->giftType == GiftTypeTickets ? ElementViewTypeTickets : ElementViewTypeCoins);
        count->setCountSimple(pendingGift->amount);
        count->setFont(claimFontName, P);
        count->setTextColor(claimColor);
        count->update();
        countSize = count->minimumSize();
    }
    const float height = labelSize.height + 0.4f * P;
    // The 1.3 P is 0.5 P at each end and 0.3 P between label and count. With P = 20, a label of 60
    // and a count of 40 the width is 126: the label covers 10 to 70 and the count 76 to 116.
    const float width = 1.3f * P + labelSize.width + countSize.width;
    const float playRadius = playButton ? playButton->cornerRadius : 0.0f;
    // The play button is hidden by now but keeps its frame, which still gives the place and the
    // corner radius.
    const float y1 = playButton ? playButton->getFrame().origin.y : 0.0f;
    claimButton->cornerRadius = playRadius;
    claimButton->setBackgroundColors(kBlack, ThemeManager::sharedInstance()->yellowColor);
    claimButton->setFrame(eng::Rect((contentNode->contentSize().width - width) / 2, y1, width, height));
    claimButton->addBorder(borderWidth, kBlack);
    if (label) {
        label->setTextColor(ButtonLabels::bytes(claimColor));
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setPosition(eng::Vec2(0.5f * P, height / 2));
        claimButton->addChild(label);
    }
    if (count) {
        count->setFrame(eng::Rect(width - 0.5f * P - countSize.width, height, countSize.width, height));
        claimButton->addChild(count);
    }
    claimButton->clickCallback = [this](eng::Ref*) { claim(); };
    contentNode->addChild(claimButton);
}

void SlotMachineView::claim() {
    if (claimButton) {
        claimButton->removeFromParent();
        // The parent held the button, so the pointer is cleared with the removal and the next
        // `completePlaying` does not touch it.
        claimButton = nullptr;
    }
    if (replayButton) replayButton->setVisible(true);
    // Taken first: a listener of the count notifications may close the machine.
    std::unique_ptr<RandomGiftDescriptor> gift = std::move(pendingGift);
    if (gift) gift->claim(false);
    titleBar->setRightButtonHidden(false);
    SoundManager::sharedInstance()->playIAP();
}

void SlotMachineView::replay() {
    MainScreenScene::showRewardedInterstitial(
        "gift_mfzs", [](bool) {},
        [this](bool rewarded) {
            // Without a reward nothing changes: the replay and close buttons stay, and the player
            // can ask again.
            if (!rewarded) return;
            if (VaroManager* publisher = VaroManager::sharedInstance()) publisher->trackEvent("RV Slot Play Again");
            play();
        },
        "", 0, nullptr, this);
}
