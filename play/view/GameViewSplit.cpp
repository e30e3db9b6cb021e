// Splitting and regrouping the bodies a stroke crosses: the crossings of one body validated, its
// crossed pieces split, the halves and uncut pieces regrouped into new bodies that take over the
// old body's motion, and its pins and ropes moved onto them.
#include "play/view/GameView.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/physics/Box2DBodyDescriptor.h"
#include "play/elements/CuttableOverlapMatrix.h"
#include "play/elements/CuttablePendulum.h"

#include "deps/box2d/box2d_check.h"

#include <box2d/b2_distance.h>

#include <algorithm>

namespace {

// One record's exit matching the next record's entry; a joint anchor on a piece's outline.
constexpr float kChainTolerance = 0.01f;
constexpr float kOutlineTolerance = 0.01f;
// Two pieces touch when their shapes are closer than this (physics units).
constexpr float kTouchDistance = 1e-4f;

// A missing point matches nothing.
bool chainsTo(bool missingA, eng::Vec2 a, bool missingB, eng::Vec2 b) {
    return !missingA && !missingB && Utils::pointAisSameAsPointB(a, b, kChainTolerance);
}

// A null piece, a piece with no parent and a parent of another type give null alike.
// groupPolygonsFrom reads that null as "in no group yet".
CuttableComposedShape* bodyOf(const CuttablePolygon* piece) {
    return piece ? dynamic_cast<CuttableComposedShape*>(piece->parent) : nullptr;
}

// Where the old body's Box2D body stands (physics units), or where the shape says it stands.
b2Transform transformOf(const CuttableComposedShape* body, float ratio) {
    // The live Box2D transform wins, because it is already in physics units. The shape's own
    // position has to be divided by the ratio first: at a ratio of 32, a position of 64 becomes 2.
    if (body->body) return body->body->GetTransform();
    return b2Transform(b2Vec2(body->position.x / ratio, body->position.y / ratio), b2Rot(body->rotation));
}

}  // namespace

// Nothing is erased here. Records of the two edges that lie on the same piece get the same missing
// flags, a point counting as missing on both as soon as one edge lacks it. If edge1 has no entry
// into a piece while edge0 has one, both records end up without an entry, so the later steps treat
// that piece alike on both sides of the blade.
void GameView::removeIntersectionsWithoutOpposite(std::vector<Intersection*>& edge0,
                                                  std::vector<Intersection*>& edge1) {
    for (Intersection* one : edge1) {
        for (Intersection* zero : edge0) {
            if (one->piece != zero->piece) continue;
            const bool entryMissing = one->entryMissing || zero->entryMissing;
            const bool exitMissing = one->exitMissing || zero->exitMissing;
            one->entryMissing = zero->entryMissing = entryMissing;
            one->exitMissing = zero->exitMissing = exitMissing;
        }
    }
}

// All or nothing: one bad record empties the whole list, and cutBody then leaves the body uncut.
// An empty list passes through unchanged.
void GameView::checkIfSubIntersectionsAreValid(std::vector<Intersection*>& list) {
    if (list.empty()) return;
    // A lone record lacking an entry or exit means the edge does not pass right through the one
    // piece it meets, so there is nothing to split.
    if (list.size() == 1 && (list[0]->entryMissing || list[0]->exitMissing)) {
        list.clear();
        return;
    }
    for (Intersection* record : list) {
        // The record is cleared before it is tested, so validity is judged on its cleared state.
        record->clear();
        if (!record->isValid()) {
            list.clear();
            return;
        }
    }
    int withoutEntry = 0, withoutExit = 0;
    for (const Intersection* record : list) {
        if (record->entryMissing) ++withoutEntry;
        if (record->exitMissing) ++withoutExit;
    }
    // An edge can start inside the body once and end inside it once. A second record without an
    // entry, or a second without an exit, cannot belong to one clean pass, so the list is dropped.
    // removeBadIntersections relies on this limit of one of each.
    if (withoutEntry > 1 || withoutExit > 1) list.clear();
}

