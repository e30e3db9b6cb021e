#pragma once

class SkipHintStoreView;

// What the skip store tells the skip button.
class SkipHintStoreViewDelegate {
  public:
    virtual ~SkipHintStoreViewDelegate() = default;
    virtual void skipHintStoreViewDidHide(SkipHintStoreView* store) = 0;
    virtual void skipHintStoreViewDidSkip(SkipHintStoreView* store) = 0;
    // The stock of skips grew: the store shows anew with the new count.
    virtual void skipHintStoreViewDidGetSkips(SkipHintStoreView* store) = 0;
};
