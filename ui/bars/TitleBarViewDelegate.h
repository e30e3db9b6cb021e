#pragma once

class TitleBarView;

// What the owner of a title bar (a popup or a screen) hears of its side buttons' taps.
class TitleBarViewDelegate {
  public:
    virtual ~TitleBarViewDelegate() = default;
    // The right button (usually the close cross).
    virtual void titleBarViewRightButtonAction(TitleBarView* bar) = 0;
    // The left button (a list or back button); nothing by default.
    virtual void titleBarViewLeftButtonAction(TitleBarView* bar) { (void)bar; }
};