// Removes the given record and the chain of records that continues from it. In entry mode the
// chain runs forward, the exit of one record meeting the entry of the next; otherwise it runs
// backward, from entry to the previous exit. A gap wider than kChainTolerance ends the chain, so
// pieces beyond the gap are kept and still get cut.
void GameView::removeIntersectionsLinkedTo(Intersection* record, std::vector<Intersection*>& list,
                                           bool entryMode) {
    if (!record) return;
    // The flags live on the records and may be left over from an earlier call, such as the entry
    // pass before the exit pass. Without this reset, old marks would be erased along with the new
    // chain.
    for (Intersection* other : list) other->isLinked = false;
    record->isLinked = true;
    Intersection* current = record;
    // One pass: a record passed over before the chain reached it stays.
    for (Intersection* other : list) {
        if (other->isLinked) continue;
        const bool joins =
            entryMode
                ? chainsTo(other->entryMissing, other->entryPoint, current->exitMissing, current->exitPoint)
                : chainsTo(other->exitMissing, other->exitPoint, current->entryMissing, current->entryPoint);
        if (!joins) continue;
        other->isLinked = true;
        current = other;
    }
    // Erasing waits until the walk is over, because taking records out inside the loop would
    // invalidate its iterators. The starting record is flagged too and goes with its chain.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Intersection* r) { return r->isLinked; }),
               list.end());
}

void GameView::removeBadIntersections(std::vector<Intersection*>& list, bool entryMode) {
    for (Intersection* record : list) {
        if (entryMode ? record->entryMissing : record->exitMissing) {
            removeIntersectionsLinkedTo(record, list, entryMode);
            // The call above has erased from the list being walked, so the loop must not go on.
            // One match is enough, since the earlier check lets through at most one record of each
            // kind.
            return;
        }
    }
}

// Makes one half per record, the right or the left one by the flag. A half that cannot become a
// Box2D shape is reset to null, and mergeRight skips it: if the other side's half is good, the
// sliver simply disappears; if both fail, the piece stays whole.
void GameView::splitSubIntersections(std::vector<Intersection*>& list, CuttableComposedShape*, bool right) {
    const float ratio = world ? world->ratio : 1.0f;
    for (Intersection* record : list) {
        record->splitPolygon(right);
        ForwardRefPtr<CuttablePolygon>& half = right ? record->rightHalf : record->leftHalf;
        if (!half) continue;
        // Short edges go first, so that the test below sees the outline the shape will be built
        // from.
        half->removeEdgesTooSmallForBox2D(ratio);
        if (!half->isValidForBox2D(ratio)) half.reset();
    }
}

bool GameView::customCutOverlap(const b2Shape* shapeA, int32_t childA, const b2Shape* shapeB, int32_t childB,
                                const b2Transform& transformA, const b2Transform& transformB) {
    if (!shapeA || !shapeB) return false;
    b2DistanceInput input;
    input.proxyA.Set(shapeA, childA);
    input.proxyB.Set(shapeB, childB);
    input.transformA = transformA;
    input.transformB = transformB;
    // Without radii the distance is taken between the bare shapes. With them, the thin skin Box2D
    // puts around polygons would count as contact and join pieces that are slightly apart.
    input.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess, so a fresh one must say it holds nothing.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // Overlapping shapes give a distance of 0 and therefore count as touching.
    return output.distance < kTouchDistance;
}

