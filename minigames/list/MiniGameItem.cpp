/*
 * Turns a game descriptor into a laid-out card and keeps its best score current. The owner creates
 * the card, assigns `miniGame`, then calls `setFrame`, whose first call reads the descriptor and
 * builds the children; the pointer `mask` doubles as the mark that this has happened. Picture,
 * title and score go into the mask's node and are clipped by it, while the play button and the
 * lock overlay are children of the card itself. `updateScore` runs at the end of the build and can
 * be repeated later, and a press on the button hands the same descriptor to `MiniGameScene`.
 */
#include "minigames/list/MiniGameItem.h"

#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedFormat.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "minigames/scene/MiniGameScene.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/MiniGameDescriptor.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/locks/LockedContentLayer.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/SpriteWithRatio.h"

namespace {

// Above the mask and the play button, which are added without a z-order of their own.
constexpr int kLockZ = 50;
const char* const kNumberFont = "fonts/hanzi2.TTF";

float converted(float points) {
    return ScreenManager::sharedInstance()->convertFloat(points, 1.0f);
}

std::string titleFont() {
    SettingsManager* settings = SettingsManager::sharedInstance();
    return settings ? settings->boldFontName : std::string();
}

}  // namespace

MiniGameItem* MiniGameItem::create() {
    return eng::createAutoreleased<MiniGameItem>();
}

bool MiniGameItem::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

// The anchor at the top-left corner makes `newFrame.origin` the card's top-left point. Position
// and size follow each call, but the children are laid out for the first frame alone.
void MiniGameItem::setFrame(const eng::Rect& newFrame) {
    FrameCompatible::setFrame(newFrame);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(newFrame.origin);
    setContentSize(newFrame.size);
    if (mask) return;
    const float W = newFrame.size.width, H = newFrame.size.height;
    // `u` is the height of the title band at the card's top: the title is centred in it at H -
    // 0.5u, and `updateScore` computes the same `u` to start the score at H - u.
    const float u = ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(45.0f);

    // 2. The rounded clip of the card.
    mask = MaskedView::create();
    if (!mask) return;
    mask->round(eng::Rect(0.0f, H, W, H), converted(16.0f), MaskedView::AllCorners);
    addChild(mask);

    // 3. The picture, fitted to the width. A missing picture is an empty sprite (and its log line).
    if (miniGame && !miniGame->picture.empty()) {
        eng::Sprite* picture = eng::Sprite::create(miniGame->picture);
        // An empty sprite has no width to fit by, so it is added without scaling.
        if (picture->contentSize().width > 0.0f) SpriteWithRatio::fitSpriteInRect(picture, eng::Rect(0, 0, W, H), true);
        mask->getMaskedNode()->addChild(picture);
    }

    // 4. The title.
    titleLabel = eng::Label::createWithTTF(ApplicationUtils::toUppercase(miniGame ? miniGame->title : std::string()),
                                           kNumberFont, 0.5f * u);
    titleLabel->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0.0f, -0.05f * u));
    titleLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
    titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    titleLabel->setPosition(eng::Vec2(W / 2.0f, H - 0.5f * u));
    mask->getMaskedNode()->addChild(titleLabel);

    // 5, 6.
    addPlayButton();
    // The button is anchored at its centre, so a y equal to its own height leaves half a height
    // free below it: a height of 76 puts the centre at 76 and the lower edge at 38.
    if (playButton) playButton->setPosition(eng::Vec2(W / 2.0f, playButton->contentSize().height));
    updateScore();

    // 7. The lock's overlay over everything while the lock is closed.
    if (miniGame && miniGame->lock && miniGame->lock->locked()) {
        if (LockedContentLayer* overlay = LockedContentLayer::create()) {
            overlay->setContentLocked(miniGame->lock);
            addChild(overlay, kLockZ);
            // The same radius as the mask's, so the overlay's corners follow the card's. The frame
            // is given last, after the lock, the radius and the fonts.
            overlay->cornerRadius = converted(16.0f);
            overlay->textConfiguration.fontName = titleFont();
            overlay->textConfiguration.fontSize = converted(30.0f);
            overlay->numberConfiguration.fontName = kNumberFont;
            overlay->setFrame(eng::Rect(0.0f, H, W, H));
        }
    }
}

