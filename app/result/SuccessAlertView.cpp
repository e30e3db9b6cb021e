/*
 * Builds the panel that closes a level and plays its timed entrance. setFrame() makes the lasting
 * nodes and has to come before setTheme() and show(), which work on those nodes; layout(), called
 * from show(), rebuilds the title, record label and boxes from the current fields. The entrance is
 * a chain of delayed actions: backdrop fade, stars one by one, content slide, experience bar, with
 * input blocked until the chain ends. A tap passes through buttonAction(), which either hands the
 * choice to the delegate at once or parks it in delayedAction until an advert or review event
 * releases it.
 */
#include "app/result/SuccessAlertView.h"

#include "app/common/DrawnPictures.h"
#include "app/home/MainScreenScene.h"
#include "core/colors/ColorManager.h"
#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/RenderTarget.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/ads/InterstitialManager.h"
#include "services/porting/GameLogic.h"
#include "services/porting/LoadMessageAd.h"
#include "services/porting/QuarixSdk.h"
#include "services/publisher/VaroManager.h"
#include "services/review/StoreReviewManager.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/ViewUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Used for the numerals: the "x3" mark, the coin count and the percentage on the bar.
const char kNumberFont[] = "fonts/hanzi2.TTF";
// Extra room above the title block and above the content, in unscaled points.
constexpr float kTitleLift = 130.0f;
constexpr float kContentLift = 50.0f;
// Distance of the left and right buttons' top edges below the main button's top edge; added
// without pt(), so it does not scale with the screen.
constexpr float kPairDrop = 20.0f;
// Seconds counted from layout(), not from the end of the entrance, so the main button normally
// appears well after the rest of the content.
constexpr float kMainButtonDelay = 3.0f;

// Scales a design length to the current screen. Sizes that must keep their proportions to each
// other should all pass through here.
float pt(float length) {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(length);
}

eng::Color4F starColour() {
    return ThemeManager::sharedInstance()->yellowColor;
}

// A five-pointed star of side s drawn once into a texture: filled with `fill`, outlined in black.
ForwardRefPtr<OpenGL2TextureImage> starImage(float s, const eng::Color4F& fill) {
    // Gives null when no image can be made, and an image with nothing drawn on it when there is no
    // drawing context.
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return nullptr;
    image->width = static_cast<int>(s);
    image->height = static_cast<int>(s);
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context) return image;
    // Half the side rounded down, used both as the centre and as the star's size: a side of 48
    // gives 24, and an outline of 0.06 * 48 = 2.88.
    const float c = std::floor(s / 2);
    Utils::UCGContextSetFillColorWithColor(context.get(), fill);
    ThemeManager::drawStarInContext(context.get(), eng::Vec2(c, c), c, 5, false, false);
    // The outline is a second pass after the fill, so the black edge lies over the colour and not
    // under it.
    Utils::UCGContextSetStrokeColorWithColor(context.get(), eng::Color4F(0, 0, 0, 1));
    Utils::UCGContextSetLineWidth(context.get(), 0.06f * s);
    ThemeManager::drawStarInContext(context.get(), eng::Vec2(c, c), c, 5, false, true);
    // Has to follow both passes, since the texture is made from what has been drawn so far.
    image->createTexture();
    return image;
}

// A width of 0 leaves the text unwrapped. With a positive width the label wraps and grows in
// height, and layout() reads that height from contentSize() to place what comes below. The result
// can be null, which callers check.
eng::Label* label(const std::string& text, const std::string& font, float size, float width,
                  const eng::Color4F& colour) {
    eng::Label* made = ApplicationUtils::createLabel(text, font, size, eng::Size(width, 0),
                                                     eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    if (!made) return nullptr;
    if (width > 0) made->setOverflow(eng::Label::Overflow::ResizeHeight);
    made->setTextColor(ButtonLabels::bytes(colour));
    return made;
}

// A rounded box of the panel: white at 70 % behind whatever is added to its masked node.
MaskedView* whiteBox(float width, float height, float radius) {
    MaskedView* box = MaskedView::create();
    if (!box) return nullptr;
    // Frames here name the top-left corner with y pointing up, so a box that fills its parent from
    // the bottom has y equal to its height.
    box->round(eng::Rect(0, height, width, height), radius, MaskedView::AllCorners);
    if (BackgroundColorView* white = BackgroundColorView::create()) {
        white->fillColor = eng::Color4F(1, 1, 1, 0.7f);
        white->setFrame(eng::Rect(0, height, width, height));
        // The negative order keeps the white beneath children added later with the default order.
        box->getMaskedNode()->addChild(white, -1);
    }
    return box;
}

IconSpriteMaskedButtonWithBackground* actionButton(SuccessAlertView* panel, float width, float height,
                                                   float radius) {
    IconSpriteMaskedButtonWithBackground* button = IconSpriteMaskedButtonWithBackground::create();
    if (!button) return nullptr;
    button->cornerRadius = radius;
    button->setType(IconSprite::IconViewTypeThinCross, 0.6f);
    button->setFrame(eng::Rect(0, height, width, height));
    // Hung from the middle of its top edge: layout() gives the y of the top, and scaling the
    // button leaves that edge in place.
    button->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    // Holds a plain pointer to the panel. The button sits in the panel's own node tree, and
    // buttonAction() tells the buttons apart by the sender.
    button->clickCallback = [panel](eng::Ref* sender) { panel->buttonAction(sender); };
    return button;
}

}  // namespace

SuccessAlertView* SuccessAlertView::create() {
    return eng::createAutoreleased<SuccessAlertView>();
}

