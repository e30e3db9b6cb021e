/*
 * Records the director's visible size and the measures derived from it in one shared object, whose
 * ratio and unit stay 0 until `init` runs.
 */
#include "core/metrics/DeviceInfo.h"

#include "engine/core/Director.h"

DeviceInfo* DeviceInfo::_instance = nullptr;

DeviceInfo* DeviceInfo::getInstance() {
    if (!_instance) _instance = new DeviceInfo();
    return _instance;
}

void DeviceInfo::init(eng::Size size) {
    visibleSize = eng::Director::instance()->visibleSize();
    center = {visibleSize.width * 0.5f, visibleSize.height * 0.5f};
    screenSize = size;
    // `size.width` is a divisor, so it must not be 0.
    widthRatio = visibleSize.width / size.width;
    widthUnit = visibleSize.width * 0.015625f;
}
