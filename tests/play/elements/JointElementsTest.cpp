// Pins and ropes as level elements: how a pin's picture follows its body, and what their copies
// share.
#include "play/elements/CuttablePin.h"
#include "play/elements/CuttableRope.h"
#include "play/elements/FixedCuttablePin.h"
#include "play/elements/MotorCuttablePin.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/metrics/DeviceInfo.h"
#include "core/physics/Box2DPolygon.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderTarget.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::Vec2;

// Sets up a turned body and a small picture for pins to be drawn with. There is no physics world:
// the tests move the body by writing its position and rotation, and a pin picks that up at its
// next draw.
class PinPictures : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layer = eng::Node::create();
        scene()->addChild(layer);
        body = Box2DPolygon::create();
        body->setAsBoxOfSize(eng::Size(40, 40));
        body->position = Vec2(100, 80);
        body->rotation = 0.5f;
        // White matters because the sprite's colour multiplies the picture, which leaves exactly
        // the polygon's colour on the screen to compare with.
        image = eng::RenderTarget::create(10, 10);
        image->clear(1, 1, 1, 1);  // a white pin picture
    }

    // Builds a pin of the given class, attached at the middle of the 40-point body's right edge,
    // (20, 0) from its centre. The pin is given a bare pointer to the body, which the fixture
    // keeps alive. shapeB and its anchor are left to the tests that need them.
    template <typename Pin>
    ForwardRefPtr<Pin> pinOnBody(bool withPicture) {
        ForwardRefPtr<Pin> pin = Pin::create();
        pin->openGLView = layer;
        pin->shapeA = body.get();
        pin->setLocalAnchorA(Vec2(20, 0));
        pin->pinPolygon->color = Utils::ColorManagerColor{0.5f, 0.25f, 1.0f, 1.0f};
        if (withPicture) pin->pinImage = image;
        return pin;
    }

    eng::Node* layer = nullptr;
    ForwardRefPtr<Box2DPolygon> body;
    ForwardRefPtr<eng::RenderTarget> image;
};

TEST_F(PinPictures, APinsPictureFollowsShapeAAtLocalAnchorAInItsPolygonsColour) {
    ForwardRefPtr<CuttablePin> pin = pinOnBody<CuttablePin>(true);
    EXPECT_EQ(pin->pinPolygon->position, Vec2(20, 0)) << "setLocalAnchorA moves the polygon";
    pin->draw();
    ASSERT_TRUE(pin->context);
    EXPECT_EQ(pin->context->parent(), layer);
    ASSERT_TRUE(pin->pinNode && pin->pinSprite);
    EXPECT_EQ(pin->pinNode->parent(), pin->context.get());
    EXPECT_EQ(pin->pinSprite->parent(), pin->pinNode.get());
    EXPECT_EQ(pin->pinSprite->localZOrder(), 5);
    EXPECT_EQ(pin->pinSprite->texture(), image->texture());
    // The node takes the body's place and angle while the sprite stays at the anchor inside it, so
    // a moving body changes only the node. The angle changes sign and unit: radians
    // counter-clockwise for the body, degrees clockwise for the node, here about -28.65.
    EXPECT_EQ(pin->pinNode->position(), Vec2(100, 80));
    EXPECT_FLOAT_EQ(pin->pinNode->rotation(), -0.5f * 57.29578f);
    EXPECT_EQ(pin->pinSprite->position(), Vec2(20, 0));
    // Truncating shows in the green channel: 0.25 × 255 = 63.75 becomes 63, where rounding would
    // give 64.
    EXPECT_EQ(pin->pinSprite->color(), eng::Color3B(127, 63, 255)) << "each channel × 255, truncated";
    step();
    dumpFrame("pin_on_body");
    // The anchor as the screen shows it: (20, 0) turned by 0.5 about (100, 80) is about (117.6,
    // 89.6), so the pixel read is (117, 89).
    const Vec2 at = Utils::rotatePointAroundPointRadians(Vec2(120, 80), Vec2(100, 80), 0.5f);
    EXPECT_TRUE(pixelNear(static_cast<int>(at.x), static_cast<int>(at.y), {127, 63, 255, 255}));

    body->position = Vec2(200, 150);
    body->rotation = 0.0f;
    pin->draw();
    step();
    EXPECT_TRUE(pixelNear(220, 150, {127, 63, 255, 255})) << "it follows its body";
    // The old place must be black again, which shows that the second draw moved the picture and
    // did not add another.
    EXPECT_TRUE(pixelNear(static_cast<int>(at.x), static_cast<int>(at.y), {0, 0, 0, 255}));
}

TEST_F(PinPictures, APinWithoutAPictureAndAMotorPinDrawNothing) {
    ForwardRefPtr<CuttablePin> bare = pinOnBody<CuttablePin>(false);
    bare->draw();
    EXPECT_FALSE(bare->context) << "no picture: no drawing context";
    // The motor pin does have a picture, so here it is the class that keeps it from drawing, not a
    // missing image.
    ForwardRefPtr<MotorCuttablePin> motor = pinOnBody<MotorCuttablePin>(true);
    motor->draw();
    EXPECT_FALSE(motor->context);
    EXPECT_TRUE(layer->children().empty());
}

