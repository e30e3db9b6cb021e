// The blade stroke of sword levels: the touch handlers, the cut along a finished stroke (ropes,
// ray casts, the protection of held bodies, the per-body cuts, triggers), its count, sounds and
// streak.
#include "play/view/GameView.h"

#include "play/powerup/PowerUpView.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/sound/SoundManager.h"
#include "engine/event/Touch.h"
#include "play/characters/KillablePart.h"
#include "play/characters/Victim.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a touch into a stroke and the stroke into cuts. The touch handlers move touchState from 0
// to 1 and keep the stroke's two ends; gun levels pass their touches to the throwing code instead.
// completeSlice() then cuts ropes, casts rays along both blade edges, drops the crossings of
// bodies held by a struck joint, cuts what is left and queues triggered bodies. The ray callback
// shares its findings through intersections and bladeTriggeredBodies, and reads goldenStroke,
// castingForward and castingEdge, which must be set before each cast.
constexpr float kDegrees = 57.29578f;
// A joint anchor on the blade quad's outline.
constexpr float kQuadTolerance = 0.01f;

SwordTheme* currentSword() {
    return ThemeManager::sharedInstance()->swordTheme;
}

// An angle in degrees brought below 360 the way the blade's edges are.
float wrapped(float degrees) {
    // One subtraction is enough, as the callers pass less than 720. For a stroke at 300 degrees
    // the left side is 390, brought to 30, and the right side is 210.
    return degrees > 360.0f ? degrees - 360.0f : degrees;
}

bool anchorUnderBlade(eng::Vec2 anchor, const Shapes::VertexList& quad) {
    return Shapes::Polygon::pointIsInsidePolygon(anchor, quad, eng::Vec2(), 0.0f) ||
           Shapes::Polygon::pointIntersectsWithPolygon(anchor, quad, eng::Vec2(), 0.0f, kQuadTolerance, true);
}

// Whether the body is a part of a hostage.
bool bodyIsHostagePart(const CuttableComposedShape* body) {
    const auto* part = dynamic_cast<const KillablePart*>(body);
    return part && part->ownerVictim && part->ownerVictim->hostage;
}

// A blade hit the body may not cut: sparks (unless the body hides them), and an armed character
// swings its arm.
void bladeHitUncut(GameView& view, CuttableComposedShape* body, eng::Vec2 levelPoint) {
    auto* part = dynamic_cast<KillablePart*>(body);
    // A body that is no character part has no say in hiding sparks. The arm swing below does not
    // depend on this test, so it also happens in a golden stroke.
    if (!view.goldenStroke && !body->reactsToBlade && !(part && !part->showsBladeImpact)) {
        view.swordImpact = true;
        view.addParticleForImpact(body->position + levelPoint);
    }
    if (part && part->ownerVictim) part->ownerVictim->animateArm();
}

// Steps of a cut that changed bodies: the outcome, the removals, and a fresh collision index for
// each new body part, shared with the parts still pinned to it.
void afterBodiesCut(GameView& view, const eng::RefVector<CuttableComposedShape>& newBodies) {
    view.updateAllVictimsAreKilled();
    view.checkIfLevelIsComplete();
    view.cleanPolygonsToRemove();
    for (CuttableComposedShape* made : newBodies) {
        auto* part = dynamic_cast<KillablePart*>(made);
        if (!part) continue;
        // Counted up before use, so two new parts of one cut do not share an index. Bodies that
        // are not character parts are passed over.
        part->collisionIndex = ++view.nextCollisionIndex;
        part->applyCollisionIndexToPinedParts();
    }
}

// The hero's dash along a stroke that long, and its vanish.
void heroAfterStroke(GameView& view, eng::Vec2 a, eng::Vec2 b, float length, bool golden) {
    view.lastStrokeStart = a;
    view.lastStrokeEnd = b;
    if (golden) return;
    // With a heroVanishDistance of 40, a stroke of 130 brings both dash and vanish, one of 60 the
    // vanish alone, and one of 40 neither. A vanish starts only from state 0 or 2, so one already
    // in state 1 is not begun again.
    if (length > 3.0f * view.heroVanishDistance) view.addHeroSliceAnimation(a, b);
    if (length > view.heroVanishDistance && (view.heroVanishState == 0 || view.heroVanishState == 2)) {
        view.heroVanishState = 1;
        view.addDisappearingAnimation(false, true);
    }
}

}  // namespace

