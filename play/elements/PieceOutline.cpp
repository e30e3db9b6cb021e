/*
 * Tests an outline in the order Box2D would meet its limits: the point count, then the scale, then
 * the points left after welding, then their area. The first failure ends the test and fills the
 * reason; success leaves the reason untouched.
 */
#include "play/elements/PieceOutline.h"

#include "deps/box2d/box2d_check.h"

#include <cmath>

namespace {

bool refuse(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}

}  // namespace

bool pieceOutlineIsBuildable(const std::vector<eng::Vec2>& vertices, float ratio, std::string* reason) {
    const size_t n = vertices.size();
    if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) {
        return refuse(reason, std::to_string(n) + " points, not 3 to " + std::to_string(b2_maxPolygonVertices));
    }
    // The negated comparison also turns away a NaN ratio.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) return refuse(reason, "no physics scale");
    // Box2D's welding, in its units and its order.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> kept;
    for (const eng::Vec2& v : vertices) {
        const b2Vec2 p(v.x / ratio, v.y / ratio);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return refuse(reason, "a point that is not a number");
        bool unique = true;
        for (const b2Vec2& q : kept) {
            // Compared only with points already kept, so order matters: of three points in a row
            // 0.6 weld lengths apart, the second is dropped and the third stays, being 1.2 from
            // the first.
            if (b2DistanceSquared(p, q) < weld * weld) {
                unique = false;
                break;
            }
        }
        if (unique) kept.push_back(p);
    }
    if (kept.size() < 3) return refuse(reason, "fewer than three points apart");
    // On one line when no three of the points span a triangle of more than Box2D's area epsilon
    // (its polygon set-up asserts on a smaller area).
    double largest = 0.0;
    // Trying every triple is affordable: 20 points give 1140 of them.
    for (size_t i = 0; i < kept.size(); ++i) {
        for (size_t j = i + 1; j < kept.size(); ++j) {
            for (size_t k = j + 1; k < kept.size(); ++k) {
                const double cross = static_cast<double>(b2Cross(kept[j] - kept[i], kept[k] - kept[i]));
                largest = std::fmax(largest, std::fabs(cross));
            }
        }
    }
    // The cross product is twice the triangle's area: (0, 0), (2, 0), (0, 1) gives 2 for an area
    // of 1.
    if (0.5 * largest <= static_cast<double>(b2_epsilon)) return refuse(reason, "all of its points on one line");
    return true;
}