TEST_F(PinPictures, APinsCopySharesItsPictureAndKeepsItsFlags) {
    ForwardRefPtr<FixedCuttablePin> pin = pinOnBody<FixedCuttablePin>(true);
    // A fixed pin is a limited one whose lower and upper angles are both 0, which leaves it no
    // room to turn.
    EXPECT_TRUE(pin->enableLimit);
    EXPECT_EQ(pin->lowerAngle, 0.0f);
    EXPECT_EQ(pin->upperAngle, 0.0f);
    // The polygon gets vertices first; otherwise finding none in the copy would prove nothing.
    pin->pinPolygon->setAsBoxOfSize(eng::Size(10, 10));
    pin->pinPolygon->scaleX = -1.0f;
    pin->bringsShapeAToFront = pin->bringsShapeBToFront = pin->isAnchoredToScreen = pin->swingsFreely = true;
    pin->limitLower = -0.3f;
    pin->limitUpper = 0.4f;
    pin->isRagdollJoint = false;
    pin->localAnchorB = Vec2(3, 4);
    // Drawing gives the original a context before it is copied, so the copy's lack of one shows
    // that it was left behind.
    pin->draw();
    ForwardRefPtr<CuttablePin> replacement = CuttablePin::create();
    pin->replacement = replacement.get();

    // The copy comes back as the base type, and the cast checks that it is still a fixed pin.
    // Picture and view are shared by pointer, the polygon is a new object, and the links to bodies
    // and replacement are dropped.
    ForwardRefPtr<CuttablePin> copy = pin->copy();
    ASSERT_TRUE(copy);
    ASSERT_NE(dynamic_cast<FixedCuttablePin*>(copy.get()), nullptr) << "a copy of the same kind";
    EXPECT_TRUE(copy->enableLimit);
    EXPECT_EQ(copy->pinImage, pin->pinImage) << "one picture for both";
    ASSERT_TRUE(copy->pinPolygon);
    EXPECT_NE(copy->pinPolygon, pin->pinPolygon);
    EXPECT_TRUE(copy->pinPolygon->vertices.empty()) << "its settings without vertices";
    EXPECT_EQ(copy->pinPolygon->position, Vec2(20, 0));
    EXPECT_EQ(copy->pinPolygon->scaleX, -1.0f);
    EXPECT_EQ(copy->pinPolygon->color.green, 0.25f);
    EXPECT_EQ(copy->localAnchorA, Vec2(20, 0));
    EXPECT_EQ(copy->localAnchorB, Vec2(3, 4));
    EXPECT_TRUE(copy->bringsShapeAToFront && copy->bringsShapeBToFront && copy->isAnchoredToScreen &&
                copy->swingsFreely);
    EXPECT_EQ(copy->limitLower, -0.3f);
    EXPECT_EQ(copy->limitUpper, 0.4f);
    EXPECT_FALSE(copy->isRagdollJoint);
    EXPECT_EQ(copy->openGLView, layer);
    EXPECT_FALSE(copy->context) << "it makes its own drawing context";
    EXPECT_EQ(copy->replacement, nullptr);
    EXPECT_EQ(copy->shapeA, nullptr) << "the cut gives it its bodies";
}

// updateReferenceBody is given one body and picks the other, moving the polygon to the anchor on
// that side. Given shapeA it takes shapeB with (-5, 7); given null, which is not shapeA, it takes
// shapeA with (20, 0).
TEST_F(PinPictures, AMotorPinsPictureFollowsTheBodyOnTheOtherSide) {
    ForwardRefPtr<Box2DPolygon> other = Box2DPolygon::create();
    ForwardRefPtr<MotorCuttablePin> motor = pinOnBody<MotorCuttablePin>(true);
    motor->shapeB = other.get();
    motor->localAnchorB = Vec2(-5, 7);
    motor->updateReferenceBody(body.get());
    EXPECT_EQ(motor->referenceBody, other.get());
    EXPECT_EQ(motor->pinPolygon->position, Vec2(-5, 7));
    motor->updateReferenceBody(nullptr);
    EXPECT_EQ(motor->referenceBody, body.get());
    EXPECT_EQ(motor->pinPolygon->position, Vec2(20, 0));
}

TEST_F(PinPictures, ARopesCopySharesItsChain) {
    // The screen size goes into a shared instance, so it outlasts this test.
    DeviceInfo::getInstance()->init(eng::Size(320, 240));
    ForwardRefPtr<CuttableRope> rope = CuttableRope::create();
    rope->maxLength = 60.0f;
    rope->isCuttable = true;
    rope->isMarkedForCut = true;
    rope->openGLView = layer;
    // The ends are 50 points apart and the rope may be 60 long, so it has some slack.
    rope->createRopeRepresentation(Vec2(50, 200), Vec2(100, 200), 588.6f, 5.0f, 8.0f, {1, 0, 0, 1},
                                   {0, 0, 1, 1}, layer);
    rope->draw();
    ForwardRefPtr<CuttableRope> copy = rope->copy();
    ASSERT_TRUE(copy);
    // The same object, not an equal one: copying a rope does not build its chain a second time.
    EXPECT_EQ(copy->representation, rope->representation);
    EXPECT_EQ(copy->maxLength, 60.0f);
    EXPECT_TRUE(copy->isCuttable);
    EXPECT_FALSE(copy->isMarkedForCut) << "the mark belongs to the stroke that cut the original";
    EXPECT_EQ(copy->openGLView, layer);
    EXPECT_EQ(copy->type, Box2DJoint::TypeRope);
}

}  // namespace
