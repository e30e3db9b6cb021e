/*
 * Builds lists of moves from a run as it stands, without stepping it; playing them is left to the
 * caller. Bodies, ropes, switches and enemies are gathered by one pass over the run's view and
 * victims, in level points, and the public functions do plain geometry on that snapshot, so a list
 * is stale once the run moves on. Strokes come from a centre, an angle and a length; throws come
 * from a touch point. Bounced throws use mirror images: a reflected path is as long as the
 * straight one to the image, so aiming at the image gives the direction.
 */
#include "assets/levels/solver/Candidates.h"

#include "desktop/runner/LevelPoints.h"
#include "desktop/runner/LevelRun.h"
#include "play/characters/KillablePart.h"
#include "play/characters/Killer.h"
#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttableRope.h"
#include "play/elements/Switch.h"
#include "play/level/CutElement.h"
#include "play/view/GameView.h"

#include <cmath>

namespace solver {

namespace {

// `offset` shifts the stroke sideways, to the left of its direction. Centre (10, 20), angle 0,
// half length 40 and offset 5 give a = (-30, 25) and b = (50, 25).
Move stroke(eng::Vec2 centre, float angle, float halfLength, float offset) {
    const eng::Vec2 along(std::cos(angle), std::sin(angle));
    const eng::Vec2 across(-along.y, along.x);
    Move m;
    m.a = centre + across * offset - along * halfLength;
    m.b = centre + across * offset + along * halfLength;
    return m;
}

Move throwAt(eng::Vec2 target) {
    Move m;
    m.isThrow = true;
    m.a = target;
    return m;
}

// Points of the level's bodies that matter, in level points.
struct Targets {
    std::vector<std::pair<eng::Vec2, eng::Vec2>> ropes;  // cuttable ropes' ends
    std::vector<std::pair<eng::Vec2, float>> bodies;     // cuttable bodies: centre, half size
    std::vector<eng::Vec2> reacting;                     // bombs and bodies the blade sets off
    std::vector<eng::Vec2> switches;
    // Living enemies, armed ones included; whoever builds strokes decides whether to leave those
    // out.
    std::vector<runner::VictimState> enemies;
};

// The lists may overlap: a cuttable bomb lands in both `reacting` and `bodies`, and so gets the
// moves of both.
Targets targetsOf(const runner::LevelRun& run) {
    Targets t;
    const GameView& view = run.view();
    for (const CuttableRope* rope : view.ropes) {
        if (rope->isCuttable) t.ropes.emplace_back(run.toLevel(rope->anchorA), run.toLevel(rope->anchorB));
    }
    if (view.world) {
        for (Shapes::Shape* shape : view.world->shapes) {
            // Character parts are left out here, since enemies are taken from the victims further
            // down.
            if (dynamic_cast<KillablePart*>(shape)) continue;
            auto* body = dynamic_cast<CuttableComposedShape*>(shape);
            if (!body || body->isFixed) continue;
            const eng::Vec2 centre = run.toLevel(body->position);
            // Half the side of a square of the body's area, scaled to level points: an area of
            // 3600 gives 30 / finalScale. Areas below 1 count as 1.
            const float half = 0.5f * std::sqrt(std::max(body->area, 1.0f)) / GameView::finalScale;
            if (body->isBomb || body->reactsToBlade || body->isBreakable) t.reacting.push_back(centre);
            if (body->isCuttable) t.bodies.emplace_back(centre, half);
        }
    }
    for (const Switch* s : view.switches) {
        if (!s->isFlipped) t.switches.push_back(run.toLevel(s->position));
    }
    for (const runner::VictimState& v : run.victims()) {
        if (v.kind == "enemy" && !v.killed) t.enemies.push_back(v);
    }
    return t;
}

// The fixed bodies' outline edges, in level points (their elements' polygons where they stand).
std::vector<std::pair<eng::Vec2, eng::Vec2>> fixedEdges(const GameView& view) {
    std::vector<std::pair<eng::Vec2, eng::Vec2>> edges;
    for (const CutElement* e : view.elements) {
        if (!e->fixed || e->type != 0 || e->swordHero || e->throwingHero || e->enemy || e->hostage) continue;
        for (const VertexArray* polygon : e->polygons) {
            const std::vector<eng::Vec2>& v = polygon->vertices;
            if (v.size() < 3) continue;
            // The modulo joins the last vertex to the first, so n vertices give n edges. Vertices
            // are only shifted by the centre, not turned.
            for (size_t i = 0; i < v.size(); ++i)
                edges.emplace_back(e->center + v[i], e->center + v[(i + 1) % v.size()]);
        }
    }
    return edges;
}

// The image of p in the endless line through a and b. For p = (3, 4) and the line from (0, 0) to
// (10, 0), t is 0.3, the foot is (3, 0) and the image (3, -4). An edge without length gives p
// back.
eng::Vec2 mirror(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    if (len2 <= 0.0f) return p;
    const float t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2;
    const eng::Vec2 foot = a + d * t;
    return foot * 2.0f - p;
}

// Positive left of the way from a to b, negative right of it, zero on the line. Callers multiply
// two results: a product above zero means both points lie on the same side.
float side(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

float cross(eng::Vec2 p, eng::Vec2 q) { return p.x * q.y - p.y * q.x; }

// Where the way from `from` to `to` crosses the edge a–b, strictly between its ends and within
// the edge; false when it misses.
bool crossing(eng::Vec2 from, eng::Vec2 to, eng::Vec2 a, eng::Vec2 b, eng::Vec2& at) {
    // Solves from + r·t = a + s·u. From (0, 0) to (10, 0) against the edge (5, -5)–(5, 5), t and u
    // are both 0.5 and the crossing is (5, 0).
    const eng::Vec2 r = to - from, s = b - a, q = a - from;
    const float denom = cross(r, s);
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = cross(q, s) / denom;  // along the way
    const float u = cross(q, r) / denom;  // along the edge
    // The small lower limit on t matters for a second leg, which starts on an edge: its own
    // starting point must not count as a hit where two edges share a corner.
    if (t <= 1e-4f || t >= 1.0f || u < 0.0f || u > 1.0f) return false;
    at = from + r * t;
    return true;
}

// The throw towards `image` from the shoulder, as a point on the way (the touch sets the
// direction); false when the image is on the shoulder.
bool throwTowards(eng::Vec2 shoulder, eng::Vec2 image, Move& m) {
    const eng::Vec2 d = image - shoulder;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1.0f) return false;
    // The touch point lies 120 points from the shoulder whatever the distance: an image 300 away
    // scales d by 0.4, one 60 away by 2.
    m = throwAt(shoulder + d * (120.0f / len));
    return true;
}

}  // namespace

// The search tries the moves in the order of this list, so moving a group changes which solution
// is found first and what the frame budget is spent on.
Moves candidateMoves(const runner::LevelRun& run) {
    Moves out;
    const Targets t = targetsOf(run);
    const GameView& view = run.view();
    constexpr float kPi = 3.14159265f;
    if (!run.throwingLevel()) {
        for (const auto& [a, b] : t.ropes) {
            const eng::Vec2 d = b - a;
            // A quarter turn from the rope's direction, so the stroke crosses it squarely: a level
            // rope gets upright cuts.
            const float angle = std::atan2(d.y, d.x) + kPi / 2;
            for (float at : {0.3f, 0.5f, 0.7f}) out.push_back(stroke(a + d * at, angle, 40.0f, 0.0f));
        }
        for (const auto& [centre, half] : t.bodies) {
            // Four angles, 45 degrees apart, cover the half turn that tells lines apart. With half
            // = 30 a stroke reaches 80 each way, past a square's corners, and the upright and
            // level ones are repeated 9 to either side: eight strokes a body.
            for (int k = 0; k < 4; ++k) {
                const float angle = k * kPi / 4;
                out.push_back(stroke(centre, angle, 2 * half + 20.0f, 0.0f));
                if (k % 2 == 0) {
                    out.push_back(stroke(centre, angle, 2 * half + 20.0f, 0.3f * half));
                    out.push_back(stroke(centre, angle, 2 * half + 20.0f, -0.3f * half));
                }
            }
        }
        for (const runner::VictimState& v : t.enemies) {
            // Only strokes skip armed enemies; the throws below still aim at them.
            if (v.armed) continue;
            out.push_back(stroke(v.head, 0.0f, 30.0f, 0.0f));
            out.push_back(stroke(v.torso, 0.0f, 30.0f, 0.0f));
            out.push_back(stroke(v.torso, kPi / 4, 35.0f, 0.0f));
        }
        for (const eng::Vec2& c : t.reacting) {
            out.push_back(stroke(c, 0.0f, 40.0f, 0.0f));
            out.push_back(stroke(c, kPi / 2, 40.0f, 0.0f));
        }
        return out;
    }
    // Bodies that are merely cuttable are no targets for a throw.
    std::vector<eng::Vec2> targets = t.reacting;
    targets.insert(targets.end(), t.switches.begin(), t.switches.end());
    for (const auto& [a, b] : t.ropes) targets.push_back((a + b) * 0.5f);
    for (const runner::VictimState& v : t.enemies) {
        targets.push_back(v.torso);
        targets.push_back(v.head);
    }
    eng::Vec2 shoulder;
    // The shoulder is taken once, for an aim at the level's origin, and serves every target below.
    if (view.hero) shoulder = run.toLevel(view.hero->shootCenter(runner::levelToView(view, eng::Vec2())));
    for (const eng::Vec2& target : targets) out.push_back(throwAt(target));
    const std::vector<std::pair<eng::Vec2, eng::Vec2>> edges = fixedEdges(view);
    for (const auto& [a, b] : edges) {
        for (const eng::Vec2& target : targets) {
            // A bounce needs the shoulder and the target on the same side of the edge.
            if (side(shoulder, a, b) * side(target, a, b) <= 0.0f) continue;
            Move m;
            // With a floor at y = 0, shoulder (0, 100) and target (200, 100), the image is (200,
            // -100) and the path meets the floor at x = 100. Whether it meets the edge within its
            // ends is not tested here, unlike for two bounces.
            if (throwTowards(shoulder, mirror(target, a, b), m)) out.push_back(m);
        }
    }
    // Two bounces, off a first edge and then a second: aimed at the target's image in the second
    // edge, mirrored again in the first. Only ways that meet both edges within their ends count:
    // with every pair of edges, the others would be many and mostly in the air.
    for (size_t first = 0; first < edges.size(); ++first) {
        const auto& [a1, b1] = edges[first];
        for (size_t second = 0; second < edges.size(); ++second) {
            if (second == first) continue;
            const auto& [a2, b2] = edges[second];
            for (const eng::Vec2& target : targets) {
                const eng::Vec2 image = mirror(target, a2, b2);
                // The first bounce must send the star towards `image`, so that has to be on the
                // shoulder's side of the first edge.
                if (side(shoulder, a1, b1) * side(image, a1, b1) <= 0.0f) continue;
                eng::Vec2 hit1, hit2;
                if (!crossing(shoulder, mirror(image, a1, b1), a1, b1, hit1)) continue;
                if (side(hit1, a2, b2) * side(target, a2, b2) <= 0.0f) continue;
                // `hit2` itself is not used; only whether the second leg meets the edge counts.
                // Other bodies in the way are not looked at: playing the move shows that.
                if (!crossing(hit1, image, a2, b2, hit2)) continue;
                Move m;
                if (throwTowards(shoulder, mirror(image, a1, b1), m)) out.push_back(m);
            }
        }
    }
    return out;
}

namespace {

Move plainRopeMove(bool throwing, eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 middle = (a + b) * 0.5f;
    if (throwing) return throwAt(middle);
    const eng::Vec2 d = b - a;
    return stroke(middle, std::atan2(d.y, d.x) + 3.14159265f / 2, 40.0f, 0.0f);
}

// Armed enemies get a slash here too, unlike in `candidateMoves`.
Move plainEnemyMove(bool throwing, const runner::VictimState& v) {
    return throwing ? throwAt(v.torso) : stroke(v.torso, 0.0f, 40.0f, 0.0f);
}

}  // namespace

Moves plainMoves(const runner::LevelRun& run) {
    const Targets t = targetsOf(run);
    const bool throwing = run.throwingLevel();
    Moves out;
    for (const runner::VictimState& v : t.enemies) out.push_back(plainEnemyMove(throwing, v));
    for (const auto& [a, b] : t.ropes) out.push_back(plainRopeMove(throwing, a, b));
    return out;
}

// Meant to be called afresh after each move, since the first entry of new targets is the next one
// to take. With `ropes` set but no cuttable rope left it goes on to the enemies. `move` is
// untouched on false.
bool nextCutAllMove(const runner::LevelRun& run, bool ropes, Move& move) {
    const Targets t = targetsOf(run);
    const bool throwing = run.throwingLevel();
    if (ropes && !t.ropes.empty()) {
        move = plainRopeMove(throwing, t.ropes.front().first, t.ropes.front().second);
        return true;
    }
    if (t.enemies.empty()) return false;
    move = plainEnemyMove(throwing, t.enemies.front());
    return true;
}

// Without throws the grid is fixed and the run only tells the kind of level.
Moves naiveMoves(const runner::LevelRun& run) {
    Moves out;
    if (run.throwingLevel()) {
        for (const runner::VictimState& v : run.victims()) {
            if (v.kind == "enemy") out.push_back(throwAt(v.torso));
        }
        return out;
    }
    // The level area is 440 × 568 around the centre: slashes right across it.
    for (float y = -250.0f; y <= 250.0f; y += 50.0f) {
        Move m;
        m.a = eng::Vec2(-230.0f, y);
        m.b = eng::Vec2(230.0f, y);
        out.push_back(m);
    }
    // Nine upright slashes, top to bottom, after the eleven level ones.
    for (float x = -200.0f; x <= 200.0f; x += 50.0f) {
        Move m;
        m.a = eng::Vec2(x, 290.0f);
        m.b = eng::Vec2(x, -290.0f);
        out.push_back(m);
    }
    // Pairs of 45 degree diagonals crossing at (0, c). These ten make 30 slashes in all, so three
    // winning ones are a naive share of 0.1.
    for (float c = -200.0f; c <= 200.0f; c += 100.0f) {
        Move up, down;
        up.a = eng::Vec2(-230.0f, c - 230.0f);
        up.b = eng::Vec2(230.0f, c + 230.0f);
        down.a = eng::Vec2(-230.0f, c + 230.0f);
        down.b = eng::Vec2(230.0f, c - 230.0f);
        out.push_back(up);
        out.push_back(down);
    }
    return out;
}

}  // namespace solver
