/*
 * Keeps one on/off state and shows it by making one of two stacked pictures visible. A tap and a
 * caller's `setOn` both change the state through the same method, but just the tap goes on to the
 * sound and the delegate.
 */
#include "ui/consent/GDPRManagerPopupSwitch.h"

#include "core/sound/SoundManager.h"
#include "engine/draw2d/Sprite.h"
#include "ui/consent/GDPRManagerPopupSwitchDelegate.h"
#include "ui/views/SpriteWithRatio.h"

GDPRManagerPopupSwitch* GDPRManagerPopupSwitch::create() {
    return eng::createAutoreleased<GDPRManagerPopupSwitch>();
}

bool GDPRManagerPopupSwitch::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(true);
    onSprite = eng::Sprite::create("switch_on.png");
    offSprite = eng::Sprite::create("switch_off.png");
    // `setOn` and `setFrame` use both sprites untested, so initialisation fails unless both exist.
    if (!onSprite || !offSprite) return false;
    addChild(onSprite);
    addChild(offSprite);
    setOn(false);
    addClickEventListener([this](eng::Ref* sender) { OnButtonClicked(sender); });
    return true;
}

void GDPRManagerPopupSwitch::setOn(bool on) {
    isOn = on;
    onSprite->setVisible(isOn);
    offSprite->setVisible(!isOn);
}

void GDPRManagerPopupSwitch::OnButtonClicked(eng::Ref*) {
    SoundManager::sharedInstance()->playSettings(!isOn);
    // The flip comes before the delegate call because the page reads `isOn` from the switch when
    // told.
    setOn(!isOn);
    if (switchDelegate) switchDelegate->GDPRManagerPopupSwitchDidUpdateSwitch(this);
}

void GDPRManagerPopupSwitch::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    SpriteWithRatio::fitSpriteInRect(onSprite, getBounds(), true);
    SpriteWithRatio::fitSpriteInRect(offSprite, getBounds(), true);
}