bool GameView::onTouchBegan(eng::Touch* touch) {
    if (!touch) return true;
    if (gunMode) return throwTouchBegan(convertToNodeSpace(touch->location()));
    // A refused touch leaves touchState as it was: with the strokes used up it stays 0, and the
    // move and end handlers then ignore the touch. A strokeLimit of 0 means no limit.
    if (touchState != 0 || (strokeLimit != 0 && strokesUsed >= strokeLimit)) return true;
    const eng::Vec2 p = convertToNodeSpace(touch->location());
    tutorialActive = false;
    swordImpact = false;
    impactPoints.clear();
    intersections.clear();
    bladeTriggeredBodies.clear();
    strokeStart = strokeEnd = p;
    if (bladeLine) bladeLine->update(p, p);
    touchState = 1;
    bladeVisible = true;
    return true;
}

bool GameView::onTouchMoved(eng::Touch* touch) {
    if (gunMode && touch) throwTouchMoved(convertToNodeSpace(touch->location()));
    if (gunMode || !touch || touchState != 1) return true;
    strokeEnd = convertToNodeSpace(touch->location());
    if (bladeLine) bladeLine->update(strokeStart, strokeEnd);
    return true;
}

bool GameView::onTouchEnded(eng::Touch* touch) {
    if (gunMode) {
        if (touch) throwTouchEnded(convertToNodeSpace(touch->location()));
        return true;
    }
    // The lifting point is not read: the stroke ends at the last point onTouchMoved() stored.
    // touchState stays 1 here because completeSlice() gives up on any other value.
    if (touchState != 1) return true;
    bladeVisible = false;
    if (activePowerUp == 5) {
        completeSliceGoldenKatana();
    } else {
        completeSlice();
    }
    return true;
}

void GameView::prepareIntersectionDetection() {
    swordImpact = false;
    impactPoints.clear();
    bladeTriggeredBodies.clear();
    intersections.clear();
}

void GameView::updateLine() {
    if (bladeLine) bladeLine->update(strokeStart, strokeEnd);
}

