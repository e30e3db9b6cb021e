#pragma once

#include "engine/base/Types.h"

// The screen as the engine shows it, recorded once at launch. Full-screen views take their size
// from `visibleSize` and their centre from `center`.
class DeviceInfo {
  public:
    static DeviceInfo* getInstance();

    // Records the director's visible size and what follows from it; `size` is the GL view's
    // frame size times the content scale factor.
    void init(eng::Size size);

    eng::Size visibleSize;
    eng::Size screenSize;
    eng::Vec2 center;
    float widthRatio = 0.0f;  // visible width / screen width
    float widthUnit = 0.0f;   // one 64th of the visible width

    static DeviceInfo* _instance;
};
