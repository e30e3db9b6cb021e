#pragma once

#include <vector>

#include "engine/platform/DesktopEvent.h"

union SDL_Event;

namespace eng {

// Turns SDL window events into desktop events. The left mouse button is the single touch;
// Escape, Backspace and the Android back key are the back key (code 6); F12 asks for a
// screenshot; minimising or losing focus is one Background, restoring or regaining focus one
// Foreground (repeats are dropped); closing the window is one Quit. A touch still down when the window
// goes to the background is cancelled first.
class SdlInput {
  public:
    // Appends what `event` means to `out` (nothing for most events).
    void translate(const SDL_Event& event, std::vector<DesktopEvent>& out);

    bool touchDown() const { return touchDown_; }
    bool inBackground() const { return background_; }

  private:
    bool touchDown_ = false;
    bool background_ = false;
    bool quit_ = false;
    float lastX_ = 0.0f;
    float lastY_ = 0.0f;
};

}  // namespace eng
