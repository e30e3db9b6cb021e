/*
 * Builds a mode card once from fields the host has already set, then keeps its parts in place as
 * the count and the online line change. setFrame creates the picture, title, buttons, lock and
 * badge in an order where each step can measure what came before it. layoutCount and
 * layoutInfoLabel can run again, since they reuse the existing nodes and only resize and move
 * them. A tap on the whole card or on the play button ends in OnButtonClicked. Most sizes are
 * fractions of the card's height H, so the card scales with its frame.
 */
#include "screens/modes/ModeButton.h"

#include "app/home/ModeViewNewBadge.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedFormat.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/levels/WorldDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/publisher/VaroManager.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/locks/LockedContentLayer.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/SpriteWithRatio.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kTitleZOrder = 2;
constexpr int kPlayZOrder = 10;
constexpr int kInfoZOrder = 5;
const char kNumberFont[] = "fonts/hanzi2.TTF";
// Where the count goes in the localised players-online text.
const char kCountMark[] = "@@@@";
constexpr double kPi = 3.14159265358979323846;

const eng::Color4F kWhite(1, 1, 1, 1);
const eng::Color4F kBlack(0, 0, 0, 1);

float converted(float points) {
    return ScreenManager::sharedInstance()->convertFloat(points, 1);
}

const std::string& titleFont() {
    return SettingsManager::sharedInstance()->boldFontName;
}

}  // namespace

ModeButton* ModeButton::create() {
    return eng::createAutoreleased<ModeButton>();
}

bool ModeButton::init() {
    return ModeView::init();
}

// The title, picture name, style, count view and pending lock are read here, so they must be set
// before this call. The mask is created unconditionally, while addPlayButton and layoutInfoLabel
// check for what they made earlier.
void ModeButton::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    // The anchor at the top-left corner makes the position mean that corner, which is what
    // frame.origin holds.
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    const float W = frame.size.width, H = frame.size.height;

    mask = MaskedView::create();
    if (mask) {
        mask->round(getInvertedBounds(), converted(16), MaskedView::AllCorners);
        addChild(mask, 0);
        // An empty name is a valid card without a picture and stays silent; a name that fails to
        // load is logged and the card is built without it.
        eng::Sprite* picture = pictureName.empty() ? nullptr : eng::Sprite::create(pictureName);
        if (!picture && !pictureName.empty()) eng::log("ModeButton: no picture \"%s\"", pictureName.c_str());
        if (picture) {
            mask->getMaskedNode()->addChild(picture);
            SpriteWithRatio::fitSpriteInRect(picture, mask->getBounds(), true);
        }
    }

    // The title takes a quarter of the height when the card is the button and less otherwise: for
    // H = 200 that is 50 against 32.
    const float t = buttonStyle == 1 ? 0.25f * H : 0.16f * H;
    // Only style 1 listens on the card itself. Style 0 gets its listener in addPlayButton, so one
    // tap runs the handler from one place.
    if (buttonStyle == 1) addClickEventListener([this](eng::Ref* sender) { OnButtonClicked(sender); });
    if (!title.empty() && mask) {
        titleLabel = ApplicationUtils::createLabel(ApplicationUtils::toUppercase(title), titleFont(), t,
                                                   eng::Size(0, 0), eng::TextHAlignment::Center,
                                                   eng::TextVAlignment::Center);
        if (titleLabel) {
            titleLabel->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.1f * t), 0);
            titleLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
            titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // Style 1 centres the title. Otherwise it is centred on the left quarter, 0.8 of its
            // height below the top: with H = 200 and a label 40 high the centre is at 168 and the
            // upper edge at 188, 12 below the card's top.
            titleLabel->setPosition(buttonStyle == 1
                                        ? eng::Vec2(W / 2, H / 2)
                                        : eng::Vec2(W / 4, H - 0.8f * titleLabel->contentSize().height));
            mask->getMaskedNode()->addChild(titleLabel, kTitleZOrder);
        }
    }

    // The font has to be set before layoutCount, which sizes the counter from its minimum size.
    if (countView) {
        countView->setFont(kNumberFont, 0.16f * H);
        countView->update();
    }
    // Goes before layoutCount, which returns at once when there is no play button.
    if (buttonStyle == 0) addPlayButton();
    layoutCount();

    if (lockLayerPending) {
        createLockLayer();
        if (lockLayer) {
            // The same radius as the picture's mask, so the overlay's corners match the card's.
            // Radius and fonts are set before the layer gets its frame.
            lockLayer->cornerRadius = converted(16);
            lockLayer->textConfiguration.fontName = titleFont();
            lockLayer->numberConfiguration.fontName = kNumberFont;
            lockLayer->textConfiguration.fontSize = 0.2f * H;
            lockLayer->setFrame(getInvertedBounds());
        }
    }

    // The font and border come first because the badge is placed from its own size: H = 200 and a
    // badge of 60 by 30 give the position (39, 192.5).
    newBadge->prepareForFontSize(0.14f * H);
    newBadge->addBorder(converted(3), kBlack);
    const eng::Size badge = newBadge->contentSize();
    newBadge->setPosition(eng::Vec2(0.65f * badge.width, H - 0.25f * badge.height));

    // Shows a line that updateInfo stored before the card had a frame.
    layoutInfoLabel();
}