// The listeners and the reward callback from multiplierAction() capture this panel, so both ties
// are cut before it goes. withdrawVideos() gets the same pointer that multiplierAction() passes
// along with its callback.
SuccessAlertView::~SuccessAlertView() {
    QuarixSdk::sharedInstance()->withdrawVideos(this);
    auto* dispatcher = eng::EventDispatcher::instance();
    for (eng::EventListenerCustom* listener : listeners_)
        if (listener) dispatcher->removeEventListener(listener);
}

// The panel starts hidden and swallows touches, so taps do not reach what lies beneath it.
// scheduleUpdate() drives update(), which the blinking record label needs.
bool SuccessAlertView::init() {
    if (!Widget::init()) return false;
    setVisible(false);
    setTouchEnabled(true);
    setSwallowTouches(true);
    scheduleUpdate();
    auto* dispatcher = eng::EventDispatcher::instance();
    // The end of an interstitial and the end of a review request both release the action that
    // buttonAction() parked.
    listeners_[0] = dispatcher->addCustomEventListener(InterstitialManager::DID_FINISH_NOTIFICATION,
                                                       [this](eng::EventCustom*) { applyDelayedIndex(); });
    listeners_[1] = dispatcher->addCustomEventListener(StoreReviewManager::DID_FINISH_NOTIFICATION,
                                                       [this](eng::EventCustom*) { applyDelayedIndex(); });
    // When the review ends with the app about to close, the parked action is dropped instead of
    // carried out.
    listeners_[2] =
        dispatcher->addCustomEventListener(StoreReviewManager::DID_FINISH_AND_WILL_CLOSE_APP_NOTIFICATION,
                                           [this](eng::EventCustom*) { cancelDelayedIndex(); });
    return true;
}

// Builds the nodes that stay from one showing to the next: backdrop, star row, content and the
// four buttons. What depends on the result itself is left to layout().
void SuccessAlertView::setFrame(const eng::Rect& rect) {
    FrameCompatible::setFrame(rect);
    setAnchorPoint(eng::Vec2(0, 1));
    setPosition(rect.origin);
    setContentSize(rect.size);
    const float W = rect.size.width, H = rect.size.height;
    ScreenManager* screen = ScreenManager::sharedInstance();

    if (backdrop) backdrop->removeFromParent();
    backdrop = BackgroundColorView::create();
    if (!backdrop) return;
    backdrop->setFrame(eng::Rect(0, H, W, H));
    // Opacity has to cascade through the backdrop, the star row and the content, because show()
    // fades the whole panel with a single action on the backdrop.
    backdrop->setCascadeOpacityEnabled(true);
    addChild(backdrop);
    starsRow = eng::Node::create();
    content = eng::Node::create();
    starsRow->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    content->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    starsRow->setCascadeOpacityEnabled(true);
    content->setCascadeOpacityEnabled(true);
    backdrop->addChild(starsRow);
    backdrop->addChild(content);

    const float mainHeight = screen->convertFloatWithSmallScreenRatio(55, 68);
    const float secondHeight = screen->convertFloatWithSmallScreenRatio(32, 38);
    const float gap = pt(8);
    // The two half buttons and their gap together are as wide as the main button: with a main
    // height of 68 and a gap of 8, the full width is 136 and each half is (136 - 8) / 2 = 64.
    mainButton = actionButton(this, 2 * mainHeight, mainHeight, 0.2f * mainHeight);
    singleButton = actionButton(this, 2 * mainHeight, secondHeight, 0.4f * secondHeight);
    leftButton = actionButton(this, (2 * mainHeight - gap) / 2, secondHeight, 0.4f * secondHeight);
    rightButton = actionButton(this, (2 * mainHeight - gap) / 2, secondHeight, 0.4f * secondHeight);
    for (eng::Node* button : {static_cast<eng::Node*>(mainButton), static_cast<eng::Node*>(singleButton),
                              static_cast<eng::Node*>(leftButton), static_cast<eng::Node*>(rightButton)})
        if (button) content->addChild(button);

    // The two star pictures, drawn once for the six sprites.
    const float starSize = pt(60);
    // The picture takes 80 % of its cell, which leaves space between neighbouring stars.
    const float s = 0.8f * starSize;
    starsRow->setContentSize(eng::Size(W, starSize));
    emptyStarImage_ = starImage(s, eng::Color4F(1, 1, 1, 0.4f));
    fullStarImage_ = starImage(s, starColour());
    for (int i = 0; i < 3; ++i) {
        // Centres three cells in the width. With W = 320 and a cell of 60 the first centre is 30 +
        // (320 - 180) / 2 = 100, then 160 and 220.
        const eng::Vec2 place(starSize / 2 + (W - 3 * starSize) / 2 + static_cast<float>(i) * starSize,
                              starSize / 2);
        emptyStars[i] = DrawnPictures::spriteOf(emptyStarImage_.get());
        fullStars[i] = DrawnPictures::spriteOf(fullStarImage_.get());
        // Both stars share one place and the full one is added second, so making it visible covers
        // the empty one. revealStars() relies on this order.
        for (eng::Sprite* star : {emptyStars[i], fullStars[i]}) {
            // The star's outline starts with a tip below its centre: shown unflipped, it points up.
            star->setFlippedY(false);
            star->setContentSize(eng::Size(s, s));
            star->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            star->setPosition(place);
            starsRow->addChild(star);
        }
    }
}

