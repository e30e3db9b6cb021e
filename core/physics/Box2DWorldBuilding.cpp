// How shapes become Box2D bodies and fixtures, and joint descriptions Box2D joints.
#include "core/physics/Box2DMouseJoint.h"
#include "core/physics/Box2DRevoluteJoint.h"
#include "core/physics/Box2DRopeJoint.h"
#include "core/physics/Box2DWeldJoint.h"
#include "core/physics/Box2DWorld.h"
#include "core/shapes/Circle.h"
#include "core/shapes/ComposedShape.h"
#include "core/shapes/Line.h"
#include "core/shapes/Polygon.h"
#include "core/shapes/Rectangle.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <vector>

namespace {

// The fixture description in force: the shape's own, else its composed parent's.
const Box2DFixtureDescriptor* fixtureDescriptorFor(const Shapes::Shape* shape) {
    // The shape's own description wins as a whole; the two are never merged field by field. The
    // pointer stays owned by the shape or its parent, and the callers have already ruled out a
    // null shape.
    if (shape->fixtureDescriptor) return shape->fixtureDescriptor.get();
    if (shape->parent && shape->parent->fixtureDescriptor) return shape->parent->fixtureDescriptor.get();
    return nullptr;
}

// Turns a length in game units into Box2D's: with a ratio of 32, the point (64, 16) becomes (2,
// 0.5). The ratio must not be 0.
b2Vec2 scaled(eng::Vec2 point, float ratio) {
    return b2Vec2(point.x / ratio, point.y / ratio);
}

// Shoelace sum, positive for a counterclockwise loop with y pointing up. The unit square (0,0),
// (1,0), (1,1), (0,1) gives crosses 0 + 1 + 1 + 0 = 2, so an area of 1. The modulo joins the last
// point to the first.
float signedArea(const std::vector<b2Vec2>& points) {
    float twice = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) twice += b2Cross(points[i], points[(i + 1) % points.size()]);
    return 0.5f * twice;
}

// Box2D's chain edges collide on their right-hand side only: a clockwise loop faces its inside.
std::unique_ptr<b2Shape> loopFacingInside(std::vector<b2Vec2> points) {
    // The points are this function's own copy, so reversing them leaves the caller's order alone.
    if (signedArea(points) > 0.0f) std::reverse(points.begin(), points.end());
    auto chain = std::make_unique<b2ChainShape>();
    // CreateLoop copies the points and closes the loop itself, so the first point must not be
    // repeated at the end.
    chain->CreateLoop(points.data(), static_cast<int32>(points.size()));
    return chain;
}

// A solid polygon becomes one convex fixture, a closed chain a hollow loop and an open chain a
// line with two free ends. Vertex counts are checked before Box2D sees them, because it answers a
// bad count with an assertion rather than an error result. Null means that no fixture can be made.
std::unique_ptr<b2Shape> polygonShape(float ratio, const Shapes::Polygon* polygon, bool chain) {
    std::vector<b2Vec2> points;
    points.reserve(polygon->vertices.size());
    for (eng::Vec2 vertex : polygon->vertices) points.push_back(scaled(vertex, ratio));
    const int n = static_cast<int>(points.size());
    if (!chain) {
        if (n < 3 || n > b2_maxPolygonVertices) {
            eng::log("Box2DWorld: a solid polygon needs 3 to %d vertices, not %d; no fixture made",
                     b2_maxPolygonVertices, n);
            return nullptr;
        }
        auto solid = std::make_unique<b2PolygonShape>();
        // Set builds the convex hull of the points, so a concave outline would be filled in.
        solid->Set(points.data(), n);
        return solid;
    }
    if (polygon->closed) {
        if (n < 3) {
            eng::log("Box2DWorld: a closed chain needs at least 3 vertices, not %d; no fixture made", n);
            return nullptr;
        }
        return loopFacingInside(std::move(points));
    }
    if (n < 2) {
        eng::log("Box2DWorld: an open chain needs at least 2 vertices, not %d; no fixture made", n);
        return nullptr;
    }
    // Ghost vertices continue the end edges straight on, so the ends behave like free ends.
    b2Vec2 previous = points[0] + (points[0] - points[1]);
    // For the points (0,0), (1,0) the ghosts are (-1,0) and (2,0). Both sums read two neighbouring
    // points, which is why at least 2 vertices are required above.
    b2Vec2 next = points[n - 1] + (points[n - 1] - points[n - 2]);
    auto open = std::make_unique<b2ChainShape>();
    open->CreateChain(points.data(), n, previous, next);
    return open;
}

// Null for a missing shape as well as for one that has no body yet, so the joint code needs a
// single test for both.
b2Body* bodyOf(const Shapes::Shape* shape) {
    return shape ? shape->body : nullptr;
}

}  // namespace

