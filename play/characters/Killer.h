#pragma once

#include "core/base/ForwardRef.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "core/shapes/Polygon.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/base/Types.h"
#include "play/characters/Weapon.h"

#include <cstdint>

// The hero the player controls: a standing picture, an arm turning about the shoulder, and either
// the sword pictures the arm holds (sword levels) or a throwing weapon in the hand. Only pictures:
// the hero has no physics.
class Killer : public eng::Ref {
  public:
    Killer() = default;
    // Stops drawing the body, the arm and the weapon, then lets every picture go.
    ~Killer() override;

    static Killer* create();

    // The weapon shown; the arm at rest; an arm polygon, a body and an arm picture to paint.
    virtual bool init();

    // One frame: the spin's next step, the body, the arm with the weapon or sword it holds.
    void draw();
    void stopDrawing();
    // Body, arm and weapon; the sword hangs under the arm's node and goes with it.
    void setVisible(bool visible);
    bool isVisible() const;
    // The shoulder: the arm's pivot and where throws start.
    void setShootingArmCenter(eng::Vec2 point);
    void cancelArmAnimation();
    // One full turn in 14 frames from the rest angle, the other way round when mirrored.
    void animateArm();
    // Where a throw at `target` starts: the shoulder for every weapon built here, also with the
    // target on the shoulder itself.
    eng::Vec2 shootCenter(eng::Vec2 target) const;
    // How far from the throw point the weapon's far end lies; 0 without a weapon.
    float shootingLineOffset() const;
    // Holds `replacement` until revertWeapon, keeping the weapon to go back to.
    void updateWeaponAndSave(Weapon* replacement);
    void revertWeapon();
    // Shows the sword picture at `index` (nothing with no sword pictures), keeping the one shown.
    void updateSword(int index);
    void revertSword();
    eng::Vec2 shootCenterWithAngle(float angle) const;
    eng::Vec2 handShootCenterWithAngle(float angle) const;
    eng::Vec2 shootFireCenter() const;

    eng::Vec2 shootingArmCenter;
    eng::Vec2 shoulderOffset;  // from the body picture's position
    ForwardRefPtr<Weapon> weapon;
    ForwardRefPtr<Weapon> savedWeapon;
    int32_t armSpinFramesLeft = 0;
    float armSpinStep = 0.0f;  // radians a frame
    float bodyWidth = 0.0f;    // 0.45 × the height
    bool weaponShown = true;
    bool mirrored = false;
    ForwardRefPtr<Shapes::Polygon> armPolygon;  // position: the shoulder; rotation: the arm's angle
    ForwardRefPtr<OpenGLPolygonTexture> bodyTexture;
    ForwardRefPtr<OpenGLPolygonTexture> armTexture;
    ForwardRefPtr<OpenGLPolygonTexture> currentSword;
    ForwardRefPtr<OpenGLPolygonTexture> savedSword;
    // The sword skin's picture, then the golden katana; empty in throwing levels.
    eng::RefVector<OpenGLPolygonTexture> swordTextures;
    float armRestAngle = 0.0f;
};
