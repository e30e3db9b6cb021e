#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "play/skip/SkipHintStoreView.h"
#include "play/skip/SkipHintStoreViewDelegate.h"

class LevelDescriptor;
class SkipViewDelegate;
class TextMaskedButtonWithBackground;
class Theme;

// The level's skip button: a text button flush right in its view. A tap opens the skip store; a
// skip chosen there completes the level through the delegate once the store has gone.
class SkipView : public eng::Widget, public SkipHintStoreViewDelegate, public FrameCompatible {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static SkipView* create();
    ~SkipView() override;
    bool init() override;

    void setFrame(const eng::Rect& frame) override;
    void setDisabled(bool value);
    // The button's left edge in the view.
    float buttonMinX() const;
    void skipAction();
    // The store as a tap opens it, without the disabled test and without telling the delegate.
    void createSkipStore();

    void skipHintStoreViewDidHide(SkipHintStoreView* shown) override;
    void skipHintStoreViewDidSkip(SkipHintStoreView* shown) override;
    void skipHintStoreViewDidGetSkips(SkipHintStoreView* shown) override;

    // The reported skip completed nothing: what it cost (a stored skip or a ticket) goes back to
    // the player's record, persisted. A skip from a video, or a free one, gives nothing back.
    void giveBackSkip();
    // The reported skip completed the level: it stays spent.
    void keepSkip();

    SkipViewDelegate* delegate = nullptr;  // not owned
    float margin = 0.0f;
    LevelDescriptor* level = nullptr;  // not owned
    TextMaskedButtonWithBackground* button = nullptr;
    Theme* theme = nullptr;             // not owned
    SkipHintStoreView* store = nullptr;  // not owned: the store shown now
    bool disabled = false;

    // What the skip reported by the store last cost, until the play view settles it.
    SkipHintStoreView::Cost pendingCost = SkipHintStoreView::Cost::None;

  private:
    SkipHintStoreView* openStore();
    // Holds `store` until it has hidden: a store taken off the stage with its scene leaves no
    // dangling pointer here.
    eng::RefPtr<SkipHintStoreView> storeHold_;
};
