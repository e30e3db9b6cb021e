/*
 * Popup card that offers one power-up, with a picture, a description and a single button.
 * layoutContent builds it and fixes what the button does from the stock at that moment: useAction
 * when there is some, otherwise useRewarded, which goes on to useAction once a video has been
 * rewarded. The video's answer calls back into this view, so requests are withdrawn both when it
 * hides and when it is destroyed.
 */
#include "play/powerup/PowerUpStoreView.h"

#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "play/elements/ColourBytes.h"
#include "play/powerup/PowerUpStoreViewDelegate.h"
#include "play/powerup/PowerUpView.h"
#include "play/stores/StoreCard.h"
#include "services/porting/LoadMessageAd.h"
#include "services/porting/QuarixSdk.h"
#include "services/porting/RewardedVideo.h"
#include "services/publisher/VaroManager.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/SpriteWithRatio.h"

namespace {

// Applied to the panel as a whole at the end of layoutContent, so the sizes worked out there are
// unscaled.
constexpr float kPanelScale = 0.75f;
// The picture overlaps the description by this much (points, not scaled).
constexpr float kPictureOverlap = 20.0f;

}  // namespace

PowerUpStoreView* PowerUpStoreView::create() {
    return eng::createAutoreleased<PowerUpStoreView>();
}

PowerUpStoreView::~PowerUpStoreView() {
    // The reward callback holds a bare `this`, which must not be called once the view is gone.
    QuarixSdk::sharedInstance()->withdrawVideos(this);
}

bool PowerUpStoreView::init() {
    if (!PopupView::init()) return false;
    LoadMessageAd::open();
    createQuit();
    onTop = true;
    // Scripted runs tap its buttons by name ("powerUpStore.use").
    setName("powerUpStore");
    return true;
}

// Places things from the bottom up and answers the content height. With a quit size of 40, a
// button 50 high and a description 60 high, the button sits at y 12, the description at 74 and the
// picture at 126.
float PowerUpStoreView::layoutContent(float w) {
    ScreenManager* screen = ScreenManager::sharedInstance();
    LocalizationManager* texts = LocalizationManager::sharedInstance();
    const int c = PowerUpView::stockOf(type);
    const float q = quitSize();
    const float bw = w - 0.6f * q;
    const StoreCard::Colours colours = StoreCard::coloursOf(theme);

    if (quitButton) {
        BackgroundColorView* round = quitButton->getBackground();
        round->round = true;
        round->fillColor = eng::Color4F(1, 1, 1, 1);
        round->update();
    }
    // Any type other than the golden shuriken gets the katana's text and picture.
    const bool star = type == PowerUpTypeGoldenShuriken;
    const std::string description = star ? texts->getLocalizedStringUpperCase("golden.shuriken.description", "")
                                          : texts->getLocalizedStringUpperCase("golden.katana.description", "");
    const std::string use = texts->getLocalizedStringUpperCase("golden.katana.use", "");

    eng::Sprite* picture = eng::Sprite::create(star ? "PowerUps/golden_shuriken_tutorial.png"
                                                    : "PowerUps/golden_katana_tutorial.png");
    // Stays 0 when the picture cannot be created, and the rest is laid out without it; the
    // description works the same way.
    float pictureHeight = 0.0f;
    if (picture) {
        SpriteWithRatio::fitSpriteWidth(picture, w);
        picture->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        pictureHeight = picture->contentSize().height;
        contentNode->addChild(picture);
    }
    eng::Label* label = ApplicationUtils::createLabel(
        description, SettingsManager::sharedInstance()->fontName, screen->convertFloatWithSmallScreenFactor(18.0f),
        eng::Size(bw, 0), eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    float descriptionHeight = 0.0f;
    if (label) {
        const eng::Color4F& t = colours.menuText;
        label->setTextColor(eng::Color4B(colourByte(t.r), colourByte(t.g), colourByte(t.b), colourByte(t.a)));
        label->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        descriptionHeight = label->contentSize().height;
        contentNode->addChild(label);
    }
    // The stock is captured by value, so a later change does not alter what this button does.
    const StoreCard::Button button = StoreCard::addButton(this, colours, bw, c, use, true, [this, c] {
        if (c > 0) {
            useAction();
        } else {
            useRewarded();
        }
    });
    const float bh = button.height;
    if (button.button) {
        button.button->setName("use");
        button.button->setPosition(eng::Vec2(0.5f * w, 0.3f * q));
    }
    if (label) label->setPosition(eng::Vec2(0.5f * w, bh + 0.6f * q));
    // Needs the description's height, so it comes after the label is made.
    if (picture) picture->setPosition(eng::Vec2(0.5f * w, bh + 0.9f * q + descriptionHeight - kPictureOverlap));
    panel->setScale(kPanelScale);
    // The overlap is not taken off, which leaves 20 points above the picture.
    return bh + 0.9f * q + descriptionHeight + pictureHeight;
}

void PowerUpStoreView::willHide() {
    // A video answered once the card is closing uses nothing.
    QuarixSdk::sharedInstance()->withdrawVideos(this);
}

// The delegate is told before hide, while the card is still up; without a delegate the card just
// closes.
void PowerUpStoreView::useAction() {
    QuarixSdk::sharedInstance()->closeAd("load_msg");
    if (storeDelegate) storeDelegate->powerUpStoreViewUse(this, type);
    hide();
}

void PowerUpStoreView::useRewarded() {
    RewardedVideo::show(
        "dj_mfzs", nullptr,
        [this](bool rewarded) {
            // A video that earned nothing leaves the card open, so the player can tap again.
            if (!rewarded) return;
            VaroManager::sharedInstance()->trackEvent("RV Power Up");
            useAction();
        },
        this);
}
