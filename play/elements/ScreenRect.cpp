/*
 * Makes autoreleased screen bodies; the rectangle base does the rest.
 */
#include "play/elements/ScreenRect.h"

ScreenRect* ScreenRect::create() {
    return eng::createAutoreleased<ScreenRect>();
}
