/*
 * Builds one page of a skin picker inside a frame and keeps its picture, name, button and lock
 * overlay in step with the item being shown. `setFrame` lays out the masked preview first, then
 * fills the carousel or the sword list, and that last step draws the initial item. Scrolling leads
 * to `updateMain` and the arrows lead to `updateCurrentSword`; both redraw the picture and name
 * and end in `updateLockLayer`. The focused item or the sword index is the shared state that
 * `shownLock`, `shownIsCurrent` and the select handler read, so it must be set before they run.
 */
#include "screens/skins/SkinSelectorView.h"

#include "app/common/DrawnPictures.h"
#include "app/preview/ThemeView.h"
#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/text/Label.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/world/WorldManager.h"
#include "screens/common/CardParts.h"
#include "screens/skins/SkinSelectorViewDelegate.h"
#include "screens/skins/SkinViewItem.h"
#include "services/porting/GameLogic.h"
#include "services/porting/QuarixSdk.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/locks/LockedContentLayer.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/SpriteWithRatio.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCharacterPage = 0;
// The code tests for this value alone, so any other page number builds and runs as the character
// page.
constexpr int kSwordPage = 1;
// Locks of this kind open only by force; closed, their items are not listed.
constexpr int kForcedUnlockType = 9;
// High enough to cover the name, button and tick, which share the preview's masked node at order
// 2.
constexpr int kOverlayZOrder = 50;
constexpr int kLabelZOrder = 2;
// Added on each callback whatever time has passed, so the speed of the turn follows how often the
// callback runs.
constexpr float kRayTurn = 0.3f;
const char kRayKey[] = "dailyRay";
const char kCarouselColour[] = "68d3ff";

ScreenManager* screen() {
    return ScreenManager::sharedInstance();
}

// A record without a lock counts as listable. Both pages filter through this test while they are
// being built, so a lock that opens later does not add its item to a page that already exists.
bool hiddenForcedLock(ContentLockedDescriptor* lock) {
    return lock && lock->unlockType == kForcedUnlockType && lock->locked();
}

eng::Color3B bytes3(const eng::Color4F& colour) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return eng::Color3B(byte(colour.r), byte(colour.g), byte(colour.b));
}

}  // namespace

SkinSelectorView* SkinSelectorView::create() {
    return eng::createAutoreleased<SkinSelectorView>();
}

bool SkinSelectorView::init() {
    return eng::Node::init();
}

// Centring item k puts the inner x at -k * width, and the added half width moves the switch to the
// midpoint between two items. With width 100, an x of -149 gives 1.99 and so item 1, while -150
// gives item 2. Overscroll to x = 80 gives -0.3, which truncates to 0; the clamp handles larger
// overshoots at both ends. A width of zero or less also returns -1, which avoids the division.
int SkinSelectorView::indexForInnerX(float innerX, float width, int count) {
    if (count <= 0 || width <= 0) return -1;
    const int index = static_cast<int>(std::trunc((width / 2 - innerX) / width));
    return std::clamp(index, 0, count - 1);
}

// Call it once per page, after the public settings are in place: a second call would add another
// set of children and append to the item lists again.
void SkinSelectorView::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0, 1));
    setPosition(frame.origin);
    setContentSize(frame.size);

    const float w = frame.size.width, h = frame.size.height;
    const float P = screen()->convertFloatWithSmallScreenRatio(40, 40);
    const float Q = screen()->convertFloatWithSmallScreenRatio(32, 35);
    const float V = itemWidth * screen()->selectFloat(0.7f, 0.8f);
    // The character page gives up the carousel's height and the gap above it: with h = 600, V =
    // 140 and spacing 10 the preview is 450 high. The sword page has no carousel and uses the full
    // height.
    const float E = page == kSwordPage ? h : h - V - spacing;

    preview = MaskedView::create();
    if (!preview) return;
    addChild(preview);
    preview->round(eng::Rect(0, h, w, E), screen()->convertFloat(16, 1), MaskedView::AllCorners);
    // Must be set before the builders below, which place the rays, the select button and the tick
    // by it; the lock overlay uses it later too.
    bandHeight = 0.35f * E;

    if (page == kSwordPage) {
        buildSwordBackdrop(w, h, P);
    } else {
        themeView = ThemeView::create();
        if (themeView) {
            themeView->scale = 1.25f;
            themeView->bottomInset = bandHeight;
            themeView->setContentSize(eng::Size(w, E));
            themeView->setAnchorPoint(eng::Vec2(0, 0));
            themeView->setPosition(eng::Vec2(0, 0));
            preview->getMaskedNode()->addChild(themeView);
            themeView->updateForTheme(theme);
        }
    }
    // The label and buttons have to exist before the carousel or sword list is filled, because
    // both finish by showing an item, which sets the name and switches the button, tick or
    // overlay.
    buildLabelAndButtons(w, E, P, Q);
    if (page == kSwordPage) {
        buildArrows(w);
        listSwords();
    } else {
        buildCarousel(w, V);
    }
}

