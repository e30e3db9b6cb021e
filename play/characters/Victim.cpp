/*
 * Takes a ragdoll character from rigid sleep to a loose body. addPart fills the `parts` list that
 * the other methods walk. setAwake, updateAwake and setKilled can each wake the character, and all
 * of them go through openJoints at the change from asleep to awake. The arm swing places parts
 * directly, so it starts and advances only while `awake` is false; after that draw just passes the
 * call on to the parts.
 */
#include "play/characters/Victim.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/sound/SoundManager.h"
#include "play/characters/KillablePart.h"
#include "play/elements/CuttablePin.h"

#include <cmath>

namespace {

constexpr int32_t kArmSwingFrames = 14;

}  // namespace

Victim::~Victim() {
    killedTexture.reset();
    joints.clear();
    parts.clear();
    armParts.clear();
}

Victim* Victim::create() {
    return eng::createAutoreleased<Victim>();
}

bool Victim::init() {
    bloodBudget = 3000;
    killed = false;
    awake = false;
    mirrored = false;
    hostage = false;
    hiddenUntilKilled = false;
    themeLayerFlag = false;
    return true;
}

// The flags and the bottom limit are copied once, here: a value set on the victim later does not
// reach parts already added. A null part is ignored.
void Victim::addPart(KillablePart* part) {
    if (!part) return;
    parts.push_back(part);
    part->ownerVictim = this;
    part->isCuttable = isCuttable;
    part->isCuttableByGoldenKatana = isCuttableByGoldenKatana;
    part->limitBottom = limitBottom;
}

void Victim::setOpenGLView(eng::Node* node) {
    for (KillablePart* part : parts) {
        if (!part->texture) continue;
        part->texture->parent = node;
        part->texture->zOrder = part->drawOrder;
    }
}

void Victim::openJoints() {
    for (CuttablePin* pin : joints) {
        // The type is checked before the downcast. Without a revolute joint the pin's own fields
        // are still updated.
        auto* revolute = pin->box2dJoint && pin->box2dJoint->GetType() == e_revoluteJoint
                             ? static_cast<b2RevoluteJoint*>(pin->box2dJoint)
                             : nullptr;
        if (pin->swingsFreely) {
            pin->enableLimit = false;
            if (revolute) revolute->EnableLimit(false);
        } else {
            // The limit stays on: the ragdoll was built with every pin fixed.
            pin->lowerAngle = pin->limitLower;
            pin->upperAngle = pin->limitUpper;
            pin->enableLimit = true;
            if (revolute) revolute->SetLimits(pin->limitLower, pin->limitUpper);
        }
    }
}

void Victim::setAwake(bool value) {
    if (!awake && value) openJoints();
    awake = value;
}

void Victim::updateAwake(float minimumSpeed) {
    if (awake) return;
    for (KillablePart* part : parts) {
        if (!part->isBody || !part->body) continue;
        if (part->body->GetLinearVelocity().Length() >= minimumSpeed) {
            // The loop runs on after waking, so with two fast torsos this test keeps the pins from
            // being opened twice.
            if (!awake) openJoints();
            awake = true;
        }
    }
}

void Victim::setKilled(bool value) {
    if (!killed && value) {
        SoundManager::sharedInstance()->playRandomScream();
        for (KillablePart* part : parts) {
            if (!part->isHead || !killedTexture) continue;
            OpenGLPolygonTexture* living = part->texture.get();
            if (living) {
                living->setVisible(false);
                // The dead head takes over the living one's parent and order before replacing it,
                // so it is drawn at the same depth.
                killedTexture->parent = living->parent;
                killedTexture->zOrder = living->zOrder;
            }
            part->texture = killedTexture;
            killedTexture->setVisible(true);
        }
    }
    killed = value;
    if (killed && !awake) {
        openJoints();
        awake = true;
    }
}

void Victim::animateArm() {
    if (awake) return;
    armFramesLeft = kArmSwingFrames;
    // 14 frames × π/7 = 2π, so positions are back at rest after the last frame; changing only one
    // of the two numbers breaks that.
    const float step = static_cast<float>(M_PI) / 7.0f;
    armStep = mirrored ? step : -step;
    for (KillablePart* part : armParts) {
        part->armRestPosition = part->position;
        part->armRotation = 0.0f;
    }
}

void Victim::draw() {
    if (hiddenUntilKilled && !killed) return;
    if (!awake && armFramesLeft > 0) {
        --armFramesLeft;
        for (KillablePart* part : armParts) {
            part->armRotation += armStep;
            // Turned from the stored rest position by the running total, so rounding in the
            // position does not build up from frame to frame.
            part->position =
                Utils::rotatePointAroundPointRadians(part->armRestPosition, armPivot, part->armRotation);
            part->rotation += part->armRotation;
        }
    }
    for (KillablePart* part : parts) part->draw();
}

void Victim::updateStopped(float threshold) {
    // Starts true, so a victim with no torso parts counts as stopped.
    isStopped = true;
    for (KillablePart* part : parts) {
        if (!part->isBody) continue;
        part->updateStopped(threshold);
        if (!part->isStopped) isStopped = false;
    }
}
