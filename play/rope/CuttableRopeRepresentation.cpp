/*
 * Simulates a hanging rope as a chain of points and draws it as striped rectangles. The long init
 * builds the chain and lets it settle. After that the stages run in a fixed order: update moves
 * the points, updateLines copies their places into the rectangles, and draw copies the rectangles
 * into nodes made on its first call. Without updateLines the drawn segments stay where they were.
 * The cut test reads the points directly, while snapshot needs a draw before it.
 */
#include "play/rope/CuttableRopeRepresentation.h"

#include "core/colors/ColorManager.h"
#include "core/geometry/GeometryHelpers.h"
#include "core/metrics/DeviceInfo.h"
#include "core/shapes/Rectangle.h"
#include "engine/base/Log.h"
#include "play/elements/ColourBytes.h"
#include "play/elements/NodeRotation.h"

#include <cmath>

namespace {

// At 1/60 s a step this is about 3.3 s of motion, run inside init before the rope is first drawn.
constexpr int kSettlingSteps = 200;
constexpr int kContractionPasses = 3;

}  // namespace

// The lines go first: they hold raw pointers into points, and each takes its own picture out of
// ropeNode, which is still held then.
CuttableRopeRepresentation::~CuttableRopeRepresentation() {
    lines.clear();
    points.clear();
    if (endSpriteA) endSpriteA->removeFromParent();
    if (endSpriteB) endSpriteB->removeFromParent();
    endShapeA.reset();
    endShapeB.reset();
    if (ropeNode) ropeNode->removeFromParent();
    ropeNode.reset();
    endSpriteA.reset();
    endSpriteB.reset();
    endPicture.reset();
}

CuttableRopeRepresentation* CuttableRopeRepresentation::create() {
    return eng::createAutoreleased<CuttableRopeRepresentation>();
}

bool CuttableRopeRepresentation::init() {
    return true;
}

bool CuttableRopeRepresentation::init(eng::Vec2 anchorA, eng::Vec2 anchorB, float newGravity, float length,
                                      int32_t segments, float thickness,
                                      const Utils::ColorManagerColor& colourA,
                                      const Utils::ColorManagerColor& colourB, eng::Node* node) {
    timeStep = 1.0f / 60.0f;
    endShapeA = Shapes::Polygon::create();
    endShapeB = Shapes::Polygon::create();
    gravity = newGravity;
    ropeLength = length;
    segmentCount = segments;
    openGLView = node;
    lines.clear();
    points.clear();
    firstPoint = lastPoint = nullptr;
    // A count of -1 would leave points empty, and front() and back() below need an element. Zero
    // passes: one point serves as both ends, and no line divides by segmentCount.
    if (segments < 0) {
        eng::log("CuttableRopeRepresentation: %d segments; the rope has no chain", segments);
        return false;
    }
    // Each point has its own allocation, so the raw pointers kept by lines stay valid while the
    // vector grows.
    for (int32_t i = 0; i <= segments; ++i)
        points.push_back(std::make_unique<CuttableRopeRepresentationPoint>());
    for (int32_t i = 0; i < segments; ++i) {
        auto line = std::make_unique<CuttableRopeRepresentationLine>();
        line->startPoint = points[static_cast<size_t>(i)].get();
        line->endPoint = points[static_cast<size_t>(i) + 1].get();
        lines.push_back(std::move(line));
    }
    firstPoint = points.front().get();
    lastPoint = points.back().get();
    firstPoint->isPinned = true;
    lastPoint->isPinned = true;

    // A square of the rope's thickness: every segment picture starts as one.
    ForwardRefPtr<Shapes::Rectangle> segmentTemplate = Shapes::Rectangle::create();
    segmentTemplate->setSize(eng::Size(thickness, thickness));
    segmentTemplate->calculateOpenGLVertices();
    for (size_t k = 0; k < lines.size(); ++k) {
        CuttableRopeRepresentationLine& line = *lines[k];
        line.createRectangleWithColor(k % 2 == 0 ? colourA : colourB);
        line.realWidth = segmentTemplate->size.width;
        line.realHeight = segmentTemplate->size.height;
        line.calculateExtraRatio();
        // The rest lengths add up to 0.9 of the rope: a length of 300 in 10 segments gives 27
        // each, 270 together.
        line.restLength = ropeLength / static_cast<float>(segmentCount) * 0.9f;
        // A rectangle is not a polygon: it takes the template's size and so its four vertices.
        line.rectangle->setSize(segmentTemplate->size);
        line.rectangle->calculateOpenGLVertices();
    }
    for (int i = 0; i < kSettlingSteps; ++i) update(anchorA, anchorB);
    return true;
}