// Runs before `buildArrows` and `listSwords`, which take the centre of the rays as the height of
// the arrows and the middle of the sword picture.
void SkinSelectorView::buildSwordBackdrop(float w, float h, float P) {
    BackgroundColorView* backdrop = BackgroundColorView::create();
    if (!backdrop) return;
    if (theme) backdrop->fillColor = Utils::ColorManager::colorForColorStruct(theme->backgroundColor);
    backdrop->setFrame(preview->getInvertedBounds());
    preview->getMaskedNode()->addChild(backdrop);

    const eng::Size size = backdrop->contentSize();
    // The texture is a square with the longer side of the backdrop, cut to whole pixels, so the
    // centre of the rays is also the centre around which the sprite turns.
    const float S = std::trunc(std::max(size.width, size.height));
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return;
    image->width = static_cast<int>(S);
    image->height = static_cast<int>(S);
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context) return;
    DrawnPictures::addRays(context->getDrawable(), eng::Vec2(S / 2, S / 2), 0.7f * size.width);
    image->createTexture();
    raySprite = DrawnPictures::spriteOf(image.get());
    raySprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const float B = bandHeight;
    // Centres the rays between 0.8 of the bottom band and a margin of 0.6 P below the top. With h
    // = 400, B = 140 and P = 40 that is 112 + (400 - 112 - 24) / 2 = 244.
    raySprite->setPosition(eng::Vec2(w / 2, 0.8f * B + (h - 0.8f * B - 0.6f * P) / 2));
    backdrop->addChild(raySprite);
    // The image goes with this scope; its texture stays with the sprite.
    eng::Sprite* rays = raySprite;
    schedule([rays](float) { rays->setRotation(rays->rotation() + kRayTurn); }, kRayKey);
}

void SkinSelectorView::buildLabelAndButtons(float w, float E, float P, float Q) {
    eng::Node* inside = preview->getMaskedNode();
    nameLabel = ApplicationUtils::createLabel("?", CardParts::kNumberFont, 0.5f * P, eng::Size(0, 0),
                                              eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    if (nameLabel) {
        nameLabel->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.05f * P), 0);
        nameLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
        nameLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        nameLabel->setPosition(eng::Vec2(w / 2, E - 0.5f * P));
        inside->addChild(nameLabel, kLabelZOrder);
    }

    const eng::Vec2 buttonCentre(w / 2, bandHeight / 2);
    selectButton = TextMaskedButtonWithBackground::create();
    if (selectButton) {
        selectButton->clickCallback = [this](eng::Ref* sender) { OnSelectButtonClicked(sender); };
        selectButton->cornerRadius = 0.2f * Q;
        selectButton->setText(LocalizationManager::sharedInstance()->getLocalizedString("character.select"),
                              SettingsManager::sharedInstance()->boldFontName, 0.6f * Q, 0);
        selectButton->setColors(eng::Color4F(1, 1, 1, 1), eng::Color4F(0, 0, 0, 1));
        selectButton->setBackgroundColors(eng::Color4F(0, 0, 0, 1), eng::Color4F(1, 1, 1, 1));
        // The text must be set first, as the width is measured from it. With Q = 40 a text 100
        // wide gets 9.6 of padding on each side, so the button is 119.2 wide.
        const float width = selectButton->requiredTextSize().width + 2 * 0.24f * Q;
        selectButton->setFrame(eng::Rect(0, Q, width, Q));
        selectButton->addBorder(screen()->convertFloatWithSmallScreenFactor(3), eng::Color4F(0, 0, 0, 1));
        selectButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        selectButton->setPosition(buttonCentre);
        // The button and the tick share one centre and both start hidden; `updateLockLayer` later
        // shows at most one of them.
        selectButton->setVisible(false);
        inside->addChild(selectButton, kLabelZOrder);
    }

    checkMark = IconSprite::iconWithType(IconSprite::IconViewTypeTick);
    IconSprite::updateSpriteColor(eng::Color4F(1, 1, 1, 1), checkMark);
    checkMark->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    checkMark->setContentSize(eng::Size(0.8f * Q, 0.8f * Q));
    checkMark->setPosition(buttonCentre);
    checkMark->setVisible(false);
    inside->addChild(checkMark, kLabelZOrder);
}