void GameView::completeSlice() {
    if (touchState != 1) {
        touchState = 0;
        return;
    }
    // Read once: a stroke that spends the power-up at its first cut stays golden to its end.
    goldenStroke = activePowerUp == 5;
    const bool golden = goldenStroke;
    const eng::Vec2 a = strokeStart, b = strokeEnd;
    bool counted = false;
    bool cutting = false;
    eng::RefVector<CuttableComposedShape> triggeredHeld;
    // Charges the stroke once, at the first thing it cuts or triggers, however many follow; a
    // stroke that hits nothing is free. applySlice() may clear activePowerUp, so the code after it
    // has to use the golden copy.
    auto count = [&] {
        if (counted) return;
        counted = true;
        applySlice();
    };

    // A stroke that is too short skips all cutting and goes straight to the sounds, the animation
    // and the clean-up.
    if (world && Utils::squaredDistanceBetweenPoints(a, b) >= minStrokeLengthSquared) {
        // The blade: two edges h either side of the stroke, 1 on its left and 0 on its right.
        const float h = bladeHalfWidth;
        // atan2 gives -180 to 180, shifted here to run from 0 up to 360. A stroke straight to the
        // right has theta 0, theta1 90 and theta0 270, which puts edge 1 at h above it and edge 0
        // at h below.
        float theta = std::atan2(b.y - a.y, b.x - a.x) * kDegrees;
        if (theta < 0.0f) theta += 360.0f;
        const float theta1 = wrapped(theta + 90.0f);
        const float theta0 = wrapped(theta1 + 180.0f);
        const eng::Vec2 left(h * std::cos(theta1 / kDegrees), h * std::sin(theta1 / kDegrees));
        const eng::Vec2 right(h * std::cos(theta0 / kDegrees), h * std::sin(theta0 / kDegrees));
        const eng::Vec2 edge1Start = a + left, edge1End = b + left;
        const eng::Vec2 edge0Start = a + right, edge0End = b + right;
        // The corners go round the outline in turn; any other order would make the sides cross and
        // spoil the inside test for joint anchors.
        const Shapes::VertexList quad = {edge1Start, edge0Start, edge0End, edge1End};

        // Ropes crossed by the stroke itself.
        for (CuttableRope* rope : ropes) {
            world->synchronizeJoin(rope);
            if (!rope->representation) continue;
            const int32_t segment = rope->representation->indexOfSegmentIntersectingSegment(a, b);
            if (segment < 0) continue;
            // A golden stroke cuts any rope. Otherwise an uncuttable one stays whole and throws
            // sparks from the middle of the segment that was hit.
            if (rope->isCuttable || golden) {
                rope->isMarkedForCut = true;
                continue;
            }
            const auto& line = rope->representation->lines[static_cast<size_t>(segment)];
            addParticleForImpact(Utils::middleBetweenPoints(line->startPoint->pointRepresentationDraw(),
                                                            line->endPoint->pointRepresentationDraw()));
            swordImpact = true;
        }
        // However often this callback runs, count() charges a single stroke.
        removeMarkedRopes([&] {
            count();
            cutting = true;
        });
        // Done before the casts' results are weighed, because jointIsSliced() compares the pins'
        // anchors with the blade.
        for (CuttablePin* pin : pins) world->synchronizeJoin(pin);

        // A Box2D ray reports where it enters a polygon, not where it leaves, so each edge is cast
        // both ways. The forward cast of an edge must come before its backward one, which looks
        // for the record the forward one made.
        const struct {
            bool forward;
            uint8_t edge;
            eng::Vec2 from, to;
        } casts[] = {{true, 0, edge0Start, edge0End},
                     {false, 0, edge0End, edge0Start},
                     {true, 1, edge1Start, edge1End},
                     {false, 1, edge1End, edge1Start}};
        for (const auto& cast : casts) {
            castingForward = cast.forward;
            castingEdge = cast.edge;
            world->rayCastWithCallback(rayCastCallback.get(), cast.from, cast.to);
        }
        if (!bladeTriggeredBodies.empty()) count();
        // Held until they are queued below: the removals of the cut bodies run in between.
        for (CuttableComposedShape* body : bladeTriggeredBodies) triggeredHeld.pushBack(body);

        if (!intersections.empty()) {
            // Runs before the cuts, since a joint under the blade protects the bodies it holds.
            // Pins protect even against a golden stroke, except ragdoll joints, which do not
            // protect at all; ropes protect only when this stroke could not cut them.
            for (CuttablePin* pin : std::vector<CuttablePin*>(pins.begin(), pins.end())) {
                if (!pin->isRagdollJoint) removePinSlicingIntersections(pin, quad);
            }
            for (CuttableRope* rope : std::vector<CuttableRope*>(ropes.begin(), ropes.end())) {
                if (!rope->isCuttable || golden) removePinSlicingIntersections(rope, quad);
            }
        }

        // Each crossed body once, in the order its crossings were found.
        std::vector<CuttableComposedShape*> crossed;
        for (Intersection* record : intersections) {
            auto* body =
                record->piece ? dynamic_cast<CuttableComposedShape*>(record->piece->parent) : nullptr;
            if (body && std::find(crossed.begin(), crossed.end(), body) == crossed.end())
                crossed.push_back(body);
        }
        eng::RefVector<Box2DJoint> joints;
        eng::RefVector<CuttableComposedShape> newBodies;
        bool bodyCut = false;
        for (CuttableComposedShape* body : crossed) {
            // The crossings are split by blade edge, because cutBody() takes the two sides
            // separately. Either list may be empty when only one edge met the body.
            std::vector<Intersection*> edge0, edge1;
            for (Intersection* record : intersections) {
                if (!record->piece || record->piece->parent != body) continue;
                (record->edgeIndex == 0 ? edge0 : edge1).push_back(record);
            }
            if (cutBody(body, edge0, edge1, joints, newBodies)) bodyCut = true;
        }
        // Joints go into the world only after the last body has been cut, and one that lacks a
        // shape at either end is left out.
        for (Box2DJoint* joint : joints) {
            if (joint->shapeA && joint->shapeB) world->addJoint(joint);
        }
        if (bodyCut) {
            // Charged before the outcome steps: these may report the level complete or show the
            // reset bar, which depend on strokesUsed and lives. A body that was crossed but not
            // cut costs nothing.
            count();
            afterBodiesCut(*this, newBodies);
            cutting = true;
        }
    }

    for (CuttableComposedShape* body : bladeTriggeredBodies) {
        // The mark must be set by the time the queue is emptied, as cleanPolygonsToRemove() breaks
        // or explodes only triggered bodies; without it the body would just vanish.
        body->isTriggered = true;
        queueShapeForRemoval(body);
    }
    if (!bladeTriggeredBodies.empty()) cutting = true;

    SwordTheme* sword = currentSword();
    // Impact and slice can both sound in one stroke, when it hits something hard and cuts
    // something else. The swing is left for a stroke that did neither.
    if (swordImpact && sword) sword->playSwordImpact();
    if (cutting) {
        if (golden) {
            soundManager->playSlice();
        } else if (sword) {
            sword->playSlice();
        }
        soundManager->hapticImpact();
    } else if (!swordImpact) {
        if (golden) {
            soundManager->playSwordSwing();
        } else if (sword) {
            sword->playSwordSwing();
        }
    }

    addSliceAnimation(a, b, golden);
    const float length = Utils::distanceBetweenPoints(a, b);
    // A golden stroke that hit nothing has not spent the power-up, so the mask stays for the next
    // try.
    if (golden && counted) hideFocusMask(sliceDuration(a, b) + 0.2f);
    heroAfterStroke(*this, a, b, length, golden);

    swordImpact = false;
    strokeStart = strokeEnd;
    impactPoints.clear();
    intersections.clear();
    bladeTriggeredBodies.clear();
    goldenStroke = false;
    touchState = 0;
}

