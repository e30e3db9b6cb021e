#pragma once

#include "core/views/FrameCompatible.h"
#include "core/views/IconSprite.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"

namespace eng {
class EventDispatcher;
class EventListenerCustom;
}  // namespace eng
class BackgroundColorView;
class ElementCountView;
class IconSpriteButtonWithHighlightedAlpha;
class MaskedButtonWithBackground;
class ShopViewFactory;
class TitleBarViewDelegate;

// The bar across the top of popups and screens: an icon button at each end (each may carry a round
// badge) and, centred between them, the player's coin and ticket counters, which follow the user
// record's count notifications and can shake when something cannot be afforded. Laid out from a
// frame (anchor top left; owners give it the height `barHeight()`); the side buttons are squares of
// that height resting on the bar's bottom. Nothing is placed before the first `setFrame`.
//
// Counters take their font lazily: `setFrame` and every count change mark them, and the next
// `layout` fonts them at half the bar's height. Coins always come first; with `addShopButton`
// (called before the counters are added) they sit on a black pill that has no action of its own.
class TitleBarView : public eng::Widget, public FrameCompatible {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static TitleBarView* create();
    ~TitleBarView() override;
    bool init() override;

    // 45 points, converted with the small-screen factor.
    static float barHeight();
    void setFrame(const eng::Rect& frame) override;

    // Make the button (tinted with `buttonColor`, its click calling the matching action); it gets
    // its frame from the next `setFrame`. A second call replaces the first button.
    void setLeftButtonIcon(IconSprite::IconViewType type, float scale);
    void setRightButtonIcon(IconSprite::IconViewType type, float scale);
    // Tell the delegate, when there is one.
    void leftButtonAction();
    void rightButtonAction();
    // Nothing when the button does not exist.
    void setLeftButtonHidden(bool hidden);
    void setRightButtonHidden(bool hidden);
    // Tints the existing buttons and those made later.
    void setButtonColor(const eng::Color4F& colour);
    // The counters' text colour, shown at their next update.
    void setTextColor(const eng::Color4F& colour);
    // Only when the button exists: the old badge goes, and with `on` a new one is placed.
    void setLeftButtonBadge(bool on);
    void setRightButtonBadge(bool on);
    // A star-coloured disc of 0.3 × the button's height, centred three quarters across the button
    // and a quarter of its height below its top. Placed once, from the button's frame now; it does
    // not follow the button. Child of the bar; null when it cannot be made.
    BackgroundColorView* addBadgeToButton(IconSpriteButtonWithHighlightedAlpha* button);

    // The black pill behind the counters; counters made afterwards become its children, and the
    // text colour turns white.
    void addShopButton();
    // The shop pill when there is one, else the bar.
    eng::Node* countParent() const;
    // Once each: the counter of the user's coins (tickets), kept up to date from the user record's
    // notification until the bar is destroyed. May come before the first `setFrame`.
    void addCoins();
    void addTickets();
    // A closable popup's bar: the shop pill when asked (before the counters, which become its
    // children), the coins, the tickets when asked, and the thin close cross on the right.
    void addClosingControls(bool shopLook, bool tickets);
    // Show the current count again and lay out.
    void updateCoinCount();
    void updateTicketCount();
    // The no-coin sound and a 0.3 s horizontal shake of the counter (by 0.2 × its height), which
    // ends where it began. While a shake runs, another only plays the sound; a layout stops it.
    void shakeCoins();
    void shakeTickets();
    // Opens the shop through `shopViewFactory`, with the level theme of type 0; without one, one
    // log line. Nothing calls it yet: the shop pill has no action.
    void coinAction();
    // Fonts the marked counters and centres them (on the pill when there is one).
    void layout();

    // Set at launch by the shop's library; not owned. Null: the shop is not available.
    static ShopViewFactory* shopViewFactory;

    TitleBarViewDelegate* delegate = nullptr;  // not owned
    // Registered by addCoins / addTickets; removed by the destructor.
    eng::EventListenerCustom* coinListener = nullptr;
    eng::EventListenerCustom* ticketListener = nullptr;
    // Children of the bar, or null.
    IconSpriteButtonWithHighlightedAlpha* leftButton = nullptr;
    IconSpriteButtonWithHighlightedAlpha* rightButton = nullptr;
    bool coinFontDirty = false;
    bool ticketFontDirty = false;
    // Children of `countParent()`, or null.
    ElementCountView* coinCounter = nullptr;
    ElementCountView* ticketCounter = nullptr;
    // Child of the bar, or null.
    MaskedButtonWithBackground* shopButton = nullptr;
    eng::Color4F textColor{0, 0, 0, 1};
    eng::Color4F buttonColor{0, 0, 0, 1};
    // Children of the bar, or null.
    BackgroundColorView* leftBadge = nullptr;
    BackgroundColorView* rightBadge = nullptr;

  private:
    IconSpriteButtonWithHighlightedAlpha* makeButton(IconSpriteButtonWithHighlightedAlpha* old,
                                                     IconSprite::IconViewType type, float scale, bool left);
    void setBadge(IconSpriteButtonWithHighlightedAlpha* button, BackgroundColorView*& badge, bool on);
    ElementCountView* makeCounter(int type, int count);
    void showCount(ElementCountView* counter, bool& fontDirty, int count);
    void shake(ElementCountView* counter);
    // Where the listeners were added (the model's event dispatcher at that moment).
    eng::EventDispatcher* listenerDispatcher_ = nullptr;
};
