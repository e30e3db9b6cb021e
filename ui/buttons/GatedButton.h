#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/ui/Widget.h"

#include <functional>

// What both button families share: laid out from a frame, highlighted while the finger is down
// (kept while it drags, cleared when a scroll view above takes the touch over), and clicks dropped
// while the input block (`InteractionsManager`) is in force or the button is disabled.
// Subclasses paint their states in `setHighlighted` / `setEnabled`.
class GatedButton : public eng::Widget, public FrameCompatible {
  public:
    using ClickCallback = std::function<void(eng::Ref* sender)>;

    bool init() override;
    void setHighlighted(bool highlighted) override;

    void onTouchMoved(eng::Touch* touch) override;
    void OnButtonClicked(eng::Ref* sender);
    void OnButtonTouched(eng::Ref* sender, eng::Widget::TouchEventType type);

    ClickCallback clickCallback;

  protected:
    // True while the engine's widget would drop the highlight because the finger left the button.
    bool highlightHeld() const { return holdHighlight_; }

  private:
    bool holdHighlight_ = false;
};
