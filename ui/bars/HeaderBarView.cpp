/*
 * Builds a popup heading by stacking an info row, a title and a `TitleBarView` from the bottom up.
 * The setters create the info items on first use, and `layout` makes the title label and turns the
 * width into positions and the header's own height. `layoutInfos` then spreads the items over that
 * width, so it needs a `layout` before it to give useful places. Title, colour and `titleInBar`
 * are best set before `layout`, which reads all three.
 */
#include "ui/bars/HeaderBarView.h"

#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/counters/ElementCountView.h"

#include <algorithm>
#include <cstdio>

namespace {

const char kInfoFont[] = "fonts/hanzi2.TTF";

float converted(float points) {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(points);
}

}  // namespace

HeaderBarView* HeaderBarView::create() {
    return eng::createAutoreleased<HeaderBarView>();
}

// `delegate` is told of the bar's button presses; `parent` must not be null. The caller still has
// to call `layout`, which gives the bar and its close button their frames.
HeaderBarView* HeaderBarView::createForListPopup(TitleBarViewDelegate* delegate, eng::Node* parent) {
    HeaderBarView* header = create();
    if (!header) return nullptr;
    header->titleBar->delegate = delegate;
    parent->addChild(header);
    header->titleBar->addClosingControls(true, false);
    return header;
}

HeaderBarView::~HeaderBarView() = default;

bool HeaderBarView::init() {
    if (!eng::Widget::init()) return false;
    textColor = eng::Color4F(0, 0, 0, 1);
    titleBar = TitleBarView::create();
    if (!titleBar) return false;
    addChild(titleBar);
    // Set here because the info labels take their font size from it when they are first made.
    infoRowHeight = converted(45);
    return true;
}

void HeaderBarView::setTextColor(const eng::Color4F& colour) {
    if (titleBar) titleBar->setButtonColor(colour);
    textColor = colour;
}

void HeaderBarView::updateTitle(const std::string& text) {
    title = text;
    if (titleLabel) titleLabel->setString(text);
}

void HeaderBarView::setProgression(int done, int total) {
    if (!progressionLabel) {
        progressionLabel = ApplicationUtils::createLabel("?", kInfoFont, 0.6f * infoRowHeight, eng::Size(0, 0),
                                                         eng::TextHAlignment::Left, eng::TextVAlignment::Top);
        if (!progressionLabel) return;
        progressionLabel->setTextColor(ButtonLabels::bytes(textColor));
        progressionLabel->setAnchorPoint(eng::Vec2(0, 0));
        addChild(progressionLabel);
    }
    // Two ints need at most 11 characters each, so with the slash and the final zero 24 bytes are
    // enough.
    char text[32];
    std::snprintf(text, sizeof text, "%i/%i", done, total);
    progressionLabel->setString(text);
}

// `counter` is a reference to the member pointer, so the new view is stored in the header itself.
// If creation fails the member stays null and the next call tries again.
void HeaderBarView::setInfoCount(ElementCountView*& counter, int type, int count) {
    if (!counter) {
        counter = ElementCountView::create();
        if (!counter) return;
        counter->setType(static_cast<ElementViewType>(type));
        counter->setTextColor(textColor);
        counter->setFont(kInfoFont, 0.6f * infoRowHeight);
        addChild(counter);
    }
    counter->setCountSimple(count);
    // Has to precede the layout, which asks the counter for its minimum size.
    counter->update();
    layoutInfos();
}

void HeaderBarView::setStarCount(int count) {
    setInfoCount(starCounter, ElementViewTypeStar, count);
}

void HeaderBarView::setVictoryCount(int count) {
    setInfoCount(victoryCounter, ElementViewTypeVictory, count);
}

// `b` is the height used up so far, starting with the info row or the small margin. `a` is the
// height of the title bar.
void HeaderBarView::layout(float width) {
    const float a = converted(45);
    float b = a * 0.2f;
    if (progressionLabel || starCounter || victoryCounter) {
        b = infoRowHeight;
        infoRowBottom = 0;
    }

    // The old label is taken out first, so repeated layouts do not pile up titles.
    if (titleLabel) {
        titleLabel->removeFromParent();
        titleLabel = nullptr;
    }
    titleLabel = ApplicationUtils::createLabel(ApplicationUtils::toUppercase(title),
                                               SettingsManager::sharedInstance()->boldFontName, converted(35),
                                               eng::Size(0, 0), eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    float titleHeight = 0;
    if (titleLabel) {
        titleLabel->setTextColor(ButtonLabels::bytes(textColor));
        addChild(titleLabel);
        titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0));
        titleLabel->setPosition(eng::Vec2(width * 0.5f, b));
        titleHeight = titleLabel->contentSize().height;
    }

    // The bar's frame is given by its top edge. With a bar of 45, a margin of 9 and a title 40
    // high, a shared row puts the bar at 9 to 54 and the header is 54 high; stacked, the bar spans
    // 49 to 94 and the header is 94 high. In a shared row the taller of bar and title counts.
    if (titleInBar) {
        titleBar->setFrame(eng::Rect(0, a + b, width, a));
        b += std::max(a, titleHeight);
    } else {
        b = a + b + titleHeight;
        titleBar->setFrame(eng::Rect(0, b, width, a));
    }
    setContentSize(eng::Size(width, b));
    // Comes after the content size is set, since the spacing is worked out from it.
    layoutInfos();
}

void HeaderBarView::layoutInfos() {
    const int n = (progressionLabel ? 1 : 0) + (starCounter ? 1 : 0) + (victoryCounter ? 1 : 0);
    if (n == 0) return;
    const float wp = progressionLabel ? progressionLabel->contentSize().width : 0.0f;
    const float ws = starCounter ? starCounter->minimumSize().width : 0.0f;
    const float wv = victoryCounter ? victoryCounter->minimumSize().width : 0.0f;
    // One gap more than there are items, so the outer margins equal the inner gaps. In a width of
    // 300, items of 60, 40 and 50 leave gaps of 37.5 and start at 37.5, 135 and 212.5. Items wider
    // than the header together make the gap negative and overlap.
    const float space = (contentSize().width - (wp + ws + wv)) / static_cast<float>(n + 1);
    float x = space;
    if (progressionLabel) {
        progressionLabel->setPosition(
            eng::Vec2(x, infoRowBottom + (infoRowHeight - progressionLabel->contentSize().height) * 0.5f));
        x += wp + space;
    }
    if (starCounter) {
        // The counters are placed by the top edge of the row, while the progression label above is
        // placed by its bottom left corner.
        starCounter->setFrame(eng::Rect(x, infoRowBottom + infoRowHeight, ws, infoRowHeight));
        x += ws + space;
    }
    if (victoryCounter) victoryCounter->setFrame(eng::Rect(x, infoRowBottom + infoRowHeight, wv, infoRowHeight));
}