// An empty callback or an empty event name skips just that step; the badge is marked in either
// case.
void ModeButton::OnButtonClicked(eng::Ref* sender) {
    markBadgeAsViewed();
    // A copy: the callback may replace itself or release the card's host.
    if (ClickCallback callback = clickCallback) callback(sender);
    if (!eventName.empty())
        if (VaroManager* publisher = VaroManager::sharedInstance()) publisher->trackEvent(eventName);
}

// A world takes precedence over an online game when both are set, and a card with neither counts
// 0.
float ModeButton::getCount() {
    if (world) return static_cast<float>(world->numberOfSpecialComplete());
    if (onlineGame) return static_cast<float>(onlineGame->wins());
    return 0.0f;
}

void ModeButton::addPlayButton() {
    if (playButton) return;
    const float H = contentSize().height;
    // a is the text size and b the button's height: H = 200 gives a = 50 and b = 82.5.
    const float a = 0.25f * H, b = 1.65f * a;
    playButton = TextMaskedButtonWithBackground::create();
    if (!playButton) return;
    playButton->clickCallback = [this](eng::Ref* sender) { OnButtonClicked(sender); };
    playButton->cornerRadius = 0.2f * b;
    playButton->setText(LocalizationManager::sharedInstance()->getLocalizedStringUpperCase("level.play", ""),
                        titleFont(), a, 0);
    playButton->setColors(kWhite, kBlack);
    playButton->setBackgroundColors(kBlack, kWhite);
    addChild(playButton, kPlayZOrder);
    // The text must be set before this line, since the width comes from it. With a = 50 and b =
    // 82.5 the padding adds 39 to the text's width.
    playButton->setFrame(eng::Rect(0, 0, playButton->requiredTextSize().width + 1.2f * (b - a), b));
    playButton->addBorder(converted(3), kBlack);
    // From here on the position means the button's centre, as layoutCount assumes.
    playButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
}

void ModeButton::layoutCount() {
    if (!playButton) return;
    const float W = contentSize().width, H = contentSize().height;
    const eng::Size button = playButton->contentSize();
    // Leaves 0.2 H between the button and the card's right edge: W = 400, H = 200 and a button 100
    // wide give a centre at 310 and a right edge at 360.
    const float x = W - 0.5f * button.width - 0.2f * H;
    if (countView && countView->isVisible()) {
        countView->update();
        const eng::Size m = countView->minimumSize();
        // The padding is 2q on each side and q above and below, so a minimum of 60 by 20 gives q =
        // 2 and a counter of 68 by 24.
        const float q = 0.1f * m.height;
        const eng::Size size(m.width + 4 * q, m.height + 2 * q);
        countView->setFrame(eng::Rect(0, size.height, size.width, size.height));
        if (BackgroundColorView* background = countView->getBackground()) {
            background->cornerRadius = 0.2f * size.height;
            background->update();
        }
        countView->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const float g = 0.25f * size.height;
        // The height left over is split equally above and below the pair. With H = 200, a counter
        // of 24 and a button of 82.5, g is 6 and free is 87.5, so the button's centre is at 85 and
        // the counter's at 144.25.
        const float free = H - (size.height + g + button.height);
        playButton->setPosition(eng::Vec2(x, free / 2 + button.height / 2));
        countView->setPosition(eng::Vec2(x, free / 2 + button.height + g + size.height / 2));
        return;
    }
    playButton->setPosition(eng::Vec2(x, H / 2));
}