// `a` is the text size and `b` the button's height. The width is the measured text plus 1.2 * (b -
// a) of padding: with a = 46, b is 75.9 and the padding 35.88, about 18 points on either side. The
// text has to be set before `requiredTextSize` is read, since the width depends on the translated
// word.
void MiniGameItem::addPlayButton() {
    const float a = converted(46.0f);
    const float b = 1.65f * a;
    playButton = TextMaskedButtonWithBackground::create();
    if (!playButton) return;
    // The callback keeps a plain pointer to the card, which is the button's parent.
    playButton->clickCallback = [this](eng::Ref* sender) { OnButtonClicked(sender); };
    addChild(playButton);
    playButton->cornerRadius = 0.2f * b;
    playButton->setText(LocalizationManager::sharedInstance()->getLocalizedStringUpperCase("level.play"), titleFont(),
                        a, 0.0f);
    const float textWidth = playButton->requiredTextSize().width;
    playButton->setBackgroundColors(eng::Color4F(0, 0, 0, 1), eng::Color4F(1, 1, 1, 1));
    playButton->setColors(eng::Color4F(1, 1, 1, 1), eng::Color4F(0, 0, 0, 1));
    playButton->setFrame(eng::Rect(0.0f, 0.0f, textWidth + 1.2f * (b - a), b));
    // `setFrame` above gives the size; the position comes from the caller, which counts on this
    // centre anchor.
    playButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    playButton->addBorder(converted(3.0f), eng::Color4F(0, 0, 0, 1));
}

void MiniGameItem::updateScore() {
    // Before `setFrame` there is no mask to hold the score, so a call then does nothing; the build
    // calls this method itself. A best score of 0 shows no badge.
    if (!miniGame || miniGame->bestScore < 1 || !mask) return;
    const float W = contentSize().width, H = contentSize().height;
    const float u = ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(45.0f);
    // The badge is made once, on the first score to show. Later calls keep the nodes and change
    // just the text and the measurements.
    if (!scoreBackground) {
        scoreBackground = BackgroundColorView::create();
        if (!scoreBackground) return;
        scoreBackground->fillColor = eng::Color4F(1, 1, 1, 0.6f);
        mask->getMaskedNode()->addChild(scoreBackground);
        scoreLabel = eng::Label::createWithTTF("", titleFont(), 0.4f * u);
        scoreLabel->setTextColor(eng::Color4B(0, 0, 0, 255));
        scoreLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        scoreBackground->addChild(scoreLabel);
    }
    // The text is data: it fills its one integer conversion and is never a printf format.
    const std::string format = LocalizationManager::sharedInstance()->getLocalizedString("games.best");
    scoreLabel->setString(ApplicationUtils::toUppercase(LocalizedFormat::withInteger(format, miniGame->bestScore)));
    // Measured after the new string is set, so the badge fits the current digits. For a text of
    // 100 by 20, `e` is 2 and the badge 108 by 24 with a corner radius of 4.8; on a card 300 wide
    // it starts at x = 96.
    const float tw = scoreLabel->contentSize().width, th = scoreLabel->contentSize().height;
    const float e = 0.1f * th;
    const float bw = tw + 4.0f * e, bh = th + 2.0f * e;
    scoreBackground->cornerRadius = 0.2f * bh;
    scoreBackground->setFrame(eng::Rect((W - bw) / 2.0f, H - u, bw, bh));
    scoreLabel->setPosition(eng::Vec2(bw / 2.0f, bh / 2.0f));
}

void MiniGameItem::OnButtonClicked(eng::Ref*) {
    // Only the flip and flappy games can be played: a scene for another would have no way out.
    MiniGameScene::play(miniGame);
}