// Colours the nodes made by setFrame(). A null theme still sets the backdrop's shade but leaves
// the buttons as they were. The title takes its colour from the stored theme at the next layout().
void SuccessAlertView::setTheme(Theme* newTheme) {
    theme = newTheme;
    if (backdrop) backdrop->fillColor = eng::Color4F(0, 0, 0, 0.4f);
    if (!theme) return;
    // The main button takes the character's saved blood colour if the theme has a character,
    // otherwise the menu text colour like the other three buttons.
    const eng::Color4F blood =
        theme->character ? Utils::ColorManager::colorForColorStruct(theme->character->savedBloodColor)
                         : theme->menuTextColor;
    if (mainButton) mainButton->setBackgroundColors(blood, starColour());
    for (IconSpriteMaskedButtonWithBackground* button : {singleButton, leftButton, rightButton})
        if (button) button->setBackgroundColors(theme->menuTextColor, starColour());
    for (IconSpriteMaskedButtonWithBackground* button : {mainButton, singleButton, leftButton, rightButton})
        if (button) button->setColors(theme->buttonColor);
}

// Also replaces the title: 2 stars look up "complete.2". The later call of setStars() and
// setTitle() therefore decides the text. A count of 0 shows three empty stars, while a negative
// count hides the row and layout() gives it no room.
void SuccessAlertView::setStars(int count) {
    stars = count;
    title = LocalizationManager::sharedInstance()->getLocalizedStringUpperCase(
        "complete." + std::to_string(count), "");
    if (starsRow) starsRow->setVisible(count >= 0);
}

// Stores the text only; the label is made from it at the next layout().
void SuccessAlertView::setTitle(const std::string& text) {
    title = ApplicationUtils::toUppercase(text);
}

// The entrance runs on several nodes: fade and stars, content slide, bar and the main button's
// late appearance. Stopping them all keeps an old chain from revealing stars or lifting the input
// block in the middle of a new showing. It has to run before layout(), while barFill still points
// to the old bar.
void SuccessAlertView::stopReveal() {
    stopAllActions();
    for (eng::Node* node : {static_cast<eng::Node*>(backdrop), content, static_cast<eng::Node*>(barFill),
                            static_cast<eng::Node*>(mainButton)})
        if (node) node->stopAllActions();
}

// Starts a showing from whatever stars, title, actions, coins and user were set beforehand. The
// delay holds back the fade and what follows it, but not the main button's own timer, which starts
// in layout().
void SuccessAlertView::show(float delay) {
    GameLogic* play = GameLogic::instance();
    play->resultPanelShown = true;
    QuarixSdk::sharedInstance()->finishLevel(std::to_string(play->levelNumber), "0");
    GameLogic::tj_ingame(play->levelNumber,
                         play->playSeconds(static_cast<int32_t>(ApplicationUtils::getCurrentTime())));

    // Needs the old button and its pulse, so it comes before layout() clears the pointer.
    stopMultiplierButtonAnimation();
    // A showing that starts over the previous one keeps its one block; its reveal starts again.
    stopReveal();
    // Set even when the panel is off the stage. The block itself waits until the panel runs, and
    // onEnter() raises it then because of this flag.
    revealing = true;
    if (isRunning()) inputBlock_.set(true);
    // Lets the delegate hold back an action again in this showing, and forgets one parked in the
    // previous showing.
    delaying = false;
    delayedAction = SuccessAlertViewActionTypeNone;
    if (backdrop) backdrop->update();
    setVisible(true);

    layout();
    // layout() has placed everything in its final position; the content and the full stars are now
    // hidden so that the chain below can bring them in.
    if (content) content->setVisible(false);
    for (eng::Sprite* star : fullStars)
        if (star) star->setVisible(false);
    if (backdrop) {
        backdrop->setOpacity(0);
        backdrop->setColor(eng::Color3B(0, 0, 0));
    }

    // With no delay and three stars, the fade ends at 0.25 s, the stars appear at 0.38, 0.51 and
    // 0.64 s, and the content slides from 0.94 to 1.09 s.
    runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([this] {
                                         if (backdrop) backdrop->runAction(eng::FadeTo::create(0.25f, 255));
                                     }),
                                     eng::DelayTime::create(0.25f),
                                     eng::CallFunc::create([this] { revealStars(0); })}));
    LoadMessageAd::openUnderResultPanel();
}

