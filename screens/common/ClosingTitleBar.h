#pragma once

class PopupView;
class TitleBarView;
class TitleBarViewDelegate;

// The title bar of the economy screens' full-screen popups: the player's coin and ticket counters
// (on the shop's black pill with `shopLook`) and the thin close cross at 0.5 on the right, whose
// tap goes to `delegate`. Added to the popup's content container; null when it cannot be made.
TitleBarView* addClosingTitleBar(PopupView* popup, TitleBarViewDelegate* delegate, bool shopLook);
