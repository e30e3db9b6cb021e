/*
 * Makes a popup's title in two phases: create builds the strip and label once, and layout sizes
 * and places them whenever the popup lays itself out. Either pointer may be null after creation,
 * and layout copes with both.
 */
#include "app/common/PopupTitle.h"

#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"
#include "ui/popup/PopupView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <algorithm>

PopupTitle PopupTitle::create(PopupView* popup, const std::string& text) {
    PopupTitle title;
    title.strip = eng::Node::create();
    if (!title.strip) return title;
    popup->contentNode->addChild(title.strip);
    // A missing label leaves the strip in place, so the title still takes up its height.
    title.label = createLabel(popup, text);
    if (title.label) title.strip->addChild(title.label);
    return title;
}

eng::Label* PopupTitle::createLabel(const PopupView* popup, const std::string& text) {
    eng::Label* label = ApplicationUtils::createLabel(text, SettingsManager::sharedInstance()->boldFontName,
                                                      0.55f * popup->quitSize(), eng::Size(0, 0),
                                                      eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    if (label) label->setTextColor(eng::Color4B(0, 0, 0, 255));
    return label;
}

float PopupTitle::layout(const PopupView* popup, float y, float width) const {
    const float labelHeight = label ? label->contentSize().height : 0.0f;
    // With a close button of side 40 the strip is at least 50 high; a label 60 high raises it to
    // 60. The minimum is answered even when nothing could be made.
    const float t = std::max(labelHeight, 1.25f * popup->quitSize());
    if (strip) {
        strip->setAnchorPoint(eng::Vec2(0, 0));
        strip->setPosition(eng::Vec2(0, y));
        strip->setContentSize(eng::Size(width, t));
    }
    if (label) {
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(eng::Vec2(width / 2, t / 2));
    }
    return t;
}