b2Body* Box2DWorld::createBodyWithRatio(float ratio, Shapes::Shape* shape, b2World* world) {
    // A shape that already has a body is refused, so no second body can replace the link to the
    // first. The shape needs a fixture description of its own even when it is composed, as its
    // children may fall back on it.
    if (!shape || !world || shape->body || !shape->bodyDescriptor || !shape->fixtureDescriptor)
        return nullptr;
    const Box2DBodyDescriptor& description = *shape->bodyDescriptor;
    b2BodyDef def = description.bodyDefWithType(static_cast<b2BodyType>(description.type));
    prepareBodyDef(&def, shape, ratio);
    b2Body* body = world->CreateBody(&def);
    if (!body) return nullptr;
    if (shape->shapeType == Shapes::ShapeTypeComposed) {
        // A child Box2D cannot take is left out; the others still make the body.
        for (Shapes::Shape* child : static_cast<Shapes::ComposedShape*>(shape)->children) {
            // Each child records its own fixture, but the body link below goes to the composed
            // shape alone.
            addFixtureToBody(body, ratio, child);
        }
    } else if (!addFixtureToBody(body, ratio, shape)) {
        // Without its only fixture the body would stay in the world with no shape pointing to it,
        // so it is removed before the failure is reported.
        world->DestroyBody(body);
        return nullptr;
    }
    shape->body = body;
    return body;
}

// Adds one fixture and links it to the shape. Null means that the body, the shape, a description
// or a usable geometry was lacking, and the body is then unchanged.
b2Fixture* Box2DWorld::addFixtureToBody(b2Body* body, float ratio, Shapes::Shape* shape) {
    if (!body || !shape) return nullptr;
    const Box2DFixtureDescriptor* description = fixtureDescriptorFor(shape);
    if (!description) return nullptr;
    std::unique_ptr<b2Shape> box2dShape = createShapeWithRatio(ratio, shape, description->isChain);
    if (!box2dShape) return nullptr;
    // The definition only points to the geometry, which must therefore live until CreateFixture
    // has cloned it; the local owner frees it on return.
    b2FixtureDef def = description->fixtureDefWithShape(box2dShape.get());
    prepareFixtureDef(&def, shape);
    shape->fixture = body->CreateFixture(&def);
    return shape->fixture;
}

std::unique_ptr<b2Shape> Box2DWorld::createShapeWithRatio(float ratio, Shapes::Shape* shape) {
    if (!shape) return nullptr;
    const Box2DFixtureDescriptor* description = fixtureDescriptorFor(shape);
    // Without any description the geometry is built solid.
    return createShapeWithRatio(ratio, shape, description && description->isChain);
}

// The chain flag matters for rectangles and polygons only; circles and lines come out the same
// either way.
std::unique_ptr<b2Shape> Box2DWorld::createShapeWithRatio(float ratio, Shapes::Shape* shape, bool chain) {
    if (!shape) return nullptr;
    switch (shape->shapeType) {
        case Shapes::ShapeTypeRectangle: {
            const auto* rectangle = static_cast<const Shapes::Rectangle*>(shape);
            float w = rectangle->halfSize.width / ratio;
            float h = rectangle->halfSize.height / ratio;
            if (!chain) {
                auto box = std::make_unique<b2PolygonShape>();
                // SetAsBox takes half extents, as the shape stores them: a half size of 64 by 32
                // at ratio 32 gives 2 and 1, a box 4 wide and 2 high, centred on the body's
                // origin.
                box->SetAsBox(w, h);
                return box;
            }
            // Listed counterclockwise, these corners have a positive area and get reversed, so the
            // hollow rectangle holds things in.
            return loopFacingInside({b2Vec2(-w, -h), b2Vec2(w, -h), b2Vec2(w, h), b2Vec2(-w, h)});
        }
        case Shapes::ShapeTypeCircle: {
            const auto* circle = static_cast<const Shapes::Circle*>(shape);
            auto disc = std::make_unique<b2CircleShape>();
            disc->m_radius = circle->radius / ratio;
            // The centre is kept as an offset within the body, so a circle inside a composed shape
            // need not sit at the body's origin.
            disc->m_p = scaled(circle->center, ratio);
            return disc;
        }
        case Shapes::ShapeTypeLine: {
            const auto* line = static_cast<const Shapes::Line*>(shape);
            auto edge = std::make_unique<b2EdgeShape>();
            // Unlike the chain's edges, a two-sided edge collides from both directions, so the
            // order of start and end does not matter.
            edge->SetTwoSided(scaled(line->start, ratio), scaled(line->end, ratio));
            return edge;
        }
        case Shapes::ShapeTypePolygon:
            return polygonShape(ratio, static_cast<const Shapes::Polygon*>(shape), chain);
        default:
            return nullptr;
    }
}

