#pragma once

#include "engine/platform/DesktopRunner.h"

namespace eng {

// Hands the desktop program's touches and keys to the engine's event dispatcher.
class DispatcherInjector : public InputInjector {
  public:
    void touchBegan(const Vec2& location) override;
    void touchMoved(const Vec2& location) override;
    void touchEnded(const Vec2& location) override;
    void touchCancelled(const Vec2& location) override;
    void keyPressed(int keyCode) override;
    void keyReleased(int keyCode) override;
};

}  // namespace eng
