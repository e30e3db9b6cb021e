/*
 * Keeps an armed figure's pictures together: a body, an arm turning about the shoulder, and a
 * weapon or sword that moves with the arm. armPolygon holds the arm's current place and angle; the
 * swing methods change it, and draw and shootFireCenter read it. The other shot points are worked
 * out from shootingArmCenter, which setShootingArmCenter sets together with the polygon's
 * position. Weapon and sword have one saved slot each for a swap and its reversal. init must
 * succeed before drawing or aiming the arm, as its objects are used there without a test.
 */
#include "play/characters/Killer.h"

#include "core/geometry/GeometryHelpers.h"

#include <cmath>

namespace {

constexpr int32_t kArmSpinFrames = 14;
const float kPi = static_cast<float>(M_PI);

}  // namespace

Killer::~Killer() {
    // Tested for null, since a figure whose init did not run or failed may lack them.
    if (bodyTexture) bodyTexture->stopDrawing();
    if (armTexture) armTexture->stopDrawing();
    if (weapon && weapon->texture) weapon->texture->stopDrawing();
    swordTextures.clear();
    savedSword.reset();
    currentSword.reset();
    armTexture.reset();
    bodyTexture.reset();
    armPolygon.reset();
    savedWeapon.reset();
    weapon.reset();
}

Killer* Killer::create() {
    return eng::createAutoreleased<Killer>();
}

bool Killer::init() {
    weaponShown = true;
    armSpinFramesLeft = 0;
    armPolygon = Shapes::Polygon::create();
    bodyTexture = OpenGLPolygonTexture::create();
    armTexture = OpenGLPolygonTexture::create();
    return armPolygon && bodyTexture && armTexture;
}

void Killer::draw() {
    if (armSpinFramesLeft > 0) {
        --armSpinFramesLeft;
        armPolygon->rotation += armSpinStep;
    }
    bodyTexture->draw();
    armTexture->setPosition(armPolygon->position, armPolygon->rotation);
    if (weapon && weapon->texture) {
        weapon->texture->setPosition(armPolygon->position, armPolygon->rotation);
        weapon->texture->draw();
        // Applied at every draw, so weaponShown overrides whatever setVisible last did to the
        // weapon.
        weapon->texture->setVisible(weaponShown);
    }
    armTexture->draw();
    if (currentSword) {
        // In the arm's node: it turns with the arm and lies behind it.
        currentSword->zOrder = -1;
        currentSword->parent = armTexture->container.get();
        currentSword->draw();
    }
}

void Killer::stopDrawing() {
    bodyTexture->stopDrawing();
    armTexture->stopDrawing();
    if (weapon && weapon->texture) weapon->texture->stopDrawing();
}

void Killer::setVisible(bool visible) {
    bodyTexture->setVisible(visible);
    armTexture->setVisible(visible);
    if (weapon && weapon->texture) weapon->texture->setVisible(visible);
}

bool Killer::isVisible() const {
    return bodyTexture->isVisible();
}

void Killer::setShootingArmCenter(eng::Vec2 point) {
    shootingArmCenter = point;
    armPolygon->position = point;
}

void Killer::cancelArmAnimation() {
    armSpinFramesLeft = 0;
    armPolygon->rotation = armRestAngle;
}

void Killer::animateArm() {
    // Starting from the rest angle keeps a swing begun during another from adding up with it.
    armPolygon->rotation = armRestAngle;
    armSpinFramesLeft = kArmSpinFrames;
    // 14 frames of π/7 make 2π, one full turn, so the arm ends pointing as it did at rest.
    armSpinStep = mirrored ? -kPi / 7.0f : kPi / 7.0f;
}