// Each arrow is a button over a slightly larger dark plate, both added to the page itself and not
// to the masked preview. With w = 300 the buttons are 30 square, centred at x = 30 and x = 270,
// over plates 42 wide and 36 high.
void SkinSelectorView::buildArrows(float w) {
    const float A = 0.1f * w;
    const float y = raySprite ? raySprite->position().y : contentSize().height / 2;
    // Taking the action as a member pointer lets one builder wire both arrows. If a button cannot
    // be created the lambda returns null, and that arrow's member stays null.
    auto arrow = [&](IconSprite::IconViewType type, float x, void (SkinSelectorView::*action)()) {
        if (BackgroundColorView* shade = BackgroundColorView::create()) {
            shade->fillColor = eng::Color4F(0, 0, 0, 0.6f);
            shade->cornerRadius = 0.2f * A;
            shade->setFrame(eng::Rect(0, 1.2f * A, 0.14f * w, 1.2f * A));
            shade->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            shade->setPosition(eng::Vec2(x, y));
            addChild(shade, 0);
        }
        IconSpriteButtonWithHighlightedAlpha* button = IconSpriteButtonWithHighlightedAlpha::create();
        if (!button) return button;
        button->setType(type, 0.6f);
        button->setColor(eng::Color4F(1, 1, 1, 1));
        button->clickCallback = [this, action](eng::Ref*) { (this->*action)(); };
        button->setFrame(eng::Rect(0, A, A, A));
        button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        button->setPosition(eng::Vec2(x, y));
        addChild(button, 1);
        return button;
    };
    previousButton = arrow(IconSprite::IconViewTypeNavigationLeft, A, &SkinSelectorView::previousSword);
    nextButton = arrow(IconSprite::IconViewTypeNavigationRight, w - A, &SkinSelectorView::nextSword);
}

// Fills the strip with one item per listed character, scrolls to the current one and starts the
// portrait loading. It needs the theme view and the name label in place, since the `updateMain`
// call near the end draws the hero and writes the name.
void SkinSelectorView::buildCarousel(float w, float V) {
    MaskedView* strip = MaskedView::create();
    if (!strip) return;
    strip->round(eng::Rect(0, V, w, V), 0.2f * V, MaskedView::AllCorners);
    addChild(strip);

    carousel = eng::ScrollView::create();
    if (!carousel) return;
    carousel->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    carousel->setTouchEnabled(true);
    carousel->setScrollBarEnabled(false);
    carousel->setContentSize(eng::Size(w, V));
    carousel->setAnchorPoint(eng::Vec2(0, 0));
    carousel->setPosition(eng::Vec2(0, 0));
    carousel->setBackGroundColorType(eng::Layout::BackGroundColorType::SOLID);
    carousel->setBackGroundColor(bytes3(Utils::ColorManager::colorForHex(kCarouselColour)));
    carousel->addEventListener([this](eng::Ref* sender, eng::ScrollView::EventType type) {
        scrollEventListener(sender, type);
    });
    strip->getMaskedNode()->addChild(carousel);

    if (eng::VectorNode* marker = eng::VectorNode::create()) {
        const eng::Vec2 corners[3] = {eng::Vec2(w / 2 - 0.15f * V, V), eng::Vec2(w / 2 + 0.15f * V, V),
                                      eng::Vec2(w / 2, 0.85f * V)};
        marker->drawSolidPoly(corners, 3, theme ? theme->buttonColor : eng::Color4F(1, 1, 1, 1));
        strip->getMaskedNode()->addChild(marker, 1);
    }

    WorldManager* world = WorldManager::sharedInstance();
    const float I = itemWidth;
    // Padding on both ends lets the first and last items reach the marker. With w = 300 and I =
    // 100 it is 100, so three items make an inner width of 500 and a scroll range of 200, exactly
    // the distance from the first centre to the last.
    const float N = (w - I) / 2;
    SkinViewItem* current = nullptr;
    for (CharacterDescriptor* character : world->characters) {
        if (hiddenForcedLock(character->lock)) continue;
        SkinViewItem* item = SkinViewItem::create();
        if (!item) continue;
        item->character = character;
        item->portraitSize = 0.8f * V;
        // The index counts listed items only, so it can differ from the position in
        // `world->characters` once a hidden record has been skipped. `OnSelectButtonClicked`
        // stores this index plus one.
        item->index = static_cast<int>(items.size());
        item->selected = character == world->currentCharacter;
        if (item->selected) current = item;
        carousel->addChild(item);
        // The item is not in the vector yet, so the size is its own slot number; moving the
        // `push_back` above this line would shift each item by one width.
        item->setFrame(eng::Rect(N + static_cast<float>(items.size()) * I, V, I, V));
        items.push_back(item);
    }
    carousel->setInnerContainerSize(eng::Size(2 * N + static_cast<float>(items.size()) * I, V));
    // Moves the current item's centre under the marker. If the current character is not listed, x
    // stays 0 and the first item is focused.
    const float innerX = current ? -(current->getFrame().origin.x - w / 2 + I / 2) : 0.0f;
    carousel->setInnerContainerPosition(eng::Vec2(innerX, 0));
    lastScrollX = innerX;
    updateMain(false);
    scheduleUpdate();
}