// Builds the Box2D joint that a description asks for and links the two both ways. Only lengths and
// positions are divided by the ratio; angles, speeds, torques and forces pass unchanged.
b2Joint* Box2DWorld::createJointWithRatio(float ratio, Box2DJoint* joint, b2World* world) {
    if (!joint || !world) return nullptr;
    // Cleared before any check, so a failed attempt leaves no pointer to an earlier joint.
    joint->box2dJoint = nullptr;
    b2Body* bodyA = bodyOf(joint->shapeA);
    b2Body* bodyB = bodyOf(joint->shapeB);
    auto common = [&](b2JointDef& def) {
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.collideConnected = joint->collideConnected;
    };
    // Box2D needs two distinct bodies; a joint of shapes outside the world joins nothing.
    auto joinsTwoBodies = [&](b2Body* a, b2Body* b) {
        if (a && b && a != b) return true;
        eng::log("Box2DWorld: joint of type %d needs two different shapes in the world; not added",
                 static_cast<int>(joint->type));
        return false;
    };

    b2Joint* made = nullptr;
    switch (joint->type) {
        case Box2DJoint::TypeRevolute: {
            if (!joinsTwoBodies(bodyA, bodyB)) return nullptr;
            auto* revolute = static_cast<Box2DRevoluteJoint*>(joint);
            b2RevoluteJointDef def;
            common(def);
            def.localAnchorA = scaled(joint->localAnchorA, ratio);
            def.localAnchorB = scaled(joint->localAnchorB, ratio);
            def.referenceAngle = revolute->referenceAngle;
            def.enableLimit = revolute->enableLimit;
            def.lowerAngle = revolute->lowerAngle;
            def.upperAngle = revolute->upperAngle;
            def.enableMotor = revolute->enableMotor;
            def.motorSpeed = revolute->motorSpeed;
            def.maxMotorTorque = revolute->maxMotorTorque;
            made = world->CreateJoint(&def);
            break;
        }
        case Box2DJoint::TypeWeld: {
            if (!joinsTwoBodies(bodyA, bodyB)) return nullptr;
            auto* weld = static_cast<Box2DWeldJoint*>(joint);
            b2WeldJointDef def;
            common(def);
            def.localAnchorA = scaled(joint->localAnchorA, ratio);
            def.localAnchorB = scaled(joint->localAnchorB, ratio);
            def.referenceAngle = weld->referenceAngle;
            // Frequency and damping ratio become Box2D's angular stiffness and damping; a
            // frequency of 0 stays rigid.
            b2AngularStiffness(def.stiffness, def.damping, weld->frequencyHz, weld->dampingRatio, bodyA,
                               bodyB);
            made = world->CreateJoint(&def);
            break;
        }
        case Box2DJoint::TypeRope: {
            if (!joinsTwoBodies(bodyA, bodyB)) return nullptr;
            auto* rope = static_cast<Box2DRopeJoint*>(joint);
            // Our Box2D has no rope joint: a distance joint free between 0 and the rope's length,
            // without a spring, is one.
            b2DistanceJointDef def;
            common(def);
            def.localAnchorA = scaled(joint->localAnchorA, ratio);
            def.localAnchorB = scaled(joint->localAnchorB, ratio);
            def.maxLength = rope->maxLength / ratio;
            // A rope length of 160 at ratio 32 gives a maximum of 5. The bodies may come as close
            // as they like and are held only when the distance reaches that maximum.
            def.length = def.maxLength;
            def.minLength = 0.0f;
            def.stiffness = 0.0f;
            def.damping = 0.0f;
            made = world->CreateJoint(&def);
            break;
        }
        case Box2DJoint::TypeMouse: {
            // Only the target shape matters here; shapeA and shapeB are not used, so the two-body
            // check is skipped.
            auto* mouse = static_cast<Box2DMouseJoint*>(joint);
            b2Body* pulled = bodyOf(mouse->targetShape);
            if (!pulled) {
                eng::log("Box2DWorld: mouse joint needs a target shape in the world; not added");
                return nullptr;
            }
            b2BodyDef groundDef;
            b2MouseJointDef def;
            // Box2D wants a first body although it pulls only the second. A default definition
            // gives a static body without fixtures, which nothing can collide with or move.
            def.bodyA = world->CreateBody(&groundDef);
            def.bodyB = pulled;
            def.collideConnected = joint->collideConnected;
            // The target is a world position, and the body is grabbed at the point lying under it
            // when the joint is created.
            def.target = scaled(mouse->target, ratio);
            def.maxForce = mouse->maxForce;
            // Both bodies must be set in the definition first, as the stiffness is worked out from
            // their masses; the static one has none, so the pulled body's mass decides.
            b2LinearStiffness(def.stiffness, def.damping, mouse->frequencyHz, mouse->dampingRatio, def.bodyA,
                              def.bodyB);
            made = world->CreateJoint(&def);
            break;
        }
        default:
            return nullptr;
    }
    if (!made) return nullptr;
    // Leads from the Box2D joint back to its description. It is a bare address, so the description
    // must not move or be freed while the joint can still be asked for it.
    made->GetUserData().pointer = reinterpret_cast<uintptr_t>(joint);
    joint->box2dJoint = made;
    return made;
}
