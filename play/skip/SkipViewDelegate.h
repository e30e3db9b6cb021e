#pragma once

class SkipView;

// What the skip button tells the play view.
class SkipViewDelegate {
  public:
    virtual ~SkipViewDelegate() = default;
    // A skip was chosen; the level completes once the store has gone.
    virtual void skipViewDidSkip(SkipView* view) = 0;
    // The store is coming up, and has gone.
    virtual void skipViewDidShowStore(SkipView* view) = 0;
    virtual void skipViewDidHideStore(SkipView* view) = 0;
};