float GameView::raycastCallback_ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float) {
    if (!fixture) return 1.0f;
    auto* owner = reinterpret_cast<Shapes::Shape*>(fixture->GetBody()->GetUserData().pointer);
    auto* element = dynamic_cast<CuttableCompatible*>(owner);
    const int16_t group = fixture->GetFilterData().groupIndex;
    // Groups 2 and 3 are seen by every stroke, group 1 only when its element reacts to this kind
    // of stroke. Anything else is passed through without sparks.
    bool seen = group == 2 || group == 3;
    if (group == 1 && element)
        seen = element->reactsToBlade || (element->reactsToGoldenKatana && goldenStroke);
    // Returning 1 tells Box2D to go on with the ray at full length, so the hits behind this one
    // are reported too. A smaller value would clip the ray and lose bodies further along.
    if (!seen) return 1.0f;
    switch (fixture->GetType()) {
        case b2Shape::e_circle:
            // Circles leave no crossing record, so they are not cut; the blade can only set off a
            // bomb.
            if (element && (element->reactsToBlade || goldenStroke) && element->isBomb) {
                if (auto* body = dynamic_cast<CuttableComposedShape*>(owner))
                    bladeTriggeredBodies.push_back(body);
            }
            break;
        case b2Shape::e_polygon: {
            auto* piece = dynamic_cast<CuttablePolygon*>(
                reinterpret_cast<Shapes::Shape*>(fixture->GetUserData().pointer));
            // The world point is turned into the body's own frame, so a crossing is stored
            // relative to the body and not to the level.
            if (piece) reportIntersectionPoint(b2MulT(fixture->GetBody()->GetTransform(), point), piece);
            break;
        }
        default:
            break;
    }
    return 1.0f;
}

