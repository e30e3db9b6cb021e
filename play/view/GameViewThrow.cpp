// Throwing levels: aiming while the finger is down, the star thrown when it lifts, the star's
// trail chosen by the sword, the golden star's flash, and the stars' own steps of the frame.
#include "play/view/GameView.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/physics/Box2DBodyDescriptor.h"
#include "core/sound/SoundManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/draw2d/VectorNode.h"
#include "play/animations/RopeAnimation.h"
#include "play/powerup/PowerUpView.h"
#include "play/projectiles/RibbonTrail.h"
#include "play/projectiles/Shuriken.h"
#include "play/rope/CuttableRopeRepresentation.h"
#include "play/rope/CuttableRopeRepresentationLine.h"
#include "play/rope/CuttableRopeRepresentationPoint.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t kGoldenStarPowerUp = 6;
constexpr float kStepLength = 1.0f / 60.0f;
constexpr int kRibbonPoints = 20;

}  // namespace

// State 0 is idle and 2 is aiming. With no hero or a dead one the state stays 0, so the later move
// and lift of that finger do nothing; the touch is still claimed.
bool GameView::throwTouchBegan(eng::Vec2 point) {
    if (touchState == 0 && hero && !(heroBody && heroBody->killed)) {
        touchState = 2;
        updateShootLine(point);
    }
    return true;
}

void GameView::throwTouchMoved(eng::Vec2 point) {
    if (touchState == 2) updateShootLine(point);
}

// Decides whether lifting the finger throws and what it costs. The tests run in order: a dead hero
// comes first, then a limit of 0, which means unlimited throws, then a used-up limit, then a
// temporary weapon, which costs no stroke. With a limit of 3 and 3 strokes used, nothing is
// thrown, temporary weapon or not.
void GameView::throwTouchEnded(eng::Vec2 point) {
    if (touchState != 2) return;
    // A level that ended during the aim cancels the throw and leaves the weapon as it is.
    if (levelDone) {
        touchState = 0;
        return;
    }
    updateShootLine(point);
    // Read before the throw and kept, since both the cost and the clean-up below depend on it.
    const bool temporaryWeapon = hero && hero->savedWeapon;
    Shuriken* thrown = nullptr;
    if (heroBody && heroBody->killed) {
        // A dead hero throws nothing.
    } else if (strokeLimit == 0) {
        // An unlimited level gains a life with each throw, and strokesUsed stays untouched.
        addOneLife();
        thrown = shootAtCenter(point);
    } else if (strokesUsed >= strokeLimit) {
        // Nothing left to throw.
    } else if (temporaryWeapon) {
        thrown = shootAtCenter(point);
    } else {
        ++strokesUsed;
        removeOneLife();
        thrown = shootAtCenter(point);
    }
    if (temporaryWeapon && hero) {
        // The golden star is spent only by a star thrown; the hero's own weapon comes back anyway.
        if (thrown && powerUpView && hero->weapon) powerUpView->apply(hero->weapon->powerUpType);
        // Reverting has to come after the power-up is applied, which reads its type from the
        // temporary weapon.
        hero->revertWeapon();
    }
    touchState = 0;
}

void GameView::updateShootLine(eng::Vec2 touch) {
    if (!hero) return;
    const eng::Vec2 origin = hero->shootCenter(touch);
    const float d = Utils::distanceBetweenPoints(origin, touch);
    // A finger on the throw point has no direction: the last aim stays.
    if (!(d > 0.0f) || !std::isfinite(d)) return;
    // A running arm animation would otherwise compete with the rotation set below.
    hero->cancelArmAnimation();
    const float a = Utils::angleRadianBetweenPoints(origin, touch);
    const float offset = hero->shootingLineOffset();
    const eng::Vec2 toTouch = touch - origin;
    if (shootLinePolygon) {
        shootLinePolygon->rotation = -a;
        // Dividing by d turns the vector to the finger into a direction, so the line keeps its
        // length however far the finger is. With a length of 100 and an offset of 10, its position
        // is 60 from the throw point.
        shootLinePolygon->position = origin + toTouch * ((shootLineLength * 0.5f + offset) / d);
    }
    // Aiming straight up gives the arm a rotation of 0, and aiming right gives a quarter turn.
    if (hero->armPolygon) hero->armPolygon->rotation = static_cast<float>(M_PI / 2) - a;
    if (shootIndicatorTexture && shootIndicatorTexture->polygon) {
        const float w = shootIndicatorTexture->size.width;
        // The indicator sits one width short of the finger, but no nearer than the offset. With a
        // width of 20 and an offset of 10, a finger 100 away puts it at 80; a finger 25 away would
        // give 5, so the offset of 10 is used.
        shootIndicatorTexture->polygon->position = origin + toTouch * std::max(1.0f - w / d, offset / d);
    }
}

