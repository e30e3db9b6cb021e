/*
 * Keeps the tick's visibility in step with the stored state; `init` makes the icon before
 * `setOn(false)`, which then hides it.
 */
#include "app/settings/SettingsONOFFItem.h"

#include "engine/draw2d/Sprite.h"

SettingsONOFFItem* SettingsONOFFItem::create() {
    return eng::createAutoreleased<SettingsONOFFItem>();
}

bool SettingsONOFFItem::init() {
    if (!SettingsItem::init()) return false;
    createIcon(IconSprite::IconViewTypeTick);
    setOn(false);
    return true;
}

void SettingsONOFFItem::setOn(bool isOn) {
    on = isOn;
    if (icon) icon->setVisible(on);
}