void GameView::reportIntersectionPoint(const b2Vec2& localPoint, CuttablePolygon* piece) {
    auto* body = piece ? dynamic_cast<CuttableComposedShape*>(piece->parent) : nullptr;
    if (!body || !world) return;
    // Tested before the cutting permission, so a breakable body or bomb is set off whole even if
    // it is also cuttable. Several casts can meet the same body, so it may be listed more than
    // once.
    if ((body->reactsToBlade || goldenStroke) && (body->isBreakable || body->isBomb)) {
        bladeTriggeredBodies.push_back(body);
        return;
    }
    const bool permitted = body->isCuttable || (body->isCuttableByGoldenKatana && goldenStroke);
    // A golden stroke passes through a hostage it could cut, with neither a cut nor sparks.
    if (permitted && goldenStroke && bodyIsHostagePart(body)) return;
    if (!permitted) {
        bladeHitUncut(*this, body, world->removeRatioFromPoint(localPoint));
        return;
    }
    // Such bodies are ignored silently: no record, no sparks and no charge for the stroke.
    if (body->kinematicAnimation || body->isTooSmallToCut) return;
    const eng::Vec2 p = world->removeRatioFromPoint(localPoint);
    // For a piece from x 10 to 20 and a stroke from 0 to 30, the forward ray records entry 10 and
    // the backward ray adds exit 20 to that same record. A stroke that starts at 15 has no forward
    // hit, so the backward ray makes a record with an exit only.
    if (!castingForward) {
        // The backward ray enters the piece where the forward one leaves it.
        for (Intersection* record : intersections) {
            if (record->piece == piece && record->edgeIndex == castingEdge) {
                record->setExitPoint(p);
                return;
            }
        }
    }
    Intersection* record = Intersection::create();
    if (!record) return;
    record->edgeIndex = castingEdge;
    if (castingForward) {
        record->setEntryPoint(p);
    } else {
        record->setExitPoint(p);
    }
    record->piece = piece;
    intersections.pushBack(record);
}

bool GameView::jointIsSliced(Box2DJoint* joint, const Shapes::VertexList& quad) const {
    if (!joint) return false;
    const Shapes::Shape* border = screenRect.get();
    // An end fixed to the screen's border is not tested; such a joint is struck only through its
    // other end.
    if (joint->shapeA != border && anchorUnderBlade(joint->anchorA, quad)) return true;
    if (joint->shapeB != border && anchorUnderBlade(joint->anchorB, quad)) return true;
    return false;
}

void GameView::removePinSlicingIntersections(Box2DJoint* joint, const Shapes::VertexList& quad) {
    if (!jointIsSliced(joint, quad)) return;
    // Collected first and removed after the loop, since removing a record during the walk would
    // change the list being walked.
    std::vector<Intersection*> held;
    eng::Vec2 sparkPoint;
    for (Intersection* record : intersections) {
        const Shapes::Shape* body = record->piece ? record->piece->parent : nullptr;
        if (!body) continue;
        if (body == joint->shapeA) {
            held.push_back(record);
            sparkPoint = joint->anchorA;
        } else if (body == joint->shapeB) {
            held.push_back(record);
            sparkPoint = joint->anchorB;
        }
    }
    // A struck joint whose bodies were not crossed protects nothing, so it makes no sound and no
    // sparks.
    if (held.empty()) return;
    if (SwordTheme* sword = currentSword()) sword->playSwordImpact();
    addParticleForImpact(sparkPoint);
    // cutBody() works from these records, so without them both bodies of the joint come through
    // the stroke whole.
    for (Intersection* record : held) RemoveMatching(intersections, record);
}

void GameView::removeShapeLinkedToShape(Shapes::Shape* shape) {
    if (!shape || !shape->body) return;
    for (b2JointEdge* edge = shape->body->GetJointList(); edge; edge = edge->next) {
        auto* other = reinterpret_cast<Shapes::Shape*>(edge->other->GetUserData().pointer);
        // The border is skipped; walking through it would link all bodies pinned to the screen
        // with one another.
        if (!other || other == screenRect.get()) continue;
        auto* element = dynamic_cast<CuttableCompatible*>(other);
        if (!element || element->isQueuedForRemoval) continue;
        // Queued before going deeper, so that the queued test above can end the walk when joints
        // form a loop. The shape passed in is not queued by its own call.
        queueShapeForRemoval(other);
        removeShapeLinkedToShape(other);
    }
}

void GameView::applySlice() {
    // Without a limit the icons count upwards, one for each charged stroke, and strokesUsed stays
    // as it is.
    if (strokeLimit == 0) {
        addOneLife();
        return;
    }
    if (activePowerUp != 0) {
        // The power-up is spent instead of a stroke.
        if (powerUpView) powerUpView->apply(activePowerUp);
        activePowerUp = 0;
        return;
    }
    // Grows as the row of icons shrinks; resetLives() uses this number to take the same icons away
    // when it rebuilds the row.
    ++strokesUsed;
    if (liveEnabled()) removeOneLife();
}
