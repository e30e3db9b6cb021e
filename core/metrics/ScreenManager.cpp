/*
 * Measures the GL frame once, classes it by shape and converts design lengths from that result.
 * `initialize` has to run first: until then the scale is 0, so every conversion except the
 * unscaled `selectFloat` answers 0.
 */
#include "core/metrics/ScreenManager.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/GLView.h"

ScreenManager* ScreenManager::_instance = nullptr;

ScreenManager* ScreenManager::sharedInstance() {
    if (!_instance) _instance = new ScreenManager();
    return _instance;
}

void ScreenManager::initialize() {
    eng::GLView* view = eng::Director::instance()->view();
    // Without a view the type and scale keep the values they had.
    if (!view) {
        eng::log("ScreenManager: no GL view to measure");
        return;
    }
    frameSize = view->frameSize();
    const float ratio = frameSize.height / frameSize.width;
    // A 640 × 960 frame has ratio 1.5 and is short, and 1125 × 2436 has about 2.17 and is tall. At
    // 750 × 1334 the ratio is about 1.78, neither branch runs and the type stays as it was.
    if (ratio < 1.51f) {
        screenType = ScreenTypeShort;
    } else if (ratio > 2.0f) {
        screenType = ScreenTypeTall;
    }
    screenScale = frameSize.width / 320.0f;
}

float ScreenManager::convertFloatWithSmallScreenFactor(float v) const {
    // On a frame 640 wide the scale is 2, so with the default factor a length of 100 becomes 168
    // on a short screen and 200 on others.
    return isShort() ? screenScale * (v * smallScreenFactor) : screenScale * v;
}

float ScreenManager::convertFloat(float v, float shortRatio) const {
    return isShort() ? screenScale * (v * shortRatio) : screenScale * v;
}

float ScreenManager::convertFloatWithSmallScreenRatio(float shortValue, float otherValue) const {
    return screenScale * (isShort() ? shortValue : otherValue);
}

float ScreenManager::selectFloat(float shortValue, float otherValue) const {
    return isShort() ? shortValue : otherValue;
}

float ScreenManager::convertFloatWithAllScreenRatios(float shortValue, float normalValue,
                                                     float tallValue) const {
    switch (screenType) {
        case ScreenTypeShort:
            return screenScale * shortValue;
        case ScreenTypeTall:
            return screenScale * tallValue;
        default:
            return screenScale * normalValue;
    }
}
