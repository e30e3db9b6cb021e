/*
 * Builds the content of a loading overlay page in two stages. The factories only record the kind,
 * text and cancel function, since the page has no size yet; `start` creates and places the
 * children once the overlay has sized the page. A tap on a message page or on the close button
 * ends in `dismissAction`, which runs the cancel function and removes the whole overlay.
 */
#include "ui/loading/LoadingLayerViewPage.h"

#include "core/metrics/ScreenManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/loading/ActivityIndicatorNode.h"
#include "ui/loading/LoadingLayerView.h"
#include "ui/views/ViewUtils.h"

namespace {
float converted(float length) {
    return ScreenManager::sharedInstance()->convertFloat(length, 1);
}

// `create` runs `init` before these fields are set, so `init` cannot depend on the kind or the
// message.
LoadingLayerViewPage* makePage(int kind, const std::string& text, std::function<void()> cancel) {
    LoadingLayerViewPage* page = LoadingLayerViewPage::create();
    if (!page) return nullptr;
    page->pageKind = kind;
    page->message = text;
    page->cancelCallback = std::move(cancel);
    return page;
}
}  // namespace

LoadingLayerViewPage* LoadingLayerViewPage::create() {
    return eng::createAutoreleased<LoadingLayerViewPage>();
}

LoadingLayerViewPage* LoadingLayerViewPage::messagePage(const std::string& text) {
    return makePage(0, text, {});
}

LoadingLayerViewPage* LoadingLayerViewPage::activityOnlyPage() {
    return makePage(1, "", {});
}

LoadingLayerViewPage* LoadingLayerViewPage::loadingPage(const std::string& text) {
    return makePage(2, text, {});
}

LoadingLayerViewPage* LoadingLayerViewPage::cancelableLoadingPage(const std::string& text,
                                                                  std::function<void()> cancel) {
    return makePage(3, text, std::move(cancel));
}

bool LoadingLayerViewPage::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void LoadingLayerViewPage::start() {
    const float W = contentSize().width, H = contentSize().height;
    // The bottom padding p is kept out of the centring: with H = 800 and p = 40 the middle is 40 +
    // 760 / 2 = 420, not 400.
    const float p = ViewUtils::completeBottomPadding();
    eng::Label* label = nullptr;
    // Kind 1 is the one without a label, so the cases below that use `label` can rely on this
    // block having run.
    if (pageKind != 1) {
        label = ApplicationUtils::createLabel(ApplicationUtils::toUppercase(message), "sans-serif-black",
                                              converted(18), {W * 0.8f, 0}, eng::TextHAlignment::Center,
                                              eng::TextVAlignment::Top);
        label->setTextColor({255, 255, 255, 255});
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition({W * 0.5f, H * 0.5f});
        addChild(label);
    }
    switch (pageKind) {
        case 0:
            label->setPosition({W * 0.5f, p + (H - p) * 0.5f});
            // The whole page is the tap target here; kinds 1 and 2 register no way for the user to
            // dismiss them.
            addClickEventListener([this](eng::Ref*) { dismissAction(); });
            break;
        case 1:
            spinner = ActivityIndicatorNode::create();
            spinner->setPosition({W * 0.5f, p + (H - p) * 0.5f});
            addChild(spinner);
            spinner->startAnimating();
            break;
        case 3:
        case 2: {
            if (pageKind == 3) {
                const float s = converted(35);
                auto* close = IconSpriteButtonWithHighlightedAlpha::create();
                close->clickCallback = [this](eng::Ref*) { dismissAction(); };
                close->setColor(eng::Color4F(1, 1, 1, 1));
                close->setType(IconSprite::IconViewTypeThinCross, 0.5f);
                // A frame's origin is its top-left corner with y up, so this is the top right
                // corner of the page.
                close->setFrame(eng::Rect(W - s, H, s, s));
                close->setName("close");
                addChild(close);
            }
            spinner = ActivityIndicatorNode::create();
            addChild(spinner);
            // The spinner has its default size right after `create`, so it can be measured before
            // it is placed.
            const float g = spinner->contentSize().height;
            const float h = label->contentSize().height;
            // Label and spinner are centred as one block with a gap of g / 4. For H = 800, p = 40,
            // g = 30 and h = 20 the block is 57.5 high and starts at 391.25; the label's centre is
            // at 401.25 and the spinner's at 433.75.
            const float base = p + (H - p - (0.25f * g + g + h)) * 0.5f;
            label->setPosition({W * 0.5f, base + h * 0.5f});
            spinner->setPosition({W * 0.5f, base + h + 0.25f * g + g * 0.5f});
            spinner->startAnimating();
            break;
        }
        default:
            break;
    }
}

void LoadingLayerViewPage::dismissAction() {
    // The cancel function runs while the page is still on screen, and before the check below, so
    // it is called even for a page that was never pushed.
    if (cancelCallback) cancelCallback();
    if (!overlay) return;
    // This page (and the button that may be calling) goes with the overlay: keep them until the
    // frame ends.
    LoadingLayerView* shown = overlay;
    shown->retain();
    shown->removeFromParent();
    // Balances the `retain` above, but the release waits for the autorelease pool.
    shown->autorelease();
}
