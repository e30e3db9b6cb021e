/*
 * Builds the children of a consent page and places them from the bottom edge upward. `setFrame`
 * drives it: the buttons come first, because their wrapped text decides how tall they are and so
 * where the scroll area may begin. Then the layout function for `pageType` fills `content` and
 * returns its height, from which the scrollable range is set. Labels go through `createLabel` and
 * `place`, both of which pass null along, so a label that cannot be made costs its own room but
 * does not stop the page. The layout functions need `content` to exist before they run.
 */
#include "core/colors/ColorManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedFormat.h"
#include "core/metrics/ScreenManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/consent/GDPRManagerPopup.h"
#include "ui/consent/GDPRManagerPopupPage.h"
#include "ui/consent/GDPRManagerPopupSwitch.h"
#include "ui/views/BackgroundColorView.h"

#include <algorithm>
#include <vector>

// The layout of the four pages. Every page: the two buttons at the bottom, the scroll area above
// them, the page's content built into the scroll area from y = 0 upward (each element's bottom at
// the running height) and pinned to its top when shorter than the area.

namespace {

float length(float designLength) {
    return ScreenManager::sharedInstance()->convertFloat(designLength, 1);
}

// The page lengths (see the design table): margins, gaps, font size, button padding and radius,
// the explanation column, the warning picture, the switch side and the partner indent.
struct Lengths {
    // The members are computed each time a `Lengths` is constructed, so a local `L` takes the
    // conversion as it stands at that moment; a static one would freeze the values at first use.
    float m = length(16);
    float g = length(24);
    float s = length(12);
    float f = length(14);
    float gap = length(10);
    float pad = length(10);
    float r = length(8);
    // Width of the column that holds the ticks; the explanation texts start at this x.
    float u = length(50);
    float img = length(90);
    float k = length(40);
    float i = length(20);
};

const char kTable[] = "gdpr";
const char kLight[] = "sans-serif-light";
const char kMedium[] = "sans-serif-medium";
const char kBlack[] = "sans-serif-black";

eng::Color4F hex(const char* digits) {
    return Utils::ColorManager::colorForHex(digits);
}

std::string text(const std::string& key) {
    return LocalizationManager::sharedInstance()->getLocalizedString(key, kTable);
}

// A text of the table used as a format whose one argument is the application's name.
std::string formatted(const std::string& key) {
    return LocalizedFormat::withText(text(key), GDPRManager::sharedInstance()->applicationName);
}

// Dereferences the node untested, so each caller checks its pointer first and counts a missing
// label as height 0.
float height(const eng::Node* node) {
    return node->contentSize().height;
}

// The keys of a page's primary and secondary button texts.
struct ButtonKeys {
    const char* primary;
    const char* secondary;
};

ButtonKeys buttonKeys(GDPRManagerPopupPageType type) {
    switch (type) {
        case GDPRManagerPopupPageTypeMain:
            return {"main.yes", "main.no"};
        case GDPRManagerPopupPageTypeExplanation:
            return {"explanation.yes", "explanation.no"};
        case GDPRManagerPopupPageTypeWarning:
            return {"warning.yes", "warning.no"};
        case GDPRManagerPopupPageTypeSettings:
            return {"settings.yes", "settings.no"};
    }
    // Reached for a value outside the four enumerators. The pointers must still be non-null,
    // because `makeButton` turns them into `std::string`.
    return {"", ""};
}

}  // namespace