// Keeps the world's order while skipping hidden records. When the current sword is not among those
// listed, the page opens on the first one, and with an empty list the index stays 0 and is not
// used for access.
void SkinSelectorView::listSwords() {
    WorldManager* world = WorldManager::sharedInstance();
    for (SwordDescriptor* sword : world->swords)
        if (!hiddenForcedLock(sword->lock)) swords.push_back(sword);
    const auto found = std::find(swords.begin(), swords.end(), world->currentSword);
    swordIndex = found == swords.end() ? 0 : static_cast<int>(found - swords.begin());
    updateCurrentSword();
}

void SkinSelectorView::update(float dt) {
    (void)dt;
    if (loadedCount >= static_cast<int>(items.size())) {
        unscheduleUpdate();
        return;
    }
    // The countdown starts at 0, so the first call loads at once and sets it to 1; the next call
    // only counts down, and the one after loads again. Three items load on calls 1, 3 and 5, which
    // spreads the cost of the portraits over several frames.
    if (frameCountdown-- > 0) return;
    frameCountdown = 1;
    items[static_cast<size_t>(loadedCount)]->loadSprite();
    ++loadedCount;
    // Stops in the same call as the last load. The check at the top covers a page without items.
    if (loadedCount == static_cast<int>(items.size())) unscheduleUpdate();
}

// During a drag only the position is recorded, so the hero is not redrawn for each item that
// passes the marker.
void SkinSelectorView::scrollEventListener(eng::Ref* sender, eng::ScrollView::EventType type) {
    (void)sender;
    if (!carousel) return;
    const float innerX = carousel->innerContainerPosition().x;
    const bool gliding = carousel->isAutoScrolling();
    // Compare before `lastScrollX` is overwritten below, or the difference would be zero on every
    // glide event. A glide from -120 to -120.3 since the last event counts as nearly stopped; one
    // to -125 does not.
    if (gliding && std::fabs(innerX - lastScrollX) < 0.5f) updateMain(false);
    if (carousel->isDragging() || gliding) lastScrollX = innerX;
    if (type == eng::ScrollView::EventType::SCROLLING_ENDED || type == eng::ScrollView::EventType::AUTOSCROLL_ENDED)
        updateMain(false);
}

// Maps the scroll position to an item and redraws the hero, name and lock state for it. The early
// return matters because several scroll events can report the same item, and each redraw replaces
// the hero node.
void SkinSelectorView::updateMain(bool force) {
    if (!carousel) return;
    const int index =
        indexForInnerX(carousel->innerContainerPosition().x, itemWidth, static_cast<int>(items.size()));
    if (index < 0) {
        updateLockLayer();
        return;
    }
    SkinViewItem* item = items[static_cast<size_t>(index)];
    if (!force && item == focusedItem) return;
    // Set before `updateLockLayer`, which finds the lock to show through this member.
    focusedItem = item;
    drawKiller(item->character ? item->character->theme : nullptr);
    if (nameLabel && item->character) nameLabel->setString(ApplicationUtils::toUppercase(item->character->name));
    updateLockLayer();
}

void SkinSelectorView::drawKiller(CharacterTheme* character) {
    // The member is cleared right after removal, so an early return for a missing theme view does
    // not leave a pointer to the removed node.
    if (heroNode) heroNode->removeFromParent();
    heroNode = nullptr;
    if (!themeView || !preview) return;
    heroNode = themeView->addCharacter(character, ThemeManager::sharedInstance()->swordTheme,
                                       preview->contentSize().width / 2, false);
}