void CuttableRopeRepresentation::update(eng::Vec2 anchorA, eng::Vec2 anchorB) {
    if (!firstPoint || !lastPoint) return;
    // setXY also resets the previous position, so an anchor that jumped gives its end point no
    // speed. The step and the contractions still shift the ends; pointRepresentationDraw answers
    // with the pinned position instead.
    firstPoint->setXY(anchorA.x, anchorA.y);
    lastPoint->setXY(anchorB.x, anchorB.y);
    endShapeA->position = anchorA;
    endShapeB->position = anchorB;
    for (auto& point : points) point->update(gravity, timeStep);
    firstPoint->pinnedX = anchorA.x;
    firstPoint->pinnedY = anchorA.y;
    lastPoint->pinnedX = anchorB.x;
    lastPoint->pinnedY = anchorB.y;
    // The eighth power leaves the target length almost whole until the rope is nearly taut:
    // anchors at half the length give a factor of about 0.996, at 0.9 of it about 0.57, at the
    // full length 0.
    const float stretch = std::pow(Utils::distanceBetweenPoints(anchorA, anchorB) / ropeLength, 8.0f);
    const float factor = 1.0f - stretch;
    for (int pass = 0; pass < kContractionPasses; ++pass) {
        for (auto& line : lines) line->contract(factor);
    }
}

void CuttableRopeRepresentation::updateLines() {
    for (auto& line : lines) line->updateLine();
}

void CuttableRopeRepresentation::draw() {
    if (!ropeNode) {
        ropeNode = eng::Node::create();
        ropeNode->setContentSize(DeviceInfo::getInstance()->visibleSize);
        ropeNode->setPosition(eng::Vec2(0, 0));
        ropeNode->setAnchorPoint(eng::Vec2(0, 0));
        if (openGLView) openGLView->addChild(ropeNode.get());
    }
    for (auto& line : lines) {
        if (!line->rectangle) continue;
        if (!line->drawNode) {
            line->drawNode = eng::VectorNode::create(2.0f);
            ropeNode->addChild(line->drawNode.get());
            // The corners lie evenly about the node's origin, (-4, -4) to (4, 4) for a thickness
            // of 8. The colour is fixed here too: a later change of rectangle->color does not
            // reach the picture.
            const float w = 0.5f * line->realWidth, h = 0.5f * line->realHeight;
            line->drawNode->drawSolidRect(eng::Vec2(-w, -h), eng::Vec2(w, h),
                                          Utils::ColorManager::colorForColorStruct(line->rectangle->color));
        }
        eng::VectorNode* node = line->drawNode.get();
        node->setRotation(nodeRotation(line->rectangle->rotation));
        node->setPosition(line->rectangle->position);
        node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        node->setScaleX(line->rectangle->scaleX);
        node->setScaleY(line->rectangle->scaleY);
    }
    if (!endSpriteA && endPicture) {
        endSpriteA = eng::Sprite::createWithTexture(endPicture->texture());
        endSpriteB = eng::Sprite::createWithTexture(endPicture->texture());
        endSpriteA->setColor(tintOf(endShapeA->color));
        endSpriteB->setColor(tintOf(endShapeB->color));
        ropeNode->addChild(endSpriteA.get());
        ropeNode->addChild(endSpriteB.get());
    }
    if (!endSpriteA) return;
    endSpriteA->setPosition(endShapeA->position);
    endSpriteB->setPosition(endShapeB->position);
}

eng::Sprite* CuttableRopeRepresentation::snapshot() {
    if (!ropeNode) return nullptr;
    const eng::Size screen = ropeNode->contentSize();
    eng::Sprite* sprite = eng::RenderTarget::snapshot(
        ropeNode.get(), eng::Size(std::trunc(screen.width), std::trunc(screen.height)));
    if (!sprite) return nullptr;
    sprite->setPosition(eng::Vec2(0, 0));
    return sprite;
}

int32_t CuttableRopeRepresentation::indexOfSegmentIntersectingSegment(eng::Vec2 p, eng::Vec2 q) const {
    for (size_t i = 0; i < lines.size(); ++i) {
        // Drawn positions are used, so the outer segments reach exactly to the anchors of the last
        // update. If the path crosses several segments, the lowest index wins.
        const eng::Vec2 a = lines[i]->startPoint->pointRepresentationDraw();
        const eng::Vec2 b = lines[i]->endPoint->pointRepresentationDraw();
        if (Utils::twoSegmentsIntersect(b, a, p, q) || Utils::twoSegmentsIntersect(a, b, p, q))
            return static_cast<int32_t>(i);
    }
    return -1;
}