// Works in two rounds. It first builds the parts and adds up their heights in block, then derives
// the top of the title from that sum and places everything downwards from there. A part that adds
// a visible row must be counted in the first round and placed in the second.
void SuccessAlertView::layout() {
    const float W = contentSize().width, H = contentSize().height;
    ScreenManager* screen = ScreenManager::sharedInstance();
    SettingsManager* settings = SettingsManager::sharedInstance();
    if (!backdrop || !content) return;

    // 1. What the previous layout built.
    for (eng::Node* old : {static_cast<eng::Node*>(coinBox), static_cast<eng::Node*>(experienceBox),
                           static_cast<eng::Node*>(titleLabel), static_cast<eng::Node*>(recordLabel)})
        if (old) old->removeFromParent();
    // The inner parts went with the boxes that held them, so their pointers are cleared too; later
    // steps take null to mean that a part is not there.
    coinBox = nullptr;
    coinCount = nullptr;
    multiplierButton = nullptr;
    experienceBox = nullptr;
    experienceInfo = nullptr;
    experienceName = nullptr;
    barBackground = nullptr;
    barMask = nullptr;
    barFill = nullptr;
    barLabel = nullptr;
    titleLabel = nullptr;
    recordLabel = nullptr;
    blinkCounter = 0;
    const float pad = pt(10);
    // largeTitle wins if both flags are set. The font is 0.7 of this size, so the default 40 gives
    // 28.
    const float titleSize = largeTitle ? pt(60) : smallTitle ? pt(30) : pt(40);

    // 2. Icons by action and which of the lower buttons show.
    updateButton(mainButton, actions[0]);
    // Slot 0 belongs to the main button, slot 1 to the single button, slots 2 and 3 to the pair. A
    // filled slot 1 rules out the pair, and slot 2 alone decides whether the pair shows.
    const bool single = actions[1] != SuccessAlertViewActionTypeNone;
    const bool pair = !single && actions[2] != SuccessAlertViewActionTypeNone;
    if (single) updateButton(singleButton, actions[1]);
    if (pair) {
        updateButton(leftButton, actions[2]);
        updateButton(rightButton, actions[3]);
    }
    if (singleButton) singleButton->setVisible(single);
    if (leftButton) leftButton->setVisible(pair);
    if (rightButton) rightButton->setVisible(pair);

    // 3. The title.
    const eng::Color4F titleColour = theme ? theme->menuTextColor : eng::Color4F(0, 0, 0, 1);
    titleLabel = label(title, settings->boldFontName, 0.7f * titleSize, W - 2 * pad, titleColour);
    if (titleLabel) {
        titleLabel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        backdrop->addChild(titleLabel);
    }

    // 4. The buttons' block and the boxes' measures.
    if (mainButton) mainButton->setScale(0.8f);
    const float h1 = mainButton ? mainButton->contentSize().height : 0.0f;
    float block = h1;
    // One row is added for either arrangement. The single button's height serves for the pair as
    // well, since setFrame() gives the three the same height.
    if ((single || pair) && singleButton) block += pt(10) + singleButton->contentSize().height;
    const float g = 0.2f * h1;
    const float r = pt(20);
    const float w2 = W * screen->selectFloat(0.7f, 0.8f);

    // 5. and 6. The experience box and the coin box.
    layoutExperienceBox(w2, pad, r);
    if (experienceBox) block += g + experienceBox->contentSize().height;
    layoutCoinBox(w2, pad, r);
    if (coinBox) block += g + coinBox->contentSize().height;

    // 7. Vertical placement.
    const float starsHeight = starsRow ? starsRow->contentSize().height : 0.0f;
    const float starsBlock = stars >= 0 ? g + starsHeight : 0.0f;
    const float titleHeight = titleLabel ? titleLabel->contentSize().height : 0.0f;
    // Without stars the title gets a little more room below it: a titleSize of 40 adds 0.7 * 40 *
    // 0.25 = 7.
    const float titleBlock = titleHeight + (stars < 0 ? 0.7f * titleSize * 0.25f : 0.0f);
    const float bottom = ViewUtils::completeBottomPadding();
    // Centres the whole stack in the height above the bottom padding, then lifts it. With H = 800,
    // a padding of 100 and a stack of 400, the margin is (700 - 400) / 2 = 150 and the top is 800
    // - 150 + 130 = 780.
    const float titleTop = H - ((H - bottom) - (starsBlock + block + titleBlock)) / 2 + kTitleLift;
    if (titleLabel) titleLabel->setPosition(eng::Vec2(W / 2, titleTop));

    // 8. The record label.
    if (newRecord) {
        recordLabel = label(LocalizationManager::sharedInstance()->getLocalizedString("games.record", ""),
                            settings->boldFontName, pt(16), 0, titleColour);
        if (recordLabel) {
            // Anchored at its bottom edge, so it stands directly on top of the title without
            // moving anything else.
            recordLabel->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
            recordLabel->setPosition(eng::Vec2(W / 2, titleTop));
            backdrop->addChild(recordLabel);
        }
    }

    // 9. Stars and content below the title.
    const float y = titleTop - titleBlock;
    if (stars >= 0 && starsRow) {
        starsRow->setPosition(eng::Vec2(W / 2, y));
        // Kept in a member because showButtons() moves the content away and slides it back to this
        // place.
        contentPlace = eng::Vec2(W / 2, y - (g + starsHeight));
    } else {
        contentPlace = eng::Vec2(W / 2, y - g);
    }
    content->setContentSize(eng::Size(W, block));
    content->setPosition(contentPlace);

    // 10. Inside the content, from above its top downwards.
    float cursor = block + kContentLift;
    if (experienceBox) {
        // Drawn at 0.7 of its size, so its x and its step down use the scaled measures: with W =
        // 320 and w2 = 224 the left edge is (320 - 156.8) / 2 = 81.6.
        experienceBox->setScale(0.7f);
        // Scaled about its top-left corner.
        experienceBox->setPosition(eng::Vec2((W - 0.7f * w2) / 2, cursor));
        cursor -= g + 0.7f * experienceBox->contentSize().height;
    }
    if (coinBox) {
        coinBox->setPosition(eng::Vec2((W - w2) / 2, cursor));
        cursor -= g + coinBox->contentSize().height;
    }
    if (mainButton) {
        mainButton->setPosition(eng::Vec2(W / 2, cursor));
        mainButton->setVisible(false);
        IconSpriteMaskedButtonWithBackground* button = mainButton;
        // The action runs on the button it captures, so it ends with that button, and stopReveal()
        // cancels it when a new showing starts.
        mainButton->runAction(
            eng::Sequence::create({eng::DelayTime::create(kMainButtonDelay),
                                   eng::CallFunc::create([button] { button->setVisible(true); })}));
    }
    if (pair) {
        // Beside the main button, a little lower.
        const float s = std::floor(0.3f * DeviceInfo::getInstance()->visibleSize.width);
        if (leftButton) leftButton->setPosition(eng::Vec2(W / 2 - s, cursor - kPairDrop));
        if (rightButton) rightButton->setPosition(eng::Vec2(W / 2 + s, cursor - kPairDrop));
    } else if (single && singleButton) {
        // Under the main button (as the block counts it), not over its middle.
        const float mainShown = mainButton ? mainButton->scale() * h1 : 0.0f;
        // Hanging from its top edge, the main button covers only its scaled height below the
        // cursor: 0.8 * 68 = 54.4, and the single button starts 10 scaled points under that.
        singleButton->setPosition(eng::Vec2(W / 2, cursor - mainShown - pt(10)));
    }
}

