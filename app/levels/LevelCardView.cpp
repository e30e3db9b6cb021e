/*
 * Builds a mission card in layers and turns a tap on an open card into a level start. `setFrame`
 * sizes the card, replaces both icons and ends in `update`, which puts a fresh drawing context
 * over a background sprite that stays. Both read `theme`, `level` and `cornerRadius`, so these
 * have to be set before `setFrame`. Notifications and `setNeedsUpdate` only raise `needsUpdate`;
 * the picture changes with the next `update`, which lowers the flag again.
 */
#include "app/levels/LevelCardView.h"

#include "app/levels/LevelDrawing.h"
#include "app/levels/LevelLauncher.h"
#include "core/colors/ColorManager.h"
#include "core/drawing/UCGDrawing.h"
#include "core/metrics/ScreenManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/level/Theme.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/views/MaskedView.h"

#include <cstdio>
#include <vector>

namespace {

const char kNumberFont[] = "fonts/hanzi2.TTF";
// `update` adds a new context each time, after the icons are already there; the high order keeps
// the icons above it.
constexpr int kIconZOrder = 100;

}  // namespace

LevelCardView* LevelCardView::create() {
    return eng::createAutoreleased<LevelCardView>();
}

LevelCardView::~LevelCardView() = default;

bool LevelCardView::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(true);
    addClickEventListener([this](eng::Ref* sender) { tap(sender); });
    // The null test matters for a card without a level: null would otherwise equal its null
    // `level` and mark it.
    notifications.listen([this](const LevelDescriptor* changed) { return changed && changed == level; },
                         [this] { needsUpdate = true; });
    return true;
}

void LevelCardView::setNeedsUpdate(LevelDescriptor* changed) {
    if (changed && changed == level) needsUpdate = true;
}

void LevelCardView::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    const float W = frame.size.width, H = frame.size.height;
    const eng::Color4F tint = theme ? theme->buttonColor : eng::Color4F(1, 1, 1, 1);

    // Without the removal a second `setFrame` would leave the earlier pair of icons on the card.
    for (eng::Sprite* old : {tickIcon, padlockIcon})
        if (old) old->removeFromParent();
    tickIcon = IconSprite::iconWithType(IconSprite::IconViewTypeTick);
    padlockIcon = IconSprite::iconWithType(IconSprite::IconViewTypePadlock);
    if (padlockIcon) {
        IconSprite::updateSpriteColor(tint, padlockIcon);
        padlockIcon->setContentSize(eng::Size(W / 2, W / 2));
        padlockIcon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        padlockIcon->setPosition(eng::Vec2(W / 2, H / 2));
        addChild(padlockIcon, kIconZOrder);
    }
    if (tickIcon) {
        IconSprite::updateSpriteColor(tint, tickIcon);
        tickIcon->setContentSize(eng::Size(W / 4, W / 4));
        tickIcon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // On a card 80 wide the tick is 20 wide with its centre at y = 13.5, so it spans 3.5 to
        // 23.5, near the bottom edge.
        tickIcon->setPosition(eng::Vec2(W / 2, 0.16875f * W));
        addChild(tickIcon, kIconZOrder);
    }
    update();
}

