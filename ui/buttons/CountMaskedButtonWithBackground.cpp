/*
 * Stacks an optional title above a price and centres the pair vertically in the button. The
 * setters only record values; `prepareForWidth` builds the views from them and measures, and
 * `setFrame` hangs the views in the mask and places them. Between those two calls the views have
 * no parent, so the button holds its own reference to each. A setter called later shows only after
 * both steps run again.
 */
#include "ui/buttons/CountMaskedButtonWithBackground.h"

#include "engine/text/Label.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/views/MaskedView.h"

#include <algorithm>

namespace {

// Gives up the button's own reference last, so the node is still alive while it is detached; the
// pointer is cleared because that release may free it.
template <typename T>
void drop(T*& node) {
    if (!node) return;
    node->removeFromParent();
    node->release();
    node = nullptr;
}

}  // namespace

CountMaskedButtonWithBackground* CountMaskedButtonWithBackground::create() {
    return eng::createAutoreleased<CountMaskedButtonWithBackground>();
}

CountMaskedButtonWithBackground::~CountMaskedButtonWithBackground() {
    if (titleLabel) titleLabel->release();
    if (priceView) priceView->release();
}

void CountMaskedButtonWithBackground::setPrice(ElementViewType type, int amount, const std::string& font,
                                               float fontSize) {
    priceType = type;
    priceAmount = amount;
    priceFont = font;
    priceFontSize = fontSize;
}

void CountMaskedButtonWithBackground::setTitle(const std::string& text, const std::string& font,
                                               float fontSize) {
    titleText = text;
    titleFont = font;
    titleFontSize = fontSize;
    hasTitle = true;
}

float CountMaskedButtonWithBackground::prepareForWidth(float width) {
    // Both old views go before anything is created, so a failed creation leaves null, which the
    // measuring methods count as 0.
    drop(titleLabel);
    drop(priceView);
    priceView = ElementCountView::create();
    if (priceView) {
        priceView->retain();
        priceView->setTextColor(normalColor);
        priceView->setType(priceType);
        priceView->setCount(priceAmount);
        priceView->setFont(priceFont, priceFontSize);
        priceView->update();
    }
    if (hasTitle) {
        titleLabel = ButtonLabels::create(titleText, titleFont, titleFontSize, width);
        if (titleLabel) {
            titleLabel->retain();
            titleLabel->setTextColor(ButtonLabels::bytes(normalColor));
        }
    }
    return requiredHeight();
}

float CountMaskedButtonWithBackground::requiredHeight() const {
    const float price = priceView ? priceView->minimumSize().height : 0.0f;
    if (!hasTitle) return price;
    const float title = titleLabel ? titleLabel->contentSize().height : 0.0f;
    // With a title font of 20, a gap factor of 0.1, a price 30 high and a title 24 high, this
    // gives 2 + 30 + 24 = 56.
    return titleFontSize * titleGapFactor + price + title;
}

float CountMaskedButtonWithBackground::requiredWidth() const {
    const float price = priceView ? priceView->minimumSize().width : 0.0f;
    if (!hasTitle) return price;
    return std::max(price, titleLabel ? titleLabel->contentSize().width : 0.0f);
}

void CountMaskedButtonWithBackground::setFrame(const eng::Rect& frame) {
    MaskedButtonWithBackground::setFrame(frame);
    // A title without a price view is not laid out either.
    if (!maskView || !priceView) return;
    eng::Node* content = maskView->getMaskedNode();
    const eng::Rect b = getBounds();
    // The parent checks let `setFrame` run repeatedly on the same views: later calls only place
    // them again.
    if (!priceView->parent()) content->addChild(priceView);
    if (hasTitle && titleLabel) {
        if (!titleLabel->parent()) content->addChild(titleLabel);
        titleLabel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        const float priceHeight = priceView->minimumSize().height;
        const float total = titleFontSize * titleGapFactor + priceHeight + titleLabel->contentSize().height;
        // For a total of 56 in a button 80 high the offset is 12: the title spans 68 down to 44
        // and the price 42 down to 12, leaving the gap of 2. Content taller than the button gives
        // a negative offset and sticks out equally at both ends.
        const float offset = (b.size.height - total) * 0.5f;
        titleLabel->setPosition(eng::Vec2(b.size.width * 0.5f, total + offset));
        priceView->setFrame(eng::Rect(0, 0, b.size.width, priceHeight));
        // Set after the frame, which supplies the size, so that this anchor and position decide
        // where the price ends up.
        priceView->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        priceView->setPosition(eng::Vec2(b.size.width * 0.5f, offset));
    } else {
        priceView->setFrame(getInvertedBounds());
    }
    // Views added after the repaint start opaque: a disabled button must fade them too.
    updateBackgroundColor();
}