// Shows how far the user is from the next unlockable item. With no user or a negative index the
// box stays null, layout() leaves it out, and buttonsArrived() ends the reveal without a bar.
void SuccessAlertView::layoutExperienceBox(float w2, float pad, float r) {
    WorldManager* world = WorldManager::existingInstance();
    if (!user || user->nextUnlockableIndex < 0) return;
    const float ps = pt(70);
    const float boxHeight = 2 * pad + ps;
    experienceBox = whiteBox(w2, boxHeight, r);
    if (!experienceBox) return;
    content->addChild(experienceBox);
    eng::Node* inside = experienceBox->getMaskedNode();

    // The portrait square at the left.
    MaskedView* square = MaskedView::create();
    if (square) {
        square->round(eng::Rect(pad, pad + ps, ps, ps), 0.2f * ps, MaskedView::AllCorners);
        if (BackgroundColorView* fill = BackgroundColorView::create()) {
            fill->fillColor = Utils::ColorManager::colorForHex("85d1fa");
            fill->setFrame(eng::Rect(0, ps, ps, ps));
            square->getMaskedNode()->addChild(fill, -1);
        }
        // Without a portrait the square keeps its plain fill.
        if (eng::Node* portrait = drawnPortrait(ps)) square->getMaskedNode()->addChild(portrait);
        inside->addChild(square);
    }

    // The info column: the item's name over the bar, centred together.
    std::string name;
    // Type 0 is looked up among the characters and type 1 among the swords. Any other type, or an
    // item that is not found, leaves the name empty.
    if (world && user->nextUnlockableType == 0) {
        if (CharacterDescriptor* character =
                world->characterForContentLockedReferenceID(user->nextUnlockableIndex))
            name = character->name;
    } else if (world && user->nextUnlockableType == 1) {
        if (SwordDescriptor* sword = world->swordForContentLockedReferenceID(user->nextUnlockableIndex))
            name = sword->name;
    }
    // Three pads are taken off: left of the square, between square and column, and right of the
    // column. With w2 = 224, ps = 70 and pad = 10 this leaves 124.
    const float columnWidth = w2 - ps - 3 * pad;
    experienceInfo = eng::Node::create();
    experienceInfo->setAnchorPoint(eng::Vec2(0, 1));
    experienceInfo->setContentSize(eng::Size(columnWidth, ps));
    experienceInfo->setPosition(eng::Vec2(2 * pad + ps, pad + ps));
    inside->addChild(experienceInfo);
    experienceName = label(name, SettingsManager::sharedInstance()->boldFontName, pt(15), columnWidth,
                           eng::Color4F(0, 0, 0, 1));
    const float nameHeight = experienceName ? experienceName->contentSize().height : 0.0f;
    const float barHeight = pt(25), spacing = pt(8);
    // Centres name, spacing and bar as one group in the square's height: 18 + 8 + 25 = 51 in 70
    // puts the top at 60.5 and leaves 9.5 free above and below.
    const float top = (ps + nameHeight + spacing + barHeight) / 2;
    if (experienceName) {
        experienceName->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        experienceName->setPosition(eng::Vec2(columnWidth / 2, top));
        experienceInfo->addChild(experienceName);
    }

    // The bar: value = min(experience, cost), percent rounded up and at most 100.
    const int cost = user->nextUnlockableCost;
    const int value = std::min(user->xp, cost);
    // Rounding up lets 1 of 300 already read 1 %. Multiplying as double avoids integer overflow,
    // and a cost of 0 or less counts as 100 % so that nothing is divided by it.
    experiencePercent =
        cost > 0 ? std::min(static_cast<int>(std::ceil(static_cast<double>(value) * 100.0 / cost)), 100)
                 : 100;
    // Negative experience would otherwise give a negative percentage.
    if (experiencePercent < 0) experiencePercent = 0;
    const float barTop = top - nameHeight - spacing;
    barBackground = BackgroundColorView::create();
    barBackground->fillColor = eng::Color4F(0, 0, 0, 1);
    barBackground->cornerRadius = 0.49f * barHeight;
    barBackground->setFrame(eng::Rect(0, barTop, columnWidth, barHeight));
    experienceInfo->addChild(barBackground);
    const float inset = pt(2);
    const float innerWidth = columnWidth - 2 * inset, innerHeight = barHeight - 2 * inset;
    // Never narrower than it is high, so that the rounded ends keep their shape. For an inner bar
    // of 120 by 21, 50 % gives 60, while 5 % would give 6 and is raised to 21.
    const float fillWidth = std::max(experiencePercent * innerWidth / 100.0f, innerHeight);
    barMask = MaskedView::create();
    // The mask is as wide as the filled part and not the whole bar, so a fill waiting one width to
    // the left is completely cut off.
    barMask->rect(eng::Rect(inset, barTop - inset, fillWidth, innerHeight));
    experienceInfo->addChild(barMask);
    barFill = BackgroundColorView::create();
    barFill->fillColor = starColour();
    barFill->cornerRadius = 0.49f * innerHeight;
    // The x where the fill comes to rest; animateExperienceBar() slides it there.
    barFillX = 0.0f;
    // Hidden in its mask, one width to the left, until the bar fills.
    barFill->setFrame(eng::Rect(-fillWidth, innerHeight, fillWidth, innerHeight));
    // The minimum width would show a round spot even at zero, so an empty bar hides its fill.
    barFill->setVisible(value != 0);
    barMask->getMaskedNode()->addChild(barFill);
    char percentText[16];
    std::snprintf(percentText, sizeof percentText, "%i%%", experiencePercent);
    barLabel = label(percentText, kNumberFont, 0.7f * innerHeight, 0, eng::Color4F(1, 1, 1, 1));
    if (barLabel) {
        barLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        barLabel->setPosition(eng::Vec2(columnWidth / 2, barTop - barHeight / 2));
        // The higher order keeps the number above the fill that slides in beneath it.
        experienceInfo->addChild(barLabel, 1);
    }
}

