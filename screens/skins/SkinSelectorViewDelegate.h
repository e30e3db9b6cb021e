#pragma once

class SkinSelectorView;

// Told when a skin page has made its shown item current.
class SkinSelectorViewDelegate {
  public:
    virtual ~SkinSelectorViewDelegate() = default;
    virtual void skinSelectorDidUpdate(SkinSelectorView* selector) = 0;
};