void SkinSelectorView::previousSword() {
    if (swords.empty()) return;
    // Stepping back from index 0 goes to the end: with four swords, 0 becomes 3.
    swordIndex = swordIndex == 0 ? static_cast<int>(swords.size()) - 1 : swordIndex - 1;
    updateCurrentSword();
}

void SkinSelectorView::nextSword() {
    if (swords.empty()) return;
    swordIndex = swordIndex + 1 >= static_cast<int>(swords.size()) ? 0 : swordIndex + 1;
    updateCurrentSword();
}

void SkinSelectorView::updateCurrentSword() {
    if (swords.empty()) {
        updateLockLayer();
        return;
    }
    SwordDescriptor* sword = swords[static_cast<size_t>(swordIndex)];
    drawSword(sword->theme);
    if (nameLabel) nameLabel->setString(ApplicationUtils::toUppercase(sword->name));
    updateLockLayer();
}

// Both pictures hang on one container node, so the next call removes them together. Its order of 1
// keeps them above the backdrop and below the name and button. A null theme leaves an empty
// container.
void SkinSelectorView::drawSword(SwordTheme* sword) {
    if (swordNode) swordNode->removeFromParent();
    swordNode = nullptr;
    if (!preview) return;
    const eng::Size size = preview->contentSize();
    swordNode = eng::Node::create();
    swordNode->setContentSize(size);
    swordNode->setAnchorPoint(eng::Vec2(0, 0));
    swordNode->setPosition(eng::Vec2(0, 0));
    preview->getMaskedNode()->addChild(swordNode, 1);
    if (!sword) return;
    const float H = size.height;
    const eng::Vec2 centre = raySprite ? raySprite->position() : eng::Vec2(size.width / 2, H / 2);
    eng::Sprite* blade = eng::Sprite::create(sword->swordPicture);
    SpriteWithRatio::fitSpriteHeight(blade, 0.85f * H);
    blade->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    blade->setRotation(45);
    // The blade and the star move apart along a diagonal around the centre. With H = 400 the blade
    // is 340 high and shifted 32 left and up, while the star is 80 high and shifted 32 right and
    // down.
    blade->setPosition(centre + eng::Vec2(-0.08f * H, 0.08f * H));
    swordNode->addChild(blade);
    eng::Sprite* star = eng::Sprite::create(sword->shurikenPicture);
    SpriteWithRatio::fitSpriteHeight(star, 0.2f * H);
    star->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    star->setRotation(15);
    star->setPosition(centre + eng::Vec2(0.08f * H, -0.08f * H));
    swordNode->addChild(star);
}

// Null has two meanings, which `listed` tells apart: with false there is nothing to show, with
// true the shown item has no lock and is free to select. Callers must check `listed` before
// reading the result.
ContentLockedDescriptor* SkinSelectorView::shownLock(bool& listed) const {
    listed = false;
    if (page == kSwordPage) {
        if (swords.empty()) return nullptr;
        listed = true;
        return swords[static_cast<size_t>(swordIndex)]->lock;
    }
    if (!focusedItem || !focusedItem->character) return nullptr;
    listed = true;
    return focusedItem->character->lock;
}

// Compares record pointers, so it holds only when the lists and the world refer to the same
// descriptor objects.
bool SkinSelectorView::shownIsCurrent() const {
    WorldManager* world = WorldManager::sharedInstance();
    if (page == kSwordPage) return !swords.empty() && swords[static_cast<size_t>(swordIndex)] == world->currentSword;
    return focusedItem && focusedItem->character == world->currentCharacter;
}

void SkinSelectorView::removeLockLayer() {
    if (!lockLayer) return;
    // The overlay may be telling this page about its lock right now: keep it to the frame's end.
    lockLayer->retain();
    lockLayer->removeFromParent();
    // The retain above replaces the reference the parent gives up, and autorelease hands that one
    // back later. This covers the path where the overlay calls
    // `lockedContentLayerIsUnlockedFromOutside`, which comes here while the overlay's own code is
    // still running.
    lockLayer->autorelease();
    lockLayer = nullptr;
}