// Moves from the shoulder towards the target by the hero's offset, or by nothing without a hero. A
// target on the shoulder gives no direction, and returning early avoids dividing by zero.
eng::Vec2 GameView::realShootCenterWithShoulderCenter(eng::Vec2 shoulder, eng::Vec2 target) const {
    const float d = Utils::distanceBetweenPoints(shoulder, target);
    const float offset = hero ? hero->shootingLineOffset() : 0.0f;
    if (!(d > 0.0f)) return shoulder;
    return shoulder + (target - shoulder) * (offset / d);
}

// Returns the star, or null when there is no hero or world or the star could not be made. The
// caller uses that result to decide whether the golden star is spent.
Shuriken* GameView::shootAtCenter(eng::Vec2 target) {
    if (!hero || !world) return nullptr;
    ++shotCount;
    const eng::Vec2 origin = hero->shootCenter(target);
    hasThrown = true;
    if (SwordTheme* sword = ThemeManager::sharedInstance()->swordTheme) sword->playShurikenThrow();
    SoundManager::sharedInstance()->hapticImpact();
    const bool golden = hero->weapon && hero->weapon->powerUpType == kGoldenStarPowerUp;
    // A golden star is made without the sword's trail, because it gets its own fire below.
    Shuriken* star = createBulletAtCenter(origin, !golden);
    if (!star) return nullptr;
    if (golden) {
        star->isGolden = true;
        playFlash(0.2f, eng::Color4F(1.0f, 192.0f / 255.0f, 0.0f, 1.0f));
        hideFocusMask(0.7f);
        star->trailFireSize = 8.0f * finalScale;
        auto fire = std::make_unique<FireAnimation>();
        if (const auto& gold = ThemeManager::sharedInstance()->goldGradient) fire->gradient.doCopyFrom(*gold);
        // The manager takes ownership of the fire, and the star keeps what the manager returns.
        star->trailFire = shotFireManager.addFireAnimation(std::move(fire));
    }
    // atan2 of a zero vector is 0: a target on the throw point throws to the right.
    const float a = Utils::angleRadianBetweenPoints(origin, target);
    if (star->body) {
        star->body->SetAwake(true);
        // Cosine and sine make a direction of length 1, so the push has the same strength wherever
        // the finger is; its distance does not matter.
        star->body->ApplyLinearImpulse(throwImpulse * b2Vec2(std::cos(a), std::sin(a)),
                                       star->body->GetPosition(), true);
    }
    hero->animateArm();
    return star;
}

Shuriken* GameView::createBulletAtCenter(eng::Vec2 centre, bool effects) {
    if (!world) return nullptr;
    ForwardRefPtr<Shuriken> star = Shuriken::create();
    if (!star) return nullptr;
    const float fs = finalScale;
    star->openGLView = interfaceLayer;
    star->radius = 2.0f * fs;
    star->fixtureDescriptor = projectileFixturePreset->copy();
    star->bodyDescriptor = Box2DBodyDescriptor::dynamicBody();
    star->bodyDescriptor->angularDamping = bodyAngularDamping;
    star->bodyDescriptor->linearDamping = bodyLinearDamping;
    // Without gravity the star flies along the aimed line instead of curving down.
    star->bodyDescriptor->gravityScale = 0.0f;
    // Bullet bodies get continuous collision against moving bodies too, so a fast star does not
    // pass through one between two steps.
    star->bodyDescriptor->bullet = true;
    star->position = centre;
    // The first rope check then covers just the path flown since the throw.
    star->ropeCheckPoint = centre;
    star->previousPosition = centre;
    if (hero && hero->weapon && hero->weapon->texture) {
        // Each star gets its own copy, so moving it to the origin does not shift the hero's weapon
        // texture.
        star->starTexture = hero->weapon->texture->copy();
        if (star->starTexture) {
            if (star->starTexture->polygon) star->starTexture->polygon->position = eng::Vec2();
            star->starTexture->parent = interfaceLayer;
        }
    }
    // The trail is added after the world has accepted the star, so a refused one leaves no fire
    // behind.
    if (!world->addShape(star.get())) return nullptr;
    if (effects) giveStarItsTrail(star.get());
    return star.get();
}

// The sword's index picks fire, particles or a ribbon. Without a sword the index is 0, which leads
// to the ribbon, so the two branches that read the sword are reached with one present.
void GameView::giveStarItsTrail(Shuriken* star) {
    const float fs = finalScale;
    SwordTheme* sword = ThemeManager::sharedInstance()->swordTheme;
    const int kind = sword ? sword->index : 0;
    if (kind == 1 || kind == 2 || kind == 3 || kind == 6 || kind == 9) {
        star->trailFireSize = 8.0f * fs;
        auto fire = std::make_unique<FireAnimation>();
        fire->firstColor = sword->firstFireColor;
        fire->secondColor = sword->secondFireColor;
        if (sword->gradient) fire->gradient.doCopyFrom(*sword->gradient);
        star->trailFire = sliceFireManager.addFireAnimation(std::move(fire));
    } else if (kind == 4 || kind == 5 || kind == 7 || kind == 8 || kind == 10) {
        // Indexes 7, 8 and 10 draw from the blood particles and follow the star's motion; 4 and 5
        // use the plain particles.
        const bool blood = kind >= 7;
        star->trailParticleManager = blood ? &bloodParticleManager : &particleManager;
        star->trailParticleScale = fs;
        const eng::Color4F& c = sword->slashColor;
        star->trailColor = Utils::ColorManagerColor{c.r, c.g, c.b, c.a};
        // The star borrows this gradient from the sword, unlike the fire above, which gets its own
        // copy.
        star->trailGradient = sword->gradient.get();
        star->trailFollowsMotion = blood;
    } else {
        RibbonTrail* ribbon = RibbonTrail::createType(kRibbonPoints);
        if (!ribbon) return;
        ribbon->halfWidth = 2.0f * fs;
        ribbon->textureSprite = bulletTrailSprite.get();
        star->trail = ribbon;
    }
}

