/*
 * Builds the pill around its text: the label is created and measured first, and the pill's size,
 * corner radius, border and background frame follow from that measurement. The owner can place the
 * badge correctly once this is done, because size and anchor are set here.
 */
#include "app/home/ModeViewNewBadge.h"

#include "core/localization/LocalizationManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"
#include "themes/manager/ThemeManager.h"
#include "ui/views/BackgroundColorView.h"

ModeViewNewBadge* ModeViewNewBadge::create() {
    return eng::createAutoreleased<ModeViewNewBadge>();
}

void ModeViewNewBadge::prepareForFontSize(float f) {
    BackgroundColorView* background = BackgroundColorView::create();
    if (background) {
        background->fillColor = ThemeManager::sharedInstance()->yellowColor;
        getMaskedNode()->addChild(background);
    }
    eng::Label* label = ApplicationUtils::createLabel(
        LocalizationManager::sharedInstance()->getLocalizedString("NEW"), "fonts/hanzi2.TTF", f,
        eng::Size(0, 0), eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    eng::Size labelSize;
    if (label) {
        label->setTextColor(eng::Color4B(0, 0, 0, 255));
        getMaskedNode()->addChild(label);
        labelSize = label->contentSize();
    }

    const float inset = 0.2f * f;
    // With f = 20 the inset is 4, so a 40 × 24 label gives a pill of 56 × 32 with corners of
    // 15.68, just under half its height.
    const float w = labelSize.width + 4 * inset, h = labelSize.height + 2 * inset;
    round(eng::Rect(0, h, w, h), 0.49f * h, AllCorners);
    addBorder(0.15f * f, eng::Color4F(0, 0, 0, 1));

    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    if (label) {
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(eng::Vec2(w / 2, h / 2));
    }
    // The background is framed last, after the pill has received its size from round.
    if (background) background->setFrame(getInvertedBounds());
}