eng::Label* GDPRManagerPopupPage::createLabel(const std::string& labelText, const std::string& font, float size,
                                              float width, const eng::Color4F& colour, bool centred) {
    eng::Label* label = eng::Label::createWithSystemFont(
        labelText, font, size, eng::Size(width, 0),
        centred ? eng::TextHAlignment::Center : eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    if (!label) return nullptr;
    // With the bottom-left anchor a label's y is its lower edge, so its top is `positionY() +
    // height(label)`. The layout functions stack elements by that sum; another anchor would make
    // them overlap.
    label->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    label->setTextColor(ButtonLabels::bytes(colour));
    return label;
}

// Accepts null so that a `createLabel` call can be nested in it directly. With no `parent` the
// label goes into `content`, which must already be there.
eng::Label* GDPRManagerPopupPage::place(eng::Label* label, float x, float y, eng::Node* parent) {
    if (!label) return nullptr;
    label->setPosition(eng::Vec2(x, y));
    (parent ? parent : content)->addChild(label);
    return label;
}

// Leaves the button without a frame: `setFrame` has to know the text heights of both buttons
// before it can place either. The callback holds the page by plain pointer, so the button must not
// be tapped after the page is gone; being a child, it normally goes with the page.
TextMaskedButtonWithBackground* GDPRManagerPopupPage::makeButton(const std::string& key, bool primary,
                                                                 float width) {
    const Lengths L;
    TextMaskedButtonWithBackground* button = TextMaskedButtonWithBackground::create();
    if (!button) return nullptr;
    button->clickCallback = [this, primary](eng::Ref*) {
        if (primary) {
            mainAction();
        } else {
            secondaryAction();
        }
    };
    addChild(button);
    button->cornerRadius = L.r;
    // The text wraps inside the button less one padding at each side. This must be done before
    // `setFrame` asks for `requiredTextSize`.
    button->setText(text(key), kMedium, 1.25f * L.f, width - 2 * L.pad);
    button->setColors(hex(primary ? "ffffff" : "000000"));
    button->setBackgroundColors(hex(primary ? "00b4ff" : "bbbbbb"), hex("f4d251"));
    return button;
}

// Reads `pageType` and `popup`, so both must be set by now. Nothing here removes earlier children,
// so a second call would lay a second set over the first.
void GDPRManagerPopupPage::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    // The frame's origin is its top-left corner, so this anchor lets the origin serve directly as
    // the position.
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    const Lengths L;
    const eng::Rect B = getBounds();
    const float W = B.size.width - 2 * L.m;

    // Opened from the settings with banner ads on, the banner's room is the bottom edge itself.
    const bool bannerShown = !VaroManager::sharedInstance()->bannerDisabled;
    // The zero needs all three conditions; a page without a popup gets the normal bottom padding.
    const float b = popup && popup->openedFromSettings && bannerShown ? 0.0f : ApplicationUtils::getBottomPadding();

    const ButtonKeys keys = buttonKeys(pageType);
    primaryButton = makeButton(keys.primary, true, W);
    secondaryButton = makeButton(keys.secondary, false, W);
    // Text height plus three paddings: a text 20 high with padding 10 makes a button 50 high. A
    // button that could not be made still takes 3 * pad, so the rest of the page keeps its place.
    const float H1 = (primaryButton ? primaryButton->requiredTextSize().height : 0.0f) + 3 * L.pad;
    const float H2 = (secondaryButton ? secondaryButton->requiredTextSize().height : 0.0f) + 3 * L.pad;
    // The y of a frame is its top edge, hence the button's own height in the sum. With b = 0, m =
    // 16, gap = 10 and both heights 50, the secondary button spans 16 to 66 and the primary 76 to
    // 126.
    if (secondaryButton) secondaryButton->setFrame(eng::Rect(L.m, b + L.m + H2, W, H2));
    if (primaryButton) primaryButton->setFrame(eng::Rect(L.m, b + L.m + H2 + L.gap + H1, W, H1));

    scrollView = eng::ScrollView::create();
    content = eng::Widget::create();
    // The layout functions use `content` untested, so the page stops here with just its buttons.
    if (!scrollView || !content) return;
    scrollView->setDirection(eng::ScrollView::Direction::VERTICAL);
    scrollView->setTouchEnabled(true);
    scrollView->setBounceEnabled(true);
    scrollView->setScrollBarEnabled(false);
    scrollView->setInertiaScrollEnabled(true);
    scrollView->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    addChild(scrollView);
    const float y0 = b + L.m + H2 + L.gap + H1 + L.gap;
    // Continuing the numbers above, y0 is 136; in a page 500 high with no top padding the area is
    // 500 - 136 - 16 = 348. The clamp keeps the height from going negative when the buttons fill a
    // short frame.
    const float areaHeight = std::max(0.0f, B.size.height - y0 - L.m - ApplicationUtils::getTopPadding());
    scrollView->setPosition(eng::Vec2(L.m, y0));
    scrollView->setContentSize(eng::Size(W, areaHeight));
    scrollView->addChild(content);

    float T = 0.0f;
    // A type outside the four matches no case and leaves T at 0, an empty content.
    switch (pageType) {
        case GDPRManagerPopupPageTypeMain:
            T = layoutMain(W);
            break;
        case GDPRManagerPopupPageTypeExplanation:
            T = layoutExplanation(W);
            break;
        case GDPRManagerPopupPageTypeWarning:
            T = layoutWarning(W);
            break;
        case GDPRManagerPopupPageTypeSettings:
            T = layoutSettings(W);
            break;
    }

    content->setContentSize(eng::Size(W, T));
    // The inner container is never shorter than the visible area. With an area of 348, a content
    // of 200 gives 348 and sits from 148 to 348, against the top; a content of 600 gives 600 and
    // leaves 252 to scroll.
    const float innerHeight = std::max(T, areaHeight);
    scrollView->setInnerContainerSize(eng::Size(W, innerHeight));
    content->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    content->setPosition(eng::Vec2(0.0f, innerHeight));
}