void GameView::playFlash(float duration, const eng::Color4F& colour) {
    if (!flashLayer) return;
    BackgroundColorView* flash = flashLayer.get();
    // An earlier flash still running would end by hiding the layer in the middle of the new one.
    flash->stopAllActions();
    flash->fillColor = colour;
    flash->update();
    flash->setVisible(true);
    flash->setOpacity(0);
    // Half the duration fades in and half fades out: a flash of 0.2 rises for 0.1 and falls for
    // 0.1 before the layer is hidden.
    flash->runAction(eng::Sequence::create({eng::FadeTo::create(0.5f * duration, 255),
                                            eng::FadeTo::create(0.5f * duration, 0),
                                            eng::CallFunc::create([flash] { flash->setVisible(false); })}));
}

void GameView::bulletsTTL() {
    for (Shapes::Shape* shape : projectiles) {
        auto* star = dynamic_cast<CuttableCompatible*>(shape);
        if (!star) continue;
        // Each call takes one off the count, so a star with 1 left is queued in this very call.
        // Queuing leaves the list intact while it is being walked.
        if (--star->remainingHits <= 0) queueShapeForRemoval(shape);
    }
}

// Tests the whole stretch flown since the last check, not just the current position, so a fast
// star cannot skip over a rope. Ropes are marked first and removed after the inner loop, because
// removal changes the list being walked.
void GameView::checkBulletRopesContact() {
    for (Shapes::Shape* shape : projectiles) {
        auto* star = dynamic_cast<Shuriken*>(shape);
        if (!star || star->isQueuedForRemoval) continue;
        for (CuttableRope* rope : ropes) {
            if (rope->isMarkedForCut || !rope->representation) continue;
            const int i =
                rope->representation->indexOfSegmentIntersectingSegment(star->ropeCheckPoint, star->position);
            if (i < 0) continue;
            // A golden star cuts ropes that others glance off.
            if (rope->isCuttable || star->isGolden) {
                rope->isMarkedForCut = true;
            } else {
                // The star glances off an uncuttable rope.
                const auto& line = rope->representation->lines[static_cast<size_t>(i)];
                addParticleForImpact(Utils::middleBetweenPoints(line->startPoint->pointRepresentationDraw(),
                                                                line->endPoint->pointRepresentationDraw()));
                SoundManager::sharedInstance()->playSwordImpact();
            }
        }
        // The next check starts where this one ended, leaving no gap in the path.
        star->ropeCheckPoint = star->position;
        removeMarkedRopes([] { SoundManager::sharedInstance()->playShurikenSlice(); });
    }
}

// Takes marked ropes off one at a time and searches again from the start after each, since a
// removal can change the list through the joint callback. The given function runs once per rope,
// before it is removed.
void GameView::removeMarkedRopes(const std::function<void()>& eachCut) {
    for (;;) {
        CuttableRope* marked = nullptr;
        for (CuttableRope* rope : ropes) {
            if (rope->isMarkedForCut) {
                marked = rope;
                break;
            }
        }
        if (!marked) return;
        // Holds the rope while the world and the list let go of it.
        ForwardRefPtr<CuttableRope> rope(marked);
        rope->isMarkedForCut = false;
        if (eachCut) eachCut();
        if (RopeAnimation* falling = RopeAnimation::create()) {
            falling->initWithDuration(0.2f, kStepLength);
            // The falling animation takes over the rope's drawing before the joint is removed.
            falling->setRope(rope->representation.get());
            falling->fallStep = -finalScale;
            animations.pushBack(falling);
        }
        if (world) world->removeJoint(rope.get());
        // The joint callback takes it off the list; a rope the world did not hold goes too.
        RemoveMatching(ropes, rope.get());
    }
}

void GameView::drawAimingLine() {
    if (touchState == 2) {
        // Some weapons hide the line, but the indicator at the finger is still drawn.
        if (!(hero && hero->weapon && hero->weapon->hidesAimLine))
            drawPolygonWithBuffer(lineDrawNode, shootLinePolygon.get());
        if (shootIndicatorTexture) {
            shootIndicatorTexture->draw();
            shootIndicatorTexture->setVisible(true);
        }
    } else if (shootIndicatorTexture) {
        shootIndicatorTexture->setVisible(false);
    }
}