// Gives a picture with side ps for the next unlockable, or null without a world or an image to
// draw on. It reads user unchecked; layoutExperienceBox() has already made sure there is one. A
// type other than character or sword yields a blank picture.
eng::Node* SuccessAlertView::drawnPortrait(float ps) {
    WorldManager* world = WorldManager::existingInstance();
    if (!world) return nullptr;
    if (user->nextUnlockableType == 0) {
        CharacterDescriptor* character =
            world->characterForContentLockedReferenceID(user->nextUnlockableIndex);
        return DrawnPictures::portrait(character ? character->theme : nullptr, ps, false);
    }
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return nullptr;
    image->width = static_cast<int>(ps);
    image->height = static_cast<int>(ps);
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context) return nullptr;
    SwordDescriptor* sword = user->nextUnlockableType == 1
                                 ? world->swordForContentLockedReferenceID(user->nextUnlockableIndex)
                                 : nullptr;
    if (sword && sword->theme) {
        // The sword over a burst of rays, with its throwing star.
        eng::Node* drawable = context->getDrawable();
        // Drawn first so that the rays lie behind the sword.
        DrawnPictures::addRays(drawable, eng::Vec2(ps / 2, ps / 2), 0.7f * ps);
        DrawnPictures::addSwordAndStar(drawable, sword->theme, ps, 1.15f);
    }
    image->createTexture();
    eng::Sprite* sprite = DrawnPictures::spriteOf(image.get());
    sprite->setContentSize(eng::Size(ps, ps));
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    sprite->setPosition(eng::Vec2(0, 0));
    return sprite;
}

// With no coins won there is no box, and so no multiplier button either.
void SuccessAlertView::layoutCoinBox(float w2, float pad, float r) {
    if (coins <= 0) return;
    const float btnH = pt(60);
    const float boxHeight = 2 * pad + std::max(btnH, pt(32));
    coinBox = whiteBox(w2, boxHeight, r);
    if (!coinBox) return;
    content->addChild(coinBox);
    eng::Node* inside = coinBox->getMaskedNode();

    // The x3 button: "x3" at the left, the movie icon at the right, a shade over the lower half.
    multiplierButton = eng::createAutoreleased<MaskedButtonWithBackground>();
    // Made before the button's frame is set, because the button's width depends on how wide this
    // text turns out.
    eng::Label* times = label("x3", kNumberFont, 0.45f * btnH, 0, eng::Color4F(0, 0, 0, 1));
    const float labelWidth = times ? times->contentSize().width : 0.0f;
    // The 0.95 covers a left margin of 0.2, a gap of 0.05, the icon's 0.45 and a right margin of
    // 0.25, each times the height. At height 60 with a label 30 wide, the button is 87 wide and
    // the icon's centre lies at 58.5.
    const float buttonWidth = 0.95f * btnH + labelWidth;
    multiplierButton->cornerRadius = 0.8f * r;
    multiplierButton->setBackgroundColors(ThemeManager::sharedInstance()->greenColor,
                                          eng::Color4F(1, 1, 1, 1));
    multiplierButton->setFrame(
        eng::Rect(w2 - pad - buttonWidth, boxHeight / 2 + btnH / 2, buttonWidth, btnH));
    multiplierButton->addBorder(pt(3), eng::Color4F(0, 0, 0, 1));
    if (multiplierButton->maskView) {
        if (BackgroundColorView* shade = BackgroundColorView::create()) {
            shade->fillColor = eng::Color4F(0, 0, 0, 0.2f);
            shade->setFrame(eng::Rect(0, btnH / 2, buttonWidth, btnH / 2));
            multiplierButton->maskView->getMaskedNode()->addChild(shade, 5);
        }
    }
    if (times) {
        times->setAnchorPoint(eng::Vec2(0, 0.5f));
        times->setPosition(eng::Vec2(0.2f * btnH, btnH / 2));
        multiplierButton->addChild(times, 10);
    }
    eng::Sprite* movie = IconSprite::iconWithType(IconSprite::IconViewTypeMovie);
    movie->setContentSize(eng::Size(0.45f * btnH, 0.45f * btnH));
    IconSprite::updateSpriteColor(eng::Color4F(0, 0, 0, 1), movie);
    movie->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    movie->setPosition(eng::Vec2(0.25f * btnH + labelWidth + 0.225f * btnH, btnH / 2));
    multiplierButton->addChild(movie, 10);
    multiplierButton->clickCallback = [this](eng::Ref*) { multiplierAction(); };
    // Pulses about its middle.
    const eng::Vec2 middle(w2 - pad - buttonWidth / 2, boxHeight / 2);
    // Moving the anchor to the centre would shift the button, so it is placed again at the centre
    // of the frame set above.
    multiplierButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    multiplierButton->setPosition(middle);
    inside->addChild(multiplierButton);

    // The coins won, centred in the room left of the button.
    coinCount = ElementCountView::create();
    coinCount->setType(ElementViewTypeCoins);
    coinCount->setFont(kNumberFont, pt(32));
    coinCount->setTextColor(eng::Color4F(0, 0, 0, 1));
    // The count has to be set and updated before minimumSize() is read, since the width depends on
    // the digits.
    coinCount->setCountReward(coins);
    coinCount->update();
    const eng::Size size = coinCount->minimumSize();
    // What is left of the box beside the button: 224 - 10 - 87 = 127, so the coins are centred at
    // 63.5.
    const float room = w2 - pad - buttonWidth;
    coinCount->setFrame(
        eng::Rect(room / 2 - size.width / 2, boxHeight / 2 + size.height / 2, size.width, size.height));
    inside->addChild(coinCount);
}

