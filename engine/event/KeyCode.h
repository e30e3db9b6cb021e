#pragma once

namespace eng {

// Key codes the engine reports. The back key (Android back; Escape or Backspace on the desktop)
// is 6, the value the system compares with.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Enter = 35,
    Space = 59,
};

}  // namespace eng