// Rebuilds the state from scratch on each call, so it can be called after any change of item, lock
// or current record. The old overlay always goes first; then comes nothing, a new overlay, or one
// of the button and the tick.
void SkinSelectorView::updateLockLayer() {
    removeLockLayer();
    bool listed = false;
    ContentLockedDescriptor* lock = shownLock(listed);
    if (!listed || (lock && lock->locked())) {
        if (selectButton) selectButton->setVisible(false);
        if (checkMark) checkMark->setVisible(false);
    }
    if (!listed || !preview) return;
    if (lock && lock->locked()) {
        lockLayer = LockedContentLayer::create();
        // The button and tick are already hidden here, so without an overlay a locked item still
        // offers no way to select it.
        if (!lockLayer) return;
        lockLayer->delegate = this;
        lockLayer->setContentLocked(lock);
        preview->getMaskedNode()->addChild(lockLayer, kOverlayZOrder);
        lockLayer->textConfiguration.fontName = SettingsManager::sharedInstance()->boldFontName;
        lockLayer->numberConfiguration.fontName = CardParts::kNumberFont;
        const float B = bandHeight, b = 0.1f * B;
        // The overlay fills the bottom band with a tenth of its height as margin. With B = 140 it
        // starts 14 from the left, has its top at 126 and is 112 high, which gives a corner radius
        // of 22.4 and a text size of 28.
        const eng::Rect frame(b, B - b, preview->contentSize().width - 2 * b, B - 2 * b);
        lockLayer->cornerRadius = 0.2f * frame.size.height;
        lockLayer->textConfiguration.fontSize = 0.25f * frame.size.height;
        lockLayer->setFrame(frame);
        return;
    }
    const bool current = shownIsCurrent();
    if (selectButton) selectButton->setVisible(!current);
    if (checkMark) checkMark->setVisible(current);
}

// On the sword page `items` is empty and the loop does nothing. An item may have no highlight, so
// its flag is kept separately.
void SkinSelectorView::updateSelected() {
    WorldManager* world = WorldManager::sharedInstance();
    for (SkinViewItem* item : items) {
        item->selected = item->character && item->character == world->currentCharacter;
        if (item->highlight) item->highlight->setVisible(item->selected);
    }
}

void SkinSelectorView::OnSelectButtonClicked(eng::Ref* sender) {
    (void)sender;
    // Called on every tap, before it is known whether anything is listed or unlocked.
    QuarixSdk::sharedInstance()->openAd("activity_fail");
    bool listed = false;
    ContentLockedDescriptor* lock = shownLock(listed);
    if (!listed) {
        eng::log("SkinSelectorView: nothing is shown to select");
        return;
    }
    // The stored number is the one-based place in the filtered list: the third listed sword has
    // index 2 and stores 3. It is written before the lock check, so a closed lock stops the change
    // of the current record but not this.
    if (page == kSwordPage) GameLogic::setGameArms(swordIndex + 1);
    else GameLogic::setGameSkin(focusedItem->index + 1);
    if (lock && !lock->unLocked()) return;

    SoundManager::sharedInstance()->playGood();
    WorldManager* world = WorldManager::sharedInstance();
    if (page == kSwordPage) world->setCurrentSword(swords[static_cast<size_t>(swordIndex)]);
    else world->setCurrentCharacter(focusedItem->character);
    // The world must already hold the new record, since the highlights and the choice between
    // button and tick are both worked out by comparing with it. The delegate is told last, when
    // the page is consistent again.
    updateSelected();
    updateLockLayer();
    if (delegate) delegate->skinSelectorDidUpdate(this);
}

// The overlay is rebuilt from the lock's own state, so it disappears only if the lock now reports
// itself open. The items are refreshed as well, because another portrait may depend on the same
// change.
void SkinSelectorView::lockedContentLayerIsUnlockedFromOutside(LockedContentLayer* layer) {
    (void)layer;
    for (SkinViewItem* item : items) item->update();
    updateLockLayer();
}

void SkinSelectorView::lockedContentLayerNoCoins(LockedContentLayer* layer) {
    (void)layer;
}

void SkinSelectorView::scrollToItem(SkinViewItem* item) {
    if (!item || !carousel) return;
    const float w = carousel->contentSize().width;
    // Uses the same formula as the initial position in `buildCarousel`. With w = 300 and items 100
    // wide, the third item starts at 300 and gives x = -200, which `indexForInnerX` maps back to
    // index 2.
    carousel->setInnerContainerPosition(
        eng::Vec2(-(item->getFrame().origin.x - w / 2 + itemWidth / 2), carousel->innerContainerPosition().y));
    updateMain(false);
}