// Shows one star and then calls itself for the next from a delayed action. More than three stars
// are treated as three; zero or a negative count goes straight on to the buttons. The steps run on
// the panel itself, where stopReveal() can end them.
void SuccessAlertView::revealStars(int shown) {
    const int count = std::min(stars, 3);
    if (shown >= count) {
        showButtons(0.3f);
        return;
    }
    eng::Sprite* star = fullStars[static_cast<size_t>(shown)];
    runAction(
        eng::Sequence::create({eng::DelayTime::create(0.13f), eng::CallFunc::create([this, star, shown] {
                                   if (star) star->setVisible(true);
                                   SoundManager::sharedInstance()->playPopupOpen();
                                   revealStars(shown + 1);
                               })}));
}

// Slides the content up from the backdrop's bottom edge to the place layout() worked out. Without
// content the reveal ends at once, since otherwise the input block would stay up.
void SuccessAlertView::showButtons(float wait) {
    if (!content) {
        revealEnded();
        return;
    }
    content->setVisible(true);
    content->setPosition(eng::Vec2(contentPlace.x, 0));
    content->runAction(
        eng::Sequence::create({eng::DelayTime::create(wait), eng::MoveTo::create(0.15f, contentPlace),
                               eng::CallFunc::create([this] { buttonsArrived(); })}));
}

// The content has arrived, though the main button may still be waiting for its own timer. If there
// is an experience box, the bar's animation ends the reveal; if not, it ends here and the delegate
// gets no experience check.
void SuccessAlertView::buttonsArrived() {
    if (delegate) delegate->successAlertViewDidShow(this);
    if (multiplierButton && multiplierButton->isEnabled()) {
        // The running action is kept so that stopMultiplierButtonAnimation() can stop this endless
        // pulse by itself.
        multiplierPulse = multiplierButton->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::ScaleTo::create(0.18f, 1.08f), eng::ScaleTo::create(0.18f, 0.99f)})));
    }
    if (experienceBox) {
        animateExperienceBar();
    } else {
        revealing = false;
        inputBlock_.set(false);
    }
}

// Slides the fill into its mask, then ends the reveal. The closing pause is longer when an unlock
// is due, so the finished bar can be seen: 0.15 + 0.15 + 0.3 = 0.6 s against 0.31 s.
void SuccessAlertView::animateExperienceBar() {
    const bool unlockDue = MainScreenScene::willUnlockNextUnlockable();
    eng::FiniteTimeAction* slide = barFill ? static_cast<eng::FiniteTimeAction*>(eng::MoveTo::create(
                                                 0.15f, eng::Vec2(barFillX, barFill->position().y)))
                                           : eng::DelayTime::create(0.15f);
    // Without a fill the same chain runs on the panel, so revealEnded() is still reached.
    eng::Node* target = barFill ? static_cast<eng::Node*>(barFill) : this;
    target->runAction(eng::Sequence::create({eng::DelayTime::create(0.15f), slide,
                                             eng::DelayTime::create(unlockDue ? 0.3f : 0.01f),
                                             eng::CallFunc::create([this] { revealEnded(); })}));
}

// Lifts the block before calling the delegate, which therefore finds the reveal already over when
// it checks the experience.
void SuccessAlertView::revealEnded() {
    revealing = false;
    inputBlock_.set(false);
    if (experienceBox && delegate) delegate->successAlertViewCheckXP(this);
}

void SuccessAlertView::update(float dt) {
    (void)dt;
    if (!recordLabel) return;
    // Counts frames, not time: the label switches on every tenth frame, which at 60 frames a
    // second makes three full blinks per second.
    if (++blinkCounter % 10 == 0) recordLabel->setVisible(!recordLabel->isVisible());
}

void SuccessAlertView::updateButton(IconSpriteMaskedButtonWithBackground* button,
                                    SuccessAlertViewActionType action) {
    if (!button) return;
    switch (action) {
        case SuccessAlertViewActionTypeRestart:
            button->updateType(IconSprite::IconViewTypeReplay, 0.6f);
            break;
        case SuccessAlertViewActionTypeNext:
            button->updateType(IconSprite::IconViewTypeRightThinArrow, 0.6f);
            break;
        default:
            // Quit and an empty slot share the cross, drawn slightly smaller than the other icons.
            button->updateType(IconSprite::IconViewTypeThinCross, 0.5f);
            break;
    }
}

