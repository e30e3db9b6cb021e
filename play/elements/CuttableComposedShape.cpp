/*
 * Draws a body built from convex pieces, keeps the pieces' ids in step with the overlap matrix,
 * and prepares the bodies a cut produces. The geometry is painted once into flatDrawNode; later
 * frames only move that node, so a change of pieces shows after markShapeAsChanged. Piece ids come
 * from nextPieceID, which also sizes the matrix, so ids, matrix and counter have to change
 * together, as assignUniqueID and reduceOverlapMatrix do.
 */
#include "play/elements/CuttableComposedShape.h"

#include "core/colors/ColorManager.h"
#include "core/geometry/GeometryHelpers.h"
#include "core/physics/Box2DCircle.h"
#include "core/shapes/Polygon.h"
#include "engine/draw2d/VectorNode.h"
#include "play/elements/CuttablePolygon.h"
#include "play/elements/NodeRotation.h"

#include <cmath>
#include <vector>

namespace {

constexpr unsigned kCircleSegments = 32;

// A circle's outline as straight strokes of the node's line width.
void drawCircleOutline(eng::VectorNode* node, eng::Vec2 centre, float radius, const eng::Color4F& colour) {
    const float halfWidth = 0.5f * node->lineWidth();
    eng::Vec2 previous = centre + eng::Vec2(radius, 0.0f);
    // Each step is 2π / 32, or 11.25 degrees; counting up to and including 32 brings the last
    // stroke back to the start.
    for (unsigned i = 1; i <= kCircleSegments; ++i) {
        const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / kCircleSegments;
        const eng::Vec2 next = centre + eng::Vec2(radius * std::cos(a), radius * std::sin(a));
        node->drawSegment(previous, next, halfWidth, colour);
        previous = next;
    }
}

}  // namespace

CuttableComposedShape::~CuttableComposedShape() {
    clearImpacts();
    flatDrawNode.reset();
}

CuttableComposedShape* CuttableComposedShape::create() {
    return eng::createAutoreleased<CuttableComposedShape>();
}

bool CuttableComposedShape::init() {
    if (!Box2DComposedShape::init()) return false;
    overlapMatrix.reset();
    nextPieceID = 0;
    controllingSwitch = nullptr;
    entersWorldOnSwitch = false;
    return true;
}

void CuttableComposedShape::draw() {
    if (!context) context = Utils::UCGContext::createWithParent(openGLView);
    if (!context) return;
    context->clear();
    drawShapes(context.get());
}

void CuttableComposedShape::drawShapes(eng::Node* node) {
    const eng::Color4F colour = Utils::ColorManager::colorForColorStruct(color);
    // A node cached under another parent is dropped, so the drawing is never left behind in the
    // old one.
    if (flatDrawNode && flatDrawNode->parent() != node) {
        flatDrawNode->removeFromParent();
        flatDrawNode.reset();
    }
    bool fresh = false;
    if (!flatDrawNode) {
        flatDrawNode = eng::VectorNode::create(2.0f);
        if (node) node->addChild(flatDrawNode.get());
        fresh = true;
    }
    flatDrawNode->setPosition(position);
    flatDrawNode->setScaleX(scaleX);
    flatDrawNode->setScaleY(scaleY);
    flatDrawNode->setRotation(nodeRotation(rotation));
    // Placement above is applied on each call, but colour and outlines are fixed when the node is
    // made: a new `color` alone does not show until the node is rebuilt.
    if (!fresh) return;
    for (Shapes::Shape* child : children) {
        if (child->shapeType == Shapes::ShapeTypePolygon) {
            const auto* piece = static_cast<const Shapes::Polygon*>(child);
            flatDrawNode->drawSolidPoly(piece->vertices.data(), piece->vertices.size(), colour);
        } else if (auto* circle = dynamic_cast<Box2DCircle*>(child)) {
            drawCircleOutline(flatDrawNode.get(), circle->center, circle->radius, colour);
        }
    }
}

void CuttableComposedShape::drawImpacts() {
    for (OpenGLPolygonTexture* impact : impacts) {
        // The offset is turned about the body's position, so a mark stays on the same spot of the
        // surface as the body rotates.
        const eng::Vec2 p =
            Utils::rotatePointAroundPointRadians(position + impact->offset, position, rotation);
        impact->setPosition(p, -rotation);
        impact->draw();
    }
}

void CuttableComposedShape::clearImpacts() {
    for (OpenGLPolygonTexture* impact : impacts) impact->stopDrawing();
    impacts.clear();
}

