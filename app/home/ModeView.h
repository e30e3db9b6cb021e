#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"
#include "ui/counters/ElementCountView.h"
#include "ui/locks/LockedContentLayerDelegate.h"

#include <string>

class ContentLockedDescriptor;
class LockedContentLayer;
class MaskedView;
class ModeViewNewBadge;
class PopupViewDelegate;

// A large rounded tile of the home screen: a picture covering it, a title near its top, optionally
// a counter, a "NEW" badge and the lock overlay while the mode is locked. Subclasses add their
// buttons in `createElements` and place the counter in `layoutCount`.
//
// The owner fills the fields, calls `addCount` and sets the lock (then `updateContentLock`), and
// then gives the tile its frame once (origin = top-left corner in the parent, y up). The badge is
// armed when the lock is open and `badgeKey` is set, and shows until the key is stored true in
// the key-value store, which the first play, grid or menu tap does. `setVisible` does nothing:
// a tile cannot be hidden. Main thread only.
class ModeView : public eng::Widget, public FrameCompatible, public LockedContentLayerDelegate {
  public:
    ~ModeView() override;
    bool init() override;
    // Does nothing.
    void setVisible(bool visible) override;

    // Lays the tile out: mask, badge, picture, `createElements`, `layoutCount` and the pending
    // lock overlay. Once per tile.
    void setFrame(const eng::Rect& frame) override;
    virtual void createElements() {}
    // The count shown by the counter; truncated to an integer.
    virtual float getCount() { return 0.0f; }
    virtual void layoutCount() {}
    void lockedContentLayerIsUnlockedFromOutside(LockedContentLayer* layer) override;

    // The counter (black on white at alpha 0.6, z-order 20) of that element type, showing the
    // current count. Once.
    void addCount(ElementViewType type);
    // Shows the current count again (visible only above 0, laid out once framed) and refreshes the
    // overlay.
    void updateCount();
    void setContentLocked(ContentLockedDescriptor* lock);
    // A closed lock refreshes the overlay, or makes it pending before the frame; an open lock (or
    // none) removes it and, with a lock and a badge key, arms the badge.
    void updateContentLock();
    // Arms the badge under `key` and shows it unless the key is stored true.
    void showNewBadge(const std::string& key);
    // Hides the badge and stores the armed key (if any) as true.
    void markBadgeAsViewed();
    // Binds a new overlay to the lock (no styling, no frame), unless one exists.
    void createLockLayer();
    void addBorder(float width, const eng::Color4F& colour);
    // Analytics of the tile: nothing on this platform.
    void trackEvent() {}

    // Not owned: handed to every popup the tile opens.
    eng::Node* popupOwner = nullptr;
    PopupViewDelegate* popupDelegate = nullptr;
    // Made by `setFrame`; picture, title (and a season's reward button) live in its masked node.
    MaskedView* mask = nullptr;
    std::string pictureName;
    std::string title;
    // Read by nothing.
    std::string eventName;
    std::string badgeKey;
    std::string activeBadgeKey;
    // Child at z-order 100, hidden at first.
    ModeViewNewBadge* newBadge = nullptr;
    // Game tiles paint their buttons in the colours of level theme 0.
    bool themed = false;
    ElementCountView* countView = nullptr;
    bool lockLayerPending = false;
    // Child at z-order 50 while the lock is closed and the tile framed.
    LockedContentLayer* lockLayer = nullptr;
    // Not owned.
    ContentLockedDescriptor* contentLock = nullptr;

  protected:
    // The counter's count and visibility; laid out when positive and framed; then the overlay.
    void showCount();
    void removeLockLayer();
};