// Returns false with the body still in place when either edge has no usable crossing, before
// bodyWasCut is called. The lists come by value, so erasing leaves the caller's vectors alone, but
// the records behind the pointers are shared and do keep their changed flags and halves.
bool GameView::cutBody(CuttableComposedShape* body, std::vector<Intersection*> edge0,
                       std::vector<Intersection*> edge1, eng::RefVector<Box2DJoint>& joints,
                       eng::RefVector<CuttableComposedShape>& newBodies) {
    if (!body || !world) return false;
    // The flags must be matched first, because the validity checks and the chain removal both
    // decide by them.
    removeIntersectionsWithoutOpposite(edge0, edge1);
    checkIfSubIntersectionsAreValid(edge0);
    checkIfSubIntersectionsAreValid(edge1);
    if (edge0.empty() || edge1.empty()) return false;
    // The pieces an edge passes from where it starts inside the body until it first leaves it, and
    // from where it last enters the body to its end inside it, stay whole.
    for (std::vector<Intersection*>* list : {&edge0, &edge1}) {
        removeBadIntersections(*list, true);
        removeBadIntersections(*list, false);
    }
    if (edge0.empty() || edge1.empty()) return false;
    bodyWasCut(body);
    splitSubIntersections(edge0, body, false);
    splitSubIntersections(edge1, body, true);
    // The order swaps here: edge1 carries the right halves and edge0 the left ones, while
    // mergeRight takes the right side first.
    for (CuttableComposedShape* made : mergeRight(edge1, edge0, body, joints)) newBodies.pushBack(made);
    return true;
}

eng::RefVector<CuttableComposedShape> GameView::mergeRight(const std::vector<Intersection*>& right,
                                                           const std::vector<Intersection*>& left,
                                                           CuttableComposedShape* body,
                                                           eng::RefVector<Box2DJoint>& joints) {
    eng::RefVector<CuttableComposedShape> out;
    if (!body || !world) return out;
    const float ratio = world->ratio;
    // Starts with the body's polygon pieces; takeHalves strikes out those that were split. What is
    // left was not cut and is copied into the new bodies.
    std::vector<CuttablePolygon*> remaining;
    for (Shapes::Shape* child : body->children) {
        if (auto* piece = dynamic_cast<CuttablePolygon*>(child)) remaining.push_back(piece);
    }
    // With a single piece both halves take ID 0, so a matrix of size 1 is enough. Otherwise the
    // matrix needs room for the old IDs plus one for each record: with nextPieceID at 5 and two
    // records per side the size is 9.
    const bool onePiece = body->children.size() == 1;
    ForwardRefPtr<CuttableOverlapMatrix> matrix;
    if (onePiece) {
        matrix = CuttableOverlapMatrix::createWithSize(1);
    } else {
        matrix = CuttableOverlapMatrix::createWithSize(
            body->nextPieceID + static_cast<int32_t>(right.size()) + static_cast<int32_t>(left.size()));
        if (matrix) matrix->copyOverlapFrom(body->overlapMatrix.get());
    }
    if (!matrix) return out;

    std::vector<CuttablePolygon*> rightHalves, leftHalves;
    auto takeHalves = [&](const std::vector<Intersection*>& records, bool isRight) {
        for (Intersection* record : records) {
            CuttablePolygon* half = isRight ? record->rightHalf.get() : record->leftHalf.get();
            if (!half) continue;
            (isRight ? rightHalves : leftHalves).push_back(half);
            // The ID has to be set before the matrix is told of the split, since the half is
            // entered there as the successor of the old piece.
            half->uniqueID = onePiece ? 0 : body->nextUniqueID();
            if (isRight) {
                matrix->splitPolygon(record->piece, nullptr, half);
            } else {
                matrix->splitPolygon(record->piece, half, nullptr);
            }
            half->setShape(Box2DWorld::createShapeWithRatio(ratio, half));
            // The piece is struck out once it has yielded a usable half. When the other side
            // yields one as well, the second pass finds nothing and does no harm.
            remaining.erase(std::remove(remaining.begin(), remaining.end(), record->piece), remaining.end());
        }
    };
    takeHalves(right, true);
    takeHalves(left, false);
    // The two sides of the blade never share a body.
    for (CuttablePolygon* r : rightHalves) {
        for (CuttablePolygon* l : leftHalves) matrix->setPolygon(r->uniqueID, l->uniqueID);
    }

    eng::RefVector<CuttablePolygon> all;
    for (CuttablePolygon* half : rightHalves) all.pushBack(half);
    for (CuttablePolygon* half : leftHalves) all.pushBack(half);
    // The old body is about to be removed with its own pieces, so uncut pieces go on as copies.
    // Each copy needs a shape before grouping, which measures the distances between shapes.
    for (CuttablePolygon* piece : remaining) {
        CuttablePolygon* copy = CuttablePolygon::createCopy(piece);
        if (!copy) continue;
        copy->setShape(Box2DWorld::createShapeWithRatio(ratio, copy));
        all.pushBack(copy);
    }
    const std::vector<CuttablePolygon*> pieces(all.begin(), all.end());
    // The same list is passed twice, so each pair of pieces is compared in both orders.
    groupPolygonsFrom(pieces, pieces, out, body, matrix.get());
    for (CuttablePolygon* piece : pieces) {
        // A parent means the piece was put into a group. One without a parent touched nothing it
        // may join, so it becomes a body of its own.
        if (piece->parent) continue;
        CuttableComposedShape* alone = body->copyWithoutShapes();
        if (!alone) continue;
        alone->overlapMatrix = matrix;
        out.pushBack(alone);
        alone->addShape(piece);
        newPartFromPiece(alone, body, piece);
    }
    // The old body is queued rather than removed at once, because setUpCutBody still reads its
    // velocity and sortInvolvedJoints its transform.
    queueShapeForRemoval(body);
    for (CuttableComposedShape* made : out) setUpCutBody(made, body);
    // Joints come after setUpCutBody, as the anchor test looks at the fixtures of the new pieces.
    sortInvolvedJoints(pinsInvolvingShape(body), out, body, joints);
    sortInvolvedJoints(ropesInvolvingShape(body), out, body, joints);
    return out;
}