// Finds the chosen action by comparing the sender with the four buttons and opens the adverts tied
// to that button. The panel is marked as no longer shown straight away, even if the action itself
// is then held back.
void SuccessAlertView::buttonAction(eng::Ref* sender) {
    GameLogic::instance()->resultPanelShown = false;
    QuarixSdk* bridge = QuarixSdk::sharedInstance();
    bridge->closeAd("load_msg");
    WorldManager* world = WorldManager::existingInstance();
    // One more than the last level's position, so position 4 gives 5; without a world or a last
    // level it is 1.
    const int n = world && world->lastLevel ? world->lastLevel->position + 1 : 1;
    SuccessAlertViewActionType action = SuccessAlertViewActionTypeNone;
    if (sender == mainButton) {
        action = actions[0];
        if (bridge->isAdBeOpenInLevel("level_win", n)) bridge->openAd("level_win");
    } else if (sender == singleButton) {
        action = actions[1];
    } else if (sender == leftButton) {
        bridge->openAd("game_win");
        action = actions[2];
    } else if (sender == rightButton) {
        bridge->openAd("game_fail");
        action = actions[3];
    }
    // The delegate may ask to wait, for instance while an interstitial runs. Once it has, delaying
    // stays true until the next show(), so a later tap in the same showing goes straight to
    // applyAction().
    if (!delaying && delegate && delegate->successAlertViewShouldDelayIndex(this)) {
        delaying = true;
        delayedAction = action;
        return;
    }
    if (action != SuccessAlertViewActionTypeNone) applyAction(action);
}

// Next and Restart call the delegate and then hide the panel. Quit leaves the panel visible, so
// what happens to it is up to the delegate. Without a delegate nothing happens beyond stopping the
// pulse.
void SuccessAlertView::applyAction(SuccessAlertViewActionType action) {
    stopMultiplierButtonAnimation();
    if (!delegate) return;
    switch (action) {
        case SuccessAlertViewActionTypeNext:
            delegate->successAlertViewNext(this);
            GameLogic::instance()->resultPanelShown = false;
            setVisible(false);
            break;
        case SuccessAlertViewActionTypeRestart:
            delegate->successAlertViewRestart(this);
            GameLogic::instance()->resultPanelShown = false;
            setVisible(false);
            break;
        case SuccessAlertViewActionTypeQuit:
            delegate->successAlertViewQuit(this);
            break;
        default:
            break;
    }
}

void SuccessAlertView::applyDelayedIndex() {
    const SuccessAlertViewActionType held = delayedAction;
    // Cleared before the action runs, so if both an interstitial and a review report their end,
    // the second event finds nothing left to do.
    delayedAction = SuccessAlertViewActionTypeNone;
    if (held != SuccessAlertViewActionTypeNone) applyAction(held);
}

void SuccessAlertView::cancelDelayedIndex() {
    delayedAction = SuccessAlertViewActionTypeNone;
}

// Can be called repeatedly or without a button. The pointer is forgotten each time, so an action
// that has been stopped is not stopped again.
void SuccessAlertView::stopMultiplierButtonAnimation() {
    if (multiplierButton && multiplierPulse) multiplierButton->stopAction(multiplierPulse);
    multiplierPulse = nullptr;
}

// Offers a rewarded advert. The first callback's result is ignored; the coins depend on the second
// one, and without a reward the button stays enabled for another try.
void SuccessAlertView::multiplierAction() {
    MainScreenScene::showRewardedInterstitial(
        "double_mfzs", [](bool) {},
        [this](bool rewarded) {
            if (rewarded) creditMultiplier();
        },
        "Multiplier", 0, nullptr, this);
}

void SuccessAlertView::creditMultiplier() {
    SoundManager::sharedInstance()->playIAP();
    VaroManager::sharedInstance()->trackEvent("RV - Multiplier");
    // Twice the coins already shown make three times in total: 50 won adds 100 to the user and the
    // panel then reads 150.
    const int bonus = 2 * coins;
    if (WorldManager* world = WorldManager::existingInstance()) {
        if (world->user) {
            world->user->addCoins(bonus);
            world->persistUserDescriptor(world->user);
        }
    }
    coins += bonus;
    if (coinCount) {
        // Same place (its centre), resized.
        const eng::Rect old = coinCount->getFrame();
        coinCount->setCountReward(coins);
        coinCount->update();
        const eng::Size size = coinCount->minimumSize();
        // The frame's origin is its top-left corner, so the centre lies half a height below it. A
        // frame at (40, 56) sized 50 by 32 has its centre at (65, 40); if the new width is 70, x
        // becomes 30 and y stays 56.
        const float cx = old.origin.x + old.size.width / 2, cy = old.origin.y - old.size.height / 2;
        coinCount->setFrame(eng::Rect(cx - size.width / 2, cy + size.height / 2, size.width, size.height));
    }
    stopMultiplierButtonAnimation();
    // Disabled so that the same winnings are not multiplied twice; the next layout() builds a new
    // button.
    if (multiplierButton) multiplierButton->setEnabled(false);
}

// Takes the panel away without telling the delegate, unlike the choices that go through
// applyAction().
void SuccessAlertView::hide() {
    GameLogic::instance()->resultPanelShown = false;
    setVisible(false);
}

// While a popup covers the panel the delegate is asked to stop the game view; popupViewWillHide()
// asks for it to start again.
void SuccessAlertView::popupViewDidShow(PopupView* popup) {
    (void)popup;
    if (delegate) delegate->successAlertViewStopGameView(this);
}

void SuccessAlertView::popupViewWillHide(PopupView* popup) {
    (void)popup;
    if (delegate) delegate->successAlertViewStartGameView(this);
}

void SuccessAlertView::onEnter() {
    Widget::onEnter();
    // A reveal shown off stage (or left mid-way) runs from now on: input waits for its end.
    if (revealing) inputBlock_.set(true);
}

void SuccessAlertView::onExit() {
    // Off the stage the reveal waits: its block ends here and the next showing raises it again.
    inputBlock_.set(false);
    Widget::onExit();
}
