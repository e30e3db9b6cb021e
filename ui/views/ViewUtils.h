#pragma once

// Paddings of full-screen views (the home view, full-screen popups, level lists), in points.
class ViewUtils {
  public:
    // The safe-area top padding, plus the consent banner's height while the banner must show.
    static float completeTopPadding();
    // Room left below the last row of a scrolled list: 1 on every device.
    static float completeBottomPadding();
};
