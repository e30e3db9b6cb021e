#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/ui/Widget.h"
#include "ui/locks/LabelConfiguration.h"

namespace eng {
class EventDispatcher;
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace eng
class BackgroundColorView;
class ContentLockedDescriptor;
class CountMaskedButtonWithBackground;
class ElementCountView;
class LockedContentLayerDelegate;

// The cover of a locked item: a dark veil (black, alpha 0.6) with a white padlock and, by the
// kind of the item's lock, a hint, the bundle's name, a progress count, the experience percentage
// or a coin-price button. It swallows touches, so the item under it cannot be used. It hears the
// unlock notification for its own lock and tells its delegate; it never removes itself.
//
// Owner's order: `create`, set `delegate`, `setContentLocked`, add it to the item (z-order 50),
// set `cornerRadius`, `textConfiguration.fontSize` and `.fontName`, `numberConfiguration.fontName`,
// then `setFrame` with a frame covering the item (its inverted bounds: a frame's origin is its
// top-left corner). Call `update` when stars or wins may have changed.
// Main thread only.
class LockedContentLayer : public eng::Widget, public FrameCompatible {
  public:
    // Autoreleased; null when it cannot be initialised.
    static LockedContentLayer* create();
    ~LockedContentLayer() override;
    bool init() override;

    // Binds the overlay to its lock (not owned; it must outlive the overlay) and adds what the
    // lock's kind shows; once per overlay. Then `update`.
    void setContentLocked(ContentLockedDescriptor* lock);
    // Refreshes the progress count (stars, duel wins); nothing else changes.
    void update();
    using eng::Node::update;
    // The price button's action: spends the price and opens the lock, or tells the delegate the
    // user cannot pay.
    void OnUnlockButtonClicked(eng::Ref* sender);
    // Places the overlay (frame's top-left corner, engine y up) and lays out its parts: the
    // padlock above the text or count in one centred column, or beside the price button in one
    // centred row. A repeated call replaces the text label.
    void setFrame(const eng::Rect& frame) override;

    // Not owned; may stay null.
    LockedContentLayerDelegate* delegate = nullptr;
    float cornerRadius = 0.0f;
    // Its colour (white) is also the count's, the price's and the price button's border.
    LabelConfiguration textConfiguration;
    // Only the font name is used, for the count and the price.
    LabelConfiguration numberConfiguration;
    bool showsText = false;
    // Children, or null.
    CountMaskedButtonWithBackground* unlockButton = nullptr;
    BackgroundColorView* backgroundView = nullptr;
    ContentLockedDescriptor* contentLocked = nullptr;
    eng::EventListenerCustom* unlockListener = nullptr;
    ElementCountView* countView = nullptr;
    eng::Sprite* lockIcon = nullptr;
    // The text label of the last `setFrame`, or null.
    eng::Label* textLabel = nullptr;

  private:
    // Where `unlockListener` was added (the model's events).
    eng::EventDispatcher* listenerDispatcher_ = nullptr;
};