// The description is placed first because its wrapped height decides where the title above it
// starts. With heights 100 and 40 and a gap of 24 the result is 164; without a title the gap is
// not counted.
float GDPRManagerPopupPage::layoutMain(float W) {
    const Lengths L;
    const eng::Color4F black = hex("000000"), blue = hex("00b4ff");
    eng::Label* description = place(createLabel(formatted("main.description"), kLight, L.f, W, black, false), 0, 0);
    const float descriptionHeight = description ? height(description) : 0.0f;
    eng::Label* title =
        place(createLabel(formatted("main.title"), kBlack, 2 * L.f, W, blue, true), 0, descriptionHeight + L.g);
    return title ? title->positionY() + height(title) : descriptionHeight;
}

float GDPRManagerPopupPage::layoutExplanation(float W) {
    const Lengths L;
    const eng::Color4F black = hex("000000"), blue = hex("00b4ff");
    const float icon = 0.45f * L.u;
    float y = 0.0f;
    // Built upward, so the keys run backwards to leave point 1 on top.
    for (const char* key : {"explanation.3", "explanation.2", "explanation.1"}) {
        eng::Label* point = place(createLabel(text(key), kLight, L.f, W - 1.5f * L.u, black, false), L.u, y);
        // At least the icon's height, so a short or missing text cannot let neighbouring ticks
        // overlap. A text 60 high beside an icon of 22.5 puts the icon's bottom 37.5 above the
        // row's.
        const float rowHeight = std::max(point ? height(point) : 0.0f, icon);
        eng::Sprite* tick = IconSprite::iconWithType(IconSprite::IconViewTypeTick);
        // The tick is centred in the column left of the text: (50 - 22.5) / 2 = 13.75 from the
        // edge in design lengths. Without a tick the row keeps its height.
        if (tick) {
            IconSprite::updateSpriteColor(black, tick);
            tick->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
            tick->setContentSize(eng::Size(icon, icon));
            // Icon and text share their top edge.
            tick->setPosition(eng::Vec2((L.u - icon) / 2, y + rowHeight - icon));
            content->addChild(tick);
        }
        y += rowHeight + L.s;
    }
    eng::Label* description =
        place(createLabel(text("explanation.description"), kMedium, L.f, W, black, false), 0, y);
    const float descriptionHeight = description ? height(description) : 0.0f;
    eng::Label* title = place(createLabel(formatted("explanation.title"), kBlack, 2 * L.f, W, blue, true), 0,
                              y + descriptionHeight + L.g);
    return title ? title->positionY() + height(title) : y + descriptionHeight;
}

float GDPRManagerPopupPage::layoutWarning(float W) {
    const Lengths L;
    eng::Label* description =
        place(createLabel(formatted("warning.description"), kMedium, 1.25f * L.f, W, hex("000000"), true), 0, 0);
    const float descriptionHeight = description ? height(description) : 0.0f;
    eng::Sprite* picture = eng::Sprite::create("warning.png");
    if (picture) {
        picture->setContentSize(eng::Size(L.img, L.img));
        picture->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        picture->setPosition(eng::Vec2(W / 2, descriptionHeight + L.s));
        content->addChild(picture);
    }
    // Counts the picture's room even when the picture could not be made, so the height does not
    // depend on it.
    return descriptionHeight + L.s + L.img;
}

