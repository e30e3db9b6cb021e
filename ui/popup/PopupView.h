#pragma once

#include "core/input/InputBlockHold.h"
#include "core/views/IconSprite.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"
#include "ui/popup/PopupViewDelegate.h"

#include <functional>

namespace eng {
class ColorLayer;
class EventListenerCustom;
class Scene;
}  // namespace eng
class IconSpriteButtonWithHighlightedAlpha;
class MaskedView;
class NodeWithTopPadding;
class Theme;

// Base of the game's modal popups: a full-screen widget that swallows every touch, a black dim
// layer fading in behind a panel (a rounded card or a full-screen sheet) that slides up from below
// on `show` and back down on `hide`. Input is blocked through InteractionsManager while it slides
// on stage: a popup shown on a scene that is not running blocks nothing until it enters the stage,
// and every path out (shown, hidden, removed or destroyed mid-slide, scene replaced) releases it.
// Subclasses add their content to `contentNode` and answer `layoutContent` (cards) or lay
// themselves out in `layoutFullScreen` (sheets).
//
// The popup removes itself from its parent once hidden. `hide` runs once: a second call, or one
// made while the popup slides in (the slide-in then stops and its end never runs), changes nothing
// more.
class PopupView : public eng::Widget {
  public:
    static PopupView* create();
    PopupView() = default;
    ~PopupView() override;
    bool init() override;

    // On `scene`, or on the running scene when null; plays the popup-open sound.
    void show(eng::Scene* scene);
    void hide();
    // Removes the popup at once, without animation, sound or ad request.
    void hideStatic();

    virtual void setTheme(Theme* theme);
    // The card's height for this width.
    virtual float layoutContent(float width);
    virtual void layoutFullScreen(const eng::Size& size);
    virtual void didHide() {}
    virtual void willHide() {}
    virtual void didShow() {}
    // The close button's action: closes the popups' native ad (unless the level-complete panel
    // shows its own) and hides.
    virtual void quitAction();
    virtual void updateForBanners();

    void createQuit();
    // An optional top-left button showing `type`; its click runs `callback` (through `leftAction`).
    void createLeftButton(IconSprite::IconViewType type, std::function<void()> callback);
    void leftAction();
    // Hides the close button for 3.3 s.
    void delayQuitButton();
    float quitSize() const;
    float leftSize() const;
    // Lay a full-screen popup out again when the consent settings or the ad switches change; a
    // second call replaces the first registration.
    void createGDPRBannerEvent();
    void createAdBannerEvent();

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

    // Hidden while the popup rests, visible again as soon as it starts hiding. Not owned.
    eng::Node* coveredView = nullptr;
    eng::EventListenerCustom* consentBannerListener = nullptr;
    eng::EventListenerCustom* adBannerListener = nullptr;
    PopupViewDelegate* delegate = nullptr;
    Theme* theme = nullptr;
    float smallMargin = 0.0f;
    MaskedView* panel = nullptr;
    eng::ColorLayer* dimLayer = nullptr;
    eng::ColorLayer* panelBackground = nullptr;
    NodeWithTopPadding* contentNode = nullptr;
    IconSpriteButtonWithHighlightedAlpha* quitButton = nullptr;
    IconSpriteButtonWithHighlightedAlpha* leftButton = nullptr;
    eng::Vec2 shownPosition;
    eng::Vec2 hiddenPosition;
    bool fullScreen = false;
    bool onTop = false;
    float innerCornerRadius = 0.0f;
    std::function<void()> leftCallback;

  private:
    enum class Phase { Idle, Showing, Shown, Hiding };

    void layout();
    void showCompleted();
    void hideCompleted();
    void closeNativeAd();

    Phase phase_ = Phase::Idle;
    // The popup's one input block while it slides.
    InputBlockHold inputBlock_;
};