// Builds connected groups pair by pair. Two loose pieces that touch start a body, a loose piece
// joins the group of the one it touches, and two groups that turn out to touch are merged. If A
// touches B and B touches C, all three share a body even though A and C lie apart.
void GameView::groupPolygonsFrom(const std::vector<CuttablePolygon*>& a,
                                 const std::vector<CuttablePolygon*>& b,
                                 eng::RefVector<CuttableComposedShape>& out, CuttableComposedShape* body,
                                 CuttableOverlapMatrix* matrix) {
    if (!body) return;
    // The pieces share the old body's frame, so one transform serves both sides of the distance
    // test.
    const b2Transform placed = transformOf(body, world ? world->ratio : 1.0f);
    for (CuttablePolygon* pa : a) {
        for (CuttablePolygon* pb : b) {
            if (pa == pb || (matrix && matrix->polygonShouldIgnorePolygon(pb, pa))) continue;
            if (!customCutOverlap(pa->cutShape.get(), 0, pb->cutShape.get(), 0, placed, placed)) continue;
            CuttableComposedShape* bodyA = bodyOf(pa);
            CuttableComposedShape* bodyB = bodyOf(pb);
            if (!bodyA && bodyB) {
                bodyB->addShape(pa);
            } else if (bodyA && bodyB && bodyA != bodyB) {
                // b's group joins a's; the emptied body goes.
                ForwardRefPtr<CuttableComposedShape> emptied(bodyB);
                // The local reference above keeps the emptied body alive while it leaves the
                // output and its pieces move over.
                RemoveMatching(out, bodyB);
                // A copy of the list, so that handing pieces to the other body cannot disturb the
                // walk.
                const std::vector<Shapes::Shape*> moving = bodyB->children;
                for (Shapes::Shape* piece : moving) bodyA->addShape(piece);
            } else if (bodyA && !bodyB) {
                bodyA->addShape(pb);
            } else if (!bodyA && !bodyB) {
                CuttableComposedShape* group = body->copyWithoutShapes();
                if (!group) continue;
                // Groups from one cut share the matrix for now; setUpCutBody reduces it for each
                // body later.
                group->overlapMatrix = matrix;
                out.pushBack(group);
                group->addShape(pb);
                group->addShape(pa);
            }
        }
    }
}