// Stacks, from the bottom, the grey box, the advertising partners and their heading, the analytics
// partners and their heading, then the description. The switches come last because they are
// aligned to headings that must already be placed.
float GDPRManagerPopupPage::layoutSettings(float W) {
    const Lengths L;
    const eng::Color4F black = hex("000000");
    GDPRManager* consent = GDPRManager::sharedInstance();

    // The grey box: the privacy lines from the bottom (the first address lowest), its text above.
    privacyBox = eng::Widget::create();
    // Stays 0 when the box cannot be made, and the partner lists then start near the bottom of the
    // content.
    float BH = 0.0f;
    if (privacyBox) {
        content->addChild(privacyBox);
        float yb = L.s;
        const std::vector<std::string>& links = consent->privacyLinks;
        for (size_t n = 0; n < links.size(); ++n) {
            eng::Label* line = place(createLabel(links[n], kLight, L.f, W - 2 * L.s, black, false), L.s, yb, privacyBox);
            if (!line) continue;
            // An empty widget laid exactly over the label takes the tap. `OnLinkClicked` casts its
            // sender to a widget and reads the tag as an index into `privacyLinks`, so the tag
            // must be n even when an earlier line was skipped.
            eng::Widget* tap = eng::Widget::create();
            if (tap) {
                tap->setTouchEnabled(true);
                tap->setContentSize(line->contentSize());
                tap->setAnchorPoint(line->anchorPoint());
                tap->setPosition(line->position());
                tap->setActionTag(static_cast<int>(n));
                tap->addClickEventListener([this](eng::Ref* sender) { OnLinkClicked(sender); });
                privacyBox->addChild(tap);
            }
            yb += height(line);
        }
        eng::Label* boxText =
            place(createLabel(text("settings.text"), kMedium, L.f, W - 2 * L.s, black, false), L.s, yb + 0.8f * L.s,
                  privacyBox);
        // With s = 12, two address lines of 20 and a text of 60: yb ends at 52, the text starts at
        // 61.6, and the box is 61.6 + 60 + 12 = 133.6 high.
        BH = yb + 0.8f * L.s + (boxText ? height(boxText) : 0.0f) + L.s;
        privacyBox->setContentSize(eng::Size(W, BH));
        privacyBox->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        privacyBox->setPosition(eng::Vec2(0.0f, 0.0f));
        if (BackgroundColorView* background = BackgroundColorView::create()) {
            background->fillColor = hex("eeeeee");
            // The negative order draws the fill behind the labels, although it is added after
            // them.
            privacyBox->addChild(background, -10);
            // The y is the top edge, so BH here covers the box from 0 to BH.
            background->setFrame(eng::Rect(0, BH, W, BH));
        }
    }

    // The partners of a kind, the first lowest, then its heading above them.
    float y = BH + L.s;
    // Moves the captured `y` up past each name, so the calls must keep their order. An empty list
    // leaves `y` alone and its heading still appears.
    auto partners = [&](const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            eng::Label* line = place(createLabel("- " + name, kLight, L.f, W - L.i, black, false), L.i, y);
            y += (line ? height(line) : 0.0f) + 0.5f * L.s;
        }
    };
    partners(consent->advertisingPartners);
    eng::Label* advertising =
        place(createLabel(text("settings.advertising") + " >", kMedium, L.f, W, black, false), 0, y + 0.8f * L.s);
    y = y + 0.8f * L.s + (advertising ? height(advertising) : 0.0f) + L.s;
    partners(consent->analyticsPartners);
    eng::Label* analytics =
        place(createLabel(text("settings.analytics") + " >", kMedium, L.f, W, black, false), 0, y + 0.8f * L.s);
    const float analyticsTop = analytics ? analytics->positionY() + height(analytics) : y + 0.8f * L.s;
    eng::Label* description =
        place(createLabel(text("settings.description"), kMedium, L.f, W, black, false), 0, analyticsTop + L.g);
    const float T = description ? description->positionY() + height(description) : analyticsTop + L.g;

    // Each switch at the right end of its heading's line.
    auto makeSwitch = [&](bool on, const eng::Label* heading) -> GDPRManagerPopupSwitch* {
        GDPRManagerPopupSwitch* toggle = GDPRManagerPopupSwitch::create();
        if (!toggle) return nullptr;
        toggle->switchDelegate = this;
        // Both switches must start from the stored consents: the page's delegate method writes
        // back the state of both on any flip, so a wrong start on one would be stored when the
        // other is tapped.
        toggle->setOn(on);
        content->addChild(toggle);
        toggle->setFrame(eng::Rect(0, 0, L.k, L.k));
        // Has to follow the switch's `setFrame`, which sets a top-left anchor and its own
        // position. Centred at W - k / 2, the switch ends exactly at the right edge.
        toggle->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const float middle = heading ? heading->positionY() + height(heading) / 2 : 0.0f;
        toggle->setPosition(eng::Vec2(W - L.k / 2, middle));
        return toggle;
    };
    analyticsSwitch = makeSwitch(consent->analyticsEnabled, analytics);
    advertisingSwitch = makeSwitch(consent->advertisingEnabled, advertising);
    return T;
}