void CuttableComposedShape::markShapeAsChanged(const Shapes::Shape*) {
    // Out of the scene as well: a node only let go of would stay drawn beside the new one.
    if (flatDrawNode) flatDrawNode->removeFromParent();
    flatDrawNode.reset();
}

int32_t CuttableComposedShape::nextUniqueID() {
    return nextPieceID++;
}

// Numbering goes on from nextPieceID: three pieces on a new body get 0, 1, 2 and a matrix of size
// 3. The matrix is made last because its size depends on the final count, and any earlier
// relations are dropped with the old one.
void CuttableComposedShape::assignUniqueID() {
    for (Shapes::Shape* child : children) {
        if (auto* piece = dynamic_cast<CuttablePolygon*>(child)) piece->uniqueID = nextUniqueID();
    }
    overlapMatrix = CuttableOverlapMatrix::createWithSize(nextPieceID);
}

// Pieces with ids 4 and 9 become 0 and 1, and a relation between them moves to that pair. Children
// that are not CuttablePolygon get no index but still count towards the matrix size.
void CuttableComposedShape::reduceOverlapMatrix() {
    if (children.size() < 2) return;
    ForwardRefPtr<CuttableOverlapMatrix> reduced =
        CuttableOverlapMatrix::createWithSize(static_cast<int32_t>(children.size()));
    std::vector<CuttablePolygon*> pieces;
    for (Shapes::Shape* child : children) {
        if (auto* piece = dynamic_cast<CuttablePolygon*>(child)) {
            piece->compactIndex = static_cast<int32_t>(pieces.size());
            pieces.push_back(piece);
        }
    }
    if (overlapMatrix) {
        for (CuttablePolygon* a : pieces) {
            for (CuttablePolygon* b : pieces) {
                if (overlapMatrix->polygonShouldIgnorePolygon(a, b))
                    reduced->setPolygon(a->compactIndex, b->compactIndex);
            }
        }
    }
    // Ids change only after the old matrix has been read, because that matrix was made for the old
    // ids.
    for (CuttablePolygon* piece : pieces) piece->uniqueID = piece->compactIndex;
    overlapMatrix = reduced;
    nextPieceID = static_cast<int32_t>(children.size());
}

void CuttableComposedShape::applyLeftRightGravity() {
    if (!body || body->GetType() != b2_dynamicBody) return;
    // sideGravity is an acceleration: a mass of 2 with (3, 0) gives a force of (6, 0), so heavy
    // and light bodies gain speed alike. Box2D normally clears forces after a step, so a lasting
    // pull needs a call for each step.
    const b2Vec2 force(body->GetMass() * sideGravity.x, body->GetMass() * sideGravity.y);
    body->ApplyForce(force, body->GetWorldCenter(), true);
}

CuttableComposedShape* CuttableComposedShape::copyWithoutShapes() {
    CuttableComposedShape* copy = create();
    if (copy) copy->copyWithoutShapesFrom(this);
    return copy;
}

// The id counter carries on, so with nextPieceID at 5 the first new piece numbered on the copy
// gets 5 and does not clash with ids from the source. The overlap matrix, impacts, hit count,
// breakable and bomb flags and level limits are not taken over here; a caller that needs them must
// set them itself.
void CuttableComposedShape::copyWithoutShapesFrom(const CuttableComposedShape* other) {
    if (!other) return;
    Box2DComposedShape::copyWithoutShapesFrom(static_cast<const Box2DComposedShape*>(other));
    nextPieceID = other->nextPieceID;
    isTooSmallToCut = other->isTooSmallToCut;
    isWatchedForRest = other->isWatchedForRest;
    hasInverseGravity = other->hasInverseGravity;
    hasLeftGravity = other->hasLeftGravity;
    hasRightGravity = other->hasRightGravity;
    isBulletExclusive = other->isBulletExclusive;
    isPoisonous = other->isPoisonous;
    sideGravity = other->sideGravity;
    isCuttable = other->isCuttable;
    openGLView = other->openGLView;
}

void CuttableComposedShape::updateStopped(float threshold) {
    if (!body) return;
    const float speed = body->GetLinearVelocity().Length();
    if (speed < threshold) {
        // The count is compared before it is raised: the first slow check sees 0, the 20th sees 19
        // and sets the flag. A speed equal to the threshold counts as moving.
        if (slowUpdateCount++ >= 19) isStopped = true;
    } else {
        isStopped = false;
        slowUpdateCount = 0;
    }
}