int ModeButton::playersOnline(int64_t now) {
    // Thousands online over the week: a base and a swing for each day, Sunday first.
    static const int kBase[7] = {300, 400, 340, 350, 400, 500, 500};
    static const int kAmplitude[7] = {75, 90, 85, 100, 100, 95, 85};
    // The remainder by the 604800 seconds of a week gives a day number from 0 up to just under 7,
    // so k stays inside both tables for a time that is not negative.
    const double d = static_cast<double>(now % 604800) / 86400.0;
    const int k = static_cast<int>(std::floor(d));
    // d - k is the part of the day gone by. The swing is zero at the day's start, lowest after a
    // quarter and highest after three quarters: for k = 0 that gives 300, 225 and 375.
    const double n = kBase[k] + kAmplitude[k] * std::sin(-2.0 * kPi * (d - k));
    return static_cast<int>(n);
}

void ModeButton::updateInfo() {
    if (!onlineGame) return;
    WorldManager* manager = WorldManager::sharedInstance();
    if (manager && manager->serverDate >= 1) {
        const int64_t taken = manager->serverDateTakenAt;
        const int64_t clock = manager->clock ? manager->clock() : taken;
        // Moves the server's date on by the time passed since it was taken: a date of 1000 taken
        // at 50 and read at 80 gives 1030. Without a clock function no time is added.
        const int n = playersOnline(manager->serverDate + (clock - taken));
        // The text is upper-cased before the number goes in, so the "k" stays lower-case; the mark
        // has no letters and survives the change.
        std::string text = ApplicationUtils::toUppercase(LocalizedFormat::withText(
            LocalizationManager::sharedInstance()->getLocalizedString("multiplayer.online.count"), kCountMark));
        const size_t at = text.find(kCountMark);
        if (at != std::string::npos) {
            char count[24];
            std::snprintf(count, sizeof count, "%ik", n);
            // Replaces the four characters of the mark, without its terminator. A text that lacks
            // the mark is shown as it is.
            text.replace(at, sizeof kCountMark - 1, count);
        }
        infoText = text;
    }
    layoutInfoLabel();
}

void ModeButton::layoutInfoLabel() {
    // Nothing can be sized without a frame; the text stays stored until setFrame calls again.
    if (infoText.empty() || !frameSet) return;
    const float H = contentSize().height;
    if (!infoBackground) {
        infoBackground = BackgroundColorView::create();
        if (!infoBackground) return;
        infoBackground->fillColor = eng::Color4F(1, 1, 1, 0.6f);
        addChild(infoBackground, kInfoZOrder);
        infoLabel = ApplicationUtils::createLabel(infoText, titleFont(), 0.12f * H, eng::Size(0, 0),
                                                  eng::TextHAlignment::Center, eng::TextVAlignment::Center);
        if (infoLabel) {
            infoLabel->setTextColor(eng::Color4B(0, 0, 0, 255));
            infoLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            infoBackground->addChild(infoLabel);
        }
    }
    if (!infoLabel) return;
    infoLabel->setString(infoText);
    const eng::Size text = infoLabel->contentSize();
    // Padding follows the text's height: a text of 100 by 20 gets a background of 108 by 24.
    const float h = 1.2f * text.height, w = text.width + 0.4f * text.height;
    infoBackground->cornerRadius = 0.2f * h;
    const eng::Vec2 titleAt = titleLabel ? titleLabel->position() : eng::Vec2(contentSize().width / 4, H);
    const float titleHalf = titleLabel ? titleLabel->contentSize().height / 2 : 0.0f;
    // The top edge lies 0.1 h under the title's lower edge: a title centred at 168 and 40 high,
    // with h = 24, gives 145.6. Without a title the line hangs from the card's top, centred on its
    // left quarter.
    const float top = titleAt.y - titleHalf - 0.1f * h;
    infoBackground->setFrame(eng::Rect(titleAt.x - w / 2, top, w, h));
    infoLabel->setPosition(eng::Vec2(w / 2, h / 2));
}