void LevelCardView::update() {
    // Lowered before the early returns, so a card that cannot be drawn yet is unmarked too.
    needsUpdate = false;
    const bool locked = level && level->locked;
    // The icons are switched before the test for theme and level: a card without a level shows
    // neither, and an open level shows the tick only when it counts as played.
    if (padlockIcon) padlockIcon->setVisible(locked);
    if (tickIcon) tickIcon->setVisible(level && !locked && LevelDrawing::isPlayed(*level));
    if (!theme || !level) return;

    const float W = contentSize().width, H = contentSize().height;
    const bool rounded = cornerRadius > 0.01f;
    // The background does not depend on the level's state, so a new star or a lifted lock redraws
    // only the context. It is asked for without a veil because the veil here changes with
    // `locked`.
    if (!backgroundSprite) {
        backgroundSprite = LevelDrawing::background(*theme, W, H, cornerRadius, false);
        addChild(backgroundSprite);
    }
    // Replaced rather than drawn over: the fills are translucent and would add up, and old numbers
    // and stars would remain.
    if (levelsContext) levelsContext->removeFromParent();
    levelsContext = Utils::UCGContext::createWithParent(this);
    if (!levelsContext) return;
    Utils::UCGContext* context = levelsContext;
    context->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    context->setPosition(eng::Vec2(W / 2, H / 2));
    context->setSize(eng::Size(W, H));
    // Has to precede the drawing below, so that the veil and the frame stop at the rounded
    // corners.
    if (rounded) LevelDrawing::clipToRoundedRect(context, W, H, cornerRadius);

    const eng::Color4F ground = Utils::ColorManager::colorForColorStruct(theme->backgroundColor);
    // A locked card's background shows through at 30 %, an open one's at 80 %.
    Utils::UCGContextSetFillColorWithColor(
        context, Utils::ColorManager::UIColorWithAlpha(ground, locked ? 0.7f : 0.2f));
    Utils::UCGContextFillRect(context, eng::Rect(0, 0, W, H));

    WorldManager* manager = WorldManager::existingInstance();
    if (manager && manager->lastLevel == level) {
        const float radius = ScreenManager::sharedInstance()->convertFloat(4, 1.0f);
        Utils::UCGContextSetStrokeColorWithColor(context, theme->menuTextColor);
        // The stroke is centred on the card's edge. With rounded corners the clip cuts off its
        // outer half, which leaves a band `radius` wide.
        Utils::UCGContextSetLineWidth(context, 2 * radius);
        if (rounded) {
            std::vector<eng::Vec2> outline =
                MaskedView::roundedPath(eng::Rect(0, 0, W, H), cornerRadius, MaskedView::AllCorners);
            // The first point is repeated to close the line; without it the last edge of the frame
            // would be missing.
            outline.push_back(outline.front());
            Utils::UCGContextBeginPath(context);
            Utils::UCGContextMoveToPoint(context, outline[0].x, outline[0].y);
            for (size_t i = 1; i < outline.size(); ++i)
                Utils::UCGContextAddLineToPoint(context, outline[i].x, outline[i].y);
            Utils::UCGContextStrokePathRounded(context);
        } else {
            Utils::UCGContextStrokeRect(context, eng::Rect(0, 0, W, H));
        }
    }

    // A locked card ends here, with the veil, the padlock and possibly the frame, but no circle,
    // number or stars.
    if (locked) return;
    // For a card 80 × 120, d is 48 and the circle's box starts at (16, 36); its outline is 2.4
    // wide and the number's font size 28.8.
    const float d = 0.6f * W;
    const eng::Rect circle((W - d) / 2, (H - d) / 2, d, d);
    Utils::UCGContextSetFillColorWithColor(context, LevelDrawing::circleColour(*theme, *level));
    Utils::UCGContextFillEllipseInRect(context, circle);
    Utils::UCGContextSetLineWidth(context, 0.05f * d);
    Utils::UCGContextSetStrokeColorWithColor(context, LevelDrawing::outlineColour(*theme));
    Utils::UCGContextStrokeEllipseInRect(context, circle);

    char number[16];
    // `position` counts from 0: 0 gives "01", 9 gives "10" and 99 gives "100", since the width is
    // only a minimum.
    std::snprintf(number, sizeof number, "%02i", level->position + 1);
    if (eng::Label* label =
            ApplicationUtils::createLabel(number, kNumberFont, 0.6f * d, eng::Size(0, 0),
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Top)) {
        label->setTextColor(ButtonLabels::bytes(theme->buttonColor));
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(eng::Vec2(W / 2, H / 2));
        // The label hangs in the context's drawable, so it goes away with the context at the next
        // `update`.
        context->getDrawable()->addChild(label);
    }

    for (const eng::Vec2& star : starCentres(W, H, level->stars))
        LevelDrawing::drawStar(context, *theme, star, 0.1f * W);
}

// Each star has a slot W / 4 wide and sits in its middle. For W = 80, H = 120 and 3 stars the row
// starts at (80 - 60) / 2 = 10, which puts the centres at x = 20, 40 and 60, y = 105. Zero or a
// negative count gives an empty list.
std::vector<eng::Vec2> LevelCardView::starCentres(float W, float H, int stars) {
    std::vector<eng::Vec2> centres;
    for (int i = 0; i < stars; ++i)
        centres.emplace_back((W - stars * W / 4) / 2 + W / 8 + i * W / 4, H - 0.1875f * W);
    return centres;
}

void LevelCardView::tap(eng::Ref* sender) {
    (void)sender;
    if (!level || level->locked) return;
    // Kept as the cards have it: a card does not look at the touch block.
    LevelLauncher::startLevel(level, true);
}