void GameView::setUpCutBody(CuttableComposedShape* made, CuttableComposedShape* old) {
    made->reduceOverlapMatrix();
    made->calculateArea();
    // A small part still becomes a body and is merely marked. A part exactly at the minimum counts
    // as too small.
    if (made->area <= minCuttableArea) made->isTooSmallToCut = true;
    b2Vec2 velocity(0.0f, 0.0f);
    float spin = 0.0f;
    // Without a Box2D body the old shape has no motion to hand on, and the parts start at rest.
    if (old->body) {
        velocity = old->body->GetLinearVelocity();
        spin = old->body->GetAngularVelocity();
    }
    world->addShape(made);
    // A static body has no velocity to take over.
    if (made->body && made->body->GetType() != b2_staticBody) {
        made->body->SetLinearVelocity(velocity);
        made->body->SetAngularVelocity(spin);
    }
    passBloodOver(made, old);
}

std::vector<Box2DJoint*> GameView::pinsInvolvingShape(const Shapes::Shape* body) const {
    std::vector<Box2DJoint*> found;
    for (CuttablePin* pin : pins) {
        // A pin attached to the body at both ends is listed once.
        if (pin->shapeA == body || pin->shapeB == body) found.push_back(pin);
    }
    return found;
}

std::vector<Box2DJoint*> GameView::ropesInvolvingShape(const Shapes::Shape* body) const {
    std::vector<Box2DJoint*> found;
    for (CuttableRope* rope : ropes) {
        if (rope->shapeA == body || rope->shapeB == body) found.push_back(rope);
    }
    return found;
}

namespace {

// Whether the piece holds one of the joint's anchors: its fixture contains a Box2D anchor, or a
// last refreshed anchor lies on its outline as the piece stands.
bool pieceHoldsAnchor(const CuttablePolygon* piece, const Box2DJoint* joint) {
    if (piece->fixture && joint->box2dJoint) {
        // TestPoint and the joint's anchors both use world coordinates, so they compare directly.
        // Either end is enough, because the caller works out later which end belonged to the old
        // body.
        if (piece->fixture->TestPoint(joint->box2dJoint->GetAnchorA()) ||
            piece->fixture->TestPoint(joint->box2dJoint->GetAnchorB()))
            return true;
    }
    // Catches anchors on the very edge and pieces without a fixture, within kOutlineTolerance of
    // the outline.
    return piece->pointIntersects(joint->anchorA, kOutlineTolerance, true, false) ||
           piece->pointIntersects(joint->anchorB, kOutlineTolerance, true, false);
}

Box2DJoint* replacementOf(Box2DJoint* joint) {
    if (auto* pin = dynamic_cast<CuttablePin*>(joint)) return pin->replacement;
    if (auto* rope = dynamic_cast<CuttableRope*>(joint)) return rope->replacement;
    return nullptr;
}

// Stores the copy only in a field of its own kind; a copy of the other kind would be stored as
// null.
void setReplacement(Box2DJoint* joint, Box2DJoint* copy) {
    if (auto* pin = dynamic_cast<CuttablePin*>(joint)) pin->replacement = dynamic_cast<CuttablePin*>(copy);
    if (auto* rope = dynamic_cast<CuttableRope*>(joint))
        rope->replacement = dynamic_cast<CuttableRope*>(copy);
}

}  // namespace