// Goes from the shoulder towards the target by the muzzle distance, then turns that point a
// quarter about the shoulder, to the side given by the muzzle's sign. With a muzzle of 20 and a
// target 100 away the fraction is 0.2. Without a weapon the result is the shoulder.
eng::Vec2 Killer::shootCenter(eng::Vec2 target) const {
    const float muzzle = weapon ? weapon->muzzleDistance : 0.0f;
    const float distance = Utils::distanceBetweenPoints(shootingArmCenter, target);
    // A target on the shoulder has no direction: the throw starts at the shoulder.
    const float fraction = distance > 0.0f ? std::fabs(muzzle) / distance : 0.0f;
    const eng::Vec2 p = Utils::barycenter(shootingArmCenter, target, fraction);
    return Utils::rotatePointAroundPointRadians(p, shootingArmCenter,
                                                muzzle < 0.0f ? -0.5f * kPi : 0.5f * kPi);
}

float Killer::shootingLineOffset() const {
    if (!weapon) return 0.0f;
    const float along =
        weapon->texture && weapon->texture->polygon ? weapon->texture->polygon->position.y : 0.0f;
    // Both parts count as lengths whatever their sign: a hand offset of -5 and a polygon y of 12
    // give 17.
    return std::fabs(weapon->handOffset.x) + std::fabs(along);
}

void Killer::updateWeaponAndSave(Weapon* replacement) {
    ForwardRefPtr<Weapon> kept = weapon;
    // There is one slot, so a second swap before revertWeapon stores the first replacement here.
    if (weapon != savedWeapon) savedWeapon = weapon;
    if (kept && kept->texture) kept->texture->setVisible(false);
    weapon = replacement;
}

void Killer::revertWeapon() {
    if (!savedWeapon) return;
    if (weapon != savedWeapon) weapon = savedWeapon;
    if (weapon->texture) weapon->texture->setVisible(true);
    savedWeapon.reset();
}

void Killer::updateSword(int index) {
    // Saved before the index is checked, so after a rejected index revertSword brings back the
    // sword already in use.
    savedSword = currentSword;
    if (swordTextures.empty()) return;
    if (index < 0 || static_cast<size_t>(index) >= swordTextures.size()) return;
    // Hiding comes before showing, so choosing the sword already held leaves it visible.
    if (currentSword) currentSword->setVisible(false);
    currentSword = swordTextures.at(static_cast<size_t>(index));
    currentSword->setVisible(true);
}

void Killer::revertSword() {
    if (!savedSword) return;
    if (currentSword) currentSword->setVisible(false);
    currentSword = savedSword;
    currentSword->setVisible(true);
    savedSword.reset();
}

eng::Vec2 Killer::shootCenterWithAngle(float angle) const {
    // Keeps its sign here, unlike in shootCenter's fraction: at angle 0 a negative distance puts
    // the point on the other side of the shoulder along y.
    const float muzzle = weapon ? weapon->muzzleDistance : 0.0f;
    return Utils::rotatePointAroundPointRadians(shootingArmCenter + eng::Vec2(0.0f, muzzle),
                                                shootingArmCenter, angle);
}

eng::Vec2 Killer::handShootCenterWithAngle(float angle) const {
    // At angle 0 the point lies along x from the shoulder; without a weapon the offset is 0 and
    // the angle has no effect.
    return Utils::rotatePointAroundPointRadians(shootingArmCenter + eng::Vec2(shootingLineOffset(), 0.0f),
                                                shootingArmCenter, angle);
}

eng::Vec2 Killer::shootFireCenter() const {
    const eng::Vec2 pivot = armPolygon->position;
    if (!weapon) return pivot;
    const eng::Vec2 inHand = weapon->texture && weapon->texture->polygon ? weapon->texture->polygon->position
                                                                         : eng::Vec2(0.0f, 0.0f);
    // The hand offset goes in with its components swapped: (3, 8) shifts the point by (8, 3)
    // before the turn. The arm's current rotation is used, so the point follows a swing in
    // progress.
    return Utils::rotatePointAroundPointRadians(
        pivot + inHand + eng::Vec2(weapon->handOffset.y, weapon->handOffset.x), pivot, armPolygon->rotation);
}
