/*
 * Builds one line of icons, counters and texts from left to right. Two local helpers share a
 * running x and a flag for the first item, so the order of their calls is the order on screen.
 * Only when the items are placed is the row's width known; the view's size, the background and the
 * row's centring follow from it. The operation's type and showBest decide which items appear.
 */
#include "minigames/operations/OperationProgressionView.h"

#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/events/OperationDescriptor.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"

#include <cstdio>

namespace {

const char* const kNumberFont = "fonts/hanzi2.TTF";

// The zero size leaves the text unwrapped, so its content width can be used to advance the row.
eng::Label* blackLabel(const std::string& text, const std::string& font, float size) {
    eng::Label* label = ApplicationUtils::createLabel(text, font, size, eng::Size(0, 0), eng::TextHAlignment::Left,
                                                      eng::TextVAlignment::Center);
    if (label) label->setTextColor(eng::Color4B(0, 0, 0, 255));
    return label;
}

// Two ints of at most 11 characters, the slash and the terminator need 24 bytes, well within the
// buffer.
std::string ratio(int done, int total) {
    char text[48];
    std::snprintf(text, sizeof text, "%i/%i", done, total);
    return text;
}

}  // namespace

OperationProgressionView* OperationProgressionView::create() {
    return eng::createAutoreleased<OperationProgressionView>();
}

// Types other than 0 and 1 get no items of their own: with showBest only the crown remains,
// without it the row is empty.
void OperationProgressionView::layout(OperationDescriptor* op, float d, bool showBest, bool withBackground,
                                      float width) {
    removeAllChildren();
    row = eng::Node::create();
    if (!op || !row) return;
    BackgroundColorView* background = nullptr;
    // o is the item size and m the side margin. For d = 50 the items are 50 high with gaps of 20
    // and no margin; with a background they are 25 high, with gaps of 10 and margins of 10.
    float o = d, m = 0;
    if (withBackground) {
        background = BackgroundColorView::create();
        if (background) {
            background->fillColor = eng::Color4F(1, 1, 1, 0.6f);
            background->cornerRadius = 0.2f * d;
        }
        o = 0.5f * d;
        m = 0.2f * d;
    }
    float x = m;
    const float spacing = 0.4f * o;
    bool first = true;
    // Each item is centred on the line's middle, one spacing after the previous one.
    auto place = [&](eng::Node* item, float itemWidth) {
        // An item that could not be made takes neither width nor spacing, so it leaves no hole.
        if (!item) return;
        if (!first) x += spacing;
        first = false;
        item->setAnchorPoint(eng::Vec2(0, 0.5f));
        item->setPosition(eng::Vec2(x, d / 2));
        row->addChild(item);
        x += itemWidth;
    };
    auto counter = [&](ElementViewType type, int count) {
        ElementCountView* view = ElementCountView::create();
        if (!view) return;
        view->setType(type);
        view->setTextColor(eng::Color4F(0, 0, 0, 1));
        view->setFont(kNumberFont, o);
        view->setCountSimple(count);
        // The size is read only after the type, font and count have been applied by update and
        // setFrame.
        view->update();
        view->setFrame();
        const eng::Size size = view->minimumSize();
        // The frame hangs from its top: lift the view so that its middle is on the line.
        view->setAnchorPoint(eng::Vec2(0, 0.5f));
        if (!first) x += spacing;
        first = false;
        view->setPosition(eng::Vec2(x, d / 2));
        row->addChild(view);
        x += size.width;
    };
    const std::string& titleFont = SettingsManager::sharedInstance()->boldFontName;
    if (showBest) {
        eng::Sprite* crown = IconSprite::iconWithType(IconSprite::IconViewTypeCrown);
        if (crown) {
            IconSprite::updateSpriteColor(eng::Color4F(0, 0, 0, 1), crown);
            // The crown is forced to a square of side o, which is therefore also the width it
            // takes in the row.
            crown->setContentSize(eng::Size(o, o));
            place(crown, o);
        }
        // Type 0 is measured in stars, type 1 in a score.
        if (op->type() == 0) {
            counter(ElementViewTypeGoldStar, op->bestStars);
        } else if (op->type() == 1) {
            eng::Label* best = blackLabel(std::to_string(op->bestScore), titleFont, o);
            if (best) place(best, best->contentSize().width);
        }
    } else if (op->type() == 0) {
        // The restart counter appears only where restarts are limited. The text is levels done
        // over levels in all, such as 3/10, and the run's stars close the line.
        if (op->hasLimitedRestarts()) counter(ElementViewTypeRefresh, op->restartsLeft());
        eng::Label* progress = blackLabel(ratio(op->progression, op->endCount()), kNumberFont, o);
        if (progress) place(progress, progress->contentSize().width);
        counter(ElementViewTypeGoldStar, op->stars);
    } else if (op->type() == 1) {
        eng::Label* restarts = blackLabel(ratio(op->restarts, op->restartLimitFail()), kNumberFont, o);
        if (restarts) place(restarts, restarts->contentSize().width);
    }
    // x already holds the left margin, so only the right one is added. With d = 50, a background
    // and items 30 and 40 wide: 10 + 30 + 10 + 40 + 10 = 100.
    const float rowWidth = withBackground ? x + m : x;
    row->setContentSize(eng::Size(rowWidth, d));
    row->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // A fixed width does not squeeze the items: the row stays centred, and a wider one sticks out
    // equally on both sides.
    const float viewWidth = width > 0 ? width : rowWidth;
    setContentSize(eng::Size(viewWidth, d));
    if (background) {
        background->setFrame(eng::Rect(0, d, viewWidth, d));
        // The negative order keeps the background behind the row.
        addChild(background, -1);
    }
    row->setPosition(eng::Vec2(viewWidth / 2, d / 2));
    addChild(row);
}