// Gives each pin or rope of the old body a copy attached to the new body that holds its anchor.
// The originals keep their ends. A rope whose anchor is on no new piece gets a small weight at
// that end, while a pin is dropped. The world must be set, which mergeRight has checked.
void GameView::sortInvolvedJoints(const std::vector<Box2DJoint*>& joints,
                                  const eng::RefVector<CuttableComposedShape>& newBodies,
                                  CuttableComposedShape* old, eng::RefVector<Box2DJoint>& out) {
    // The joint's copy made by this stroke, or a new one appended to `out`.
    auto copyOf = [&](Box2DJoint* joint) -> Box2DJoint* {
        // A rope between two bodies cut by the same stroke comes through here twice. The second
        // pass finds the first copy and moves its other end, instead of making a second rope.
        if (Box2DJoint* replacement = replacementOf(joint)) return replacement;
        Box2DJoint* copy = joint->copy();
        if (!copy) return nullptr;
        // Both ends start on the original shapes; afterwards the end on the old body is replaced,
        // and the other stays.
        copy->shapeA = joint->shapeA;
        copy->shapeB = joint->shapeB;
        setReplacement(joint, copy);
        out.pushBack(copy);
        return copy;
    };
    for (Box2DJoint* joint : joints) {
        CuttableComposedShape* holder = nullptr;
        // The last new body that holds an anchor.
        for (size_t k = newBodies.size(); k-- > 0 && !holder;) {
            CuttableComposedShape* made = newBodies.at(k);
            for (Shapes::Shape* child : made->children) {
                auto* piece = dynamic_cast<CuttablePolygon*>(child);
                if (piece && pieceHoldsAnchor(piece, joint)) {
                    holder = made;
                    break;
                }
            }
        }
        if (holder) {
            Box2DJoint* copy = copyOf(joint);
            if (!copy) continue;
            // The end is picked from the original joint, because the copy's ends may already point
            // at new bodies.
            if (joint->shapeA == old) {
                copy->shapeA = holder;
            } else if (joint->shapeB == old) {
                copy->shapeB = holder;
            }
            continue;
        }
        // A pin that lost its anchor goes with the old body.
        if (!dynamic_cast<CuttableRope*>(joint)) continue;
        Box2DJoint* copy = copyOf(joint);
        if (!copy) continue;
        const bool endA = joint->shapeA == old;
        const eng::Vec2 local = endA ? copy->localAnchorA : copy->localAnchorB;
        // The anchor goes from the old body's local points to physics units, through the body's
        // transform into the world, and back to points for the weight's position.
        const b2Vec2 placed = b2Mul(transformOf(old, world->ratio), world->addRatioToPoint(local));
        CuttablePendulum* weight = addRopePendulumAtCenter(world->removeRatioFromPoint(placed));
        if (!weight) continue;
        if (endA) {
            copy->shapeA = weight;
            // The weight is centred on the old anchor, so the anchor in its own frame is zero and
            // the rope end does not jump.
            copy->setLocalAnchorA(eng::Vec2());
        } else {
            copy->shapeB = weight;
            copy->localAnchorB = eng::Vec2();
        }
    }
}

// Returns null when there is no world or fixture preset, and the caller then leaves that rope end
// as it was.
CuttablePendulum* GameView::addRopePendulumAtCenter(eng::Vec2 point) {
    if (!world || !bodyFixturePreset) return nullptr;
    ForwardRefPtr<Box2DFixtureDescriptor> fixture = bodyFixturePreset->copy();
    // In Box2D a group index of 0 leaves collisions to the category and mask bits. It is set on a
    // copy of the preset.
    fixture->contactFilter->groupIndex = 0;
    CuttablePendulum* weight = CuttablePendulum::create();
    if (!weight) return nullptr;
    weight->position = point;
    weight->radius = 3.0f * finalScale;
    weight->bodyDescriptor = Box2DBodyDescriptor::dynamicBody();
    weight->bodyDescriptor->angularDamping = bodyAngularDamping;
    weight->bodyDescriptor->linearDamping = bodyLinearDamping;
    weight->fixtureDescriptor = fixture;
    world->addShape(weight);
    return weight;
}
