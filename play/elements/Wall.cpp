/*
 * Builds a band of four-cornered pieces from a path and paints it. initWithPolygon makes one piece
 * per segment with wallPolygon, stitches neighbours at the bends, keeps them in displayShape for
 * draw, and walks their corners to add the collision lines to the body itself. Stitching and
 * outline both rely on wallPolygon's corner order: 0 and 1 at the segment's start, 2 and 3 at its
 * end, 0 and 3 on the same side.
 */
#include "play/elements/Wall.h"

#include "core/colors/ColorManager.h"
#include "core/geometry/GeometryHelpers.h"
#include "core/physics/Box2DBodyDescriptor.h"
#include "core/shapes/Line.h"
#include "engine/draw2d/VectorNode.h"
#include "play/elements/NodeRotation.h"

#include <cmath>
#include <vector>

namespace {

// π/4 radians is 45 degrees, the angle between a segment's axis and the diagonal to a corner of
// its square end.
constexpr float kQuarterTurn = static_cast<float>(M_PI) / 4.0f;

// Lines from each point to the next, the last back to the first.
void addLoop(Shapes::ComposedShape* shape, const std::vector<eng::Vec2>& loop) {
    for (size_t i = 0; i < loop.size(); ++i) {
        Shapes::Line* line = Shapes::Line::create();
        line->start = loop[i];
        line->end = loop[(i + 1) % loop.size()];
        shape->addShape(line);
    }
}

}  // namespace

Wall* Wall::create() {
    return eng::createAutoreleased<Wall>();
}

Shapes::Polygon* Wall::wallPolygon(eng::Vec2 a, eng::Vec2 b, float halfThickness) {
    // The diagonal of a square with side h is h·√2, so p and q lie that far beyond the ends and
    // turning them by 45 degrees lands on the corners. For a (0, 0), b (10, 0) and h 1 the corners
    // are (-1, -1), (-1, 1), (11, 1), (11, -1).
    const float t = halfThickness * std::sqrt(2.0f) / Utils::distanceBetweenPoints(a, b);
    const eng::Vec2 p = Utils::barycenter(a, b, -t);
    const eng::Vec2 q = Utils::barycenter(b, a, -t);
    Shapes::Polygon* piece = Shapes::Polygon::create();
    piece->addVertex(Utils::rotatePointAroundPointRadians(p, a, kQuarterTurn));
    piece->addVertex(Utils::rotatePointAroundPointRadians(p, a, -kQuarterTurn));
    piece->addVertex(Utils::rotatePointAroundPointRadians(q, b, kQuarterTurn));
    piece->addVertex(Utils::rotatePointAroundPointRadians(q, b, -kQuarterTurn));
    piece->updateCount();
    return piece;
}

void Wall::initWithPolygon(const Shapes::Polygon* path, float thickness,
                           const Utils::ColorManagerColor& colour) {
    if (!path) return;
    bodyDescriptor = Box2DBodyDescriptor::staticBody();
    position = path->position;
    displayShape = Shapes::ComposedShape::create();
    displayShape->color = colour;
    displayShape->position = path->position;

    const std::vector<eng::Vec2>& v = path->vertices;
    const size_t n = v.size();
    // Two vertices enclose nothing, so such a path counts as open even when marked closed.
    const bool closed = path->closed && n >= 3;
    const float h = 0.5f * thickness;

    std::vector<ForwardRefPtr<Shapes::Polygon>> pieces;
    if (n == 2) {
        pieces.push_back(wallPolygon(v[0], v[1], h));
    } else if (n > 2) {
        const size_t count = closed ? n : n - 1;
        for (size_t i = 0; i < count; ++i) pieces.push_back(wallPolygon(v[i], v[(i + 1) % n], h));
        // Each piece starts where the one before it ends, so the band has no gaps at its bends.
        const size_t joins = closed ? pieces.size() : pieces.size() - 1;
        // Corners 3 and 2 of a piece become corners 0 and 1 of the next; in a ring the last piece
        // also feeds the first.
        for (size_t i = 0; i < joins; ++i) {
            Shapes::Polygon* next = pieces[(i + 1) % pieces.size()].get();
            next->replaceVertexAtIndex(0, pieces[i]->vertexAtIndex(3));
            next->replaceVertexAtIndex(1, pieces[i]->vertexAtIndex(2));
        }
    }
    for (auto& piece : pieces) displayShape->addShape(piece.get());
    // Below two vertices there is no band; leaving here also keeps `pieces.size() - 1` from
    // wrapping below.
    if (pieces.empty()) return;

    auto corner = [&](size_t piece, int index) { return pieces[piece]->vertexAtIndex(index); };
    // A ring needs two separate loops, one along each side of the band.
    if (closed) {
        std::vector<eng::Vec2> outer, inner;
        for (size_t i = 0; i < pieces.size(); ++i) {
            outer.push_back(corner(i, 0));
            inner.push_back(corner(i, 1));
        }
        addLoop(this, outer);
        addLoop(this, inner);
    } else {
        // An open band is one loop: out along side 1, across the far end, back along side 3. Two
        // pieces give six lines.
        std::vector<eng::Vec2> loop;
        for (size_t i = 0; i < pieces.size(); ++i) loop.push_back(corner(i, 1));
        loop.push_back(corner(pieces.size() - 1, 2));
        for (size_t i = pieces.size(); i-- > 0;) loop.push_back(corner(i, 3));
        loop.push_back(corner(0, 0));
        addLoop(this, loop);
    }
}

void Wall::draw() {
    if (!context) context = Utils::UCGContext::createWithParent(openGLView);
    if (!context || !displayShape) return;
    context->clear();
    // Old nodes must go first, or each call would stack another set on top.
    context->removeAllChildren();
    const eng::Color4F colour = Utils::ColorManager::colorForColorStruct(displayShape->color);
    for (Shapes::Shape* piece : displayShape->children) {
        eng::VectorNode* node = eng::VectorNode::create(2.0f);
        context->addChild(node);
        node->setPosition(position);
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
        node->setRotation(nodeRotation(rotation));
        if (piece->shapeType == Shapes::ShapeTypePolygon) {
            const auto& vertices = static_cast<const Shapes::Polygon*>(piece)->vertices;
            node->drawSolidPoly(vertices.data(), vertices.size(), colour);
        }
    }
}
