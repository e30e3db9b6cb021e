#pragma once

#include "engine/base/Types.h"

// Classes the screen by its height-to-width ratio and converts design lengths, given for a screen
// 320 units wide, into lengths of the current screen.
class ScreenManager {
  public:
    enum ScreenType : int {
        ScreenTypeNormal = 0,  // ratio from 1.51 up to and including 2
        ScreenTypeShort = 1,   // below 1.51 (landscape frames too)
        ScreenTypeTall = 2,    // above 2
    };

    static ScreenManager* sharedInstance();

    // Reads the GL view's frame size and sets the type and scale. A later call can move the type
    // to short or tall, never back to normal.
    void initialize();

    // s × v × smallScreenFactor on short screens, else s × v.
    float convertFloatWithSmallScreenFactor(float v) const;
    // s × v × shortRatio on short screens, else s × v.
    float convertFloat(float v, float shortRatio) const;
    // s × shortValue on short screens, else s × otherValue.
    float convertFloatWithSmallScreenRatio(float shortValue, float otherValue) const;
    // shortValue on short screens, else otherValue; not scaled.
    float selectFloat(float shortValue, float otherValue) const;
    float convertFloatWithAllScreenRatios(float shortValue, float normalValue, float tallValue) const;

    ScreenType screenType = ScreenTypeNormal;
    float screenScale = 0.0f;  // frame width / 320
    float smallScreenFactor = 0.84f;
    eng::Size frameSize;

    static ScreenManager* _instance;

  private:
    bool isShort() const { return screenType == ScreenTypeShort; }
};
