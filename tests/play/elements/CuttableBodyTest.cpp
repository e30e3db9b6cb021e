// The level body: its at-rest test, what a body cut from it keeps, and side gravity.
#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttablePolygon.h"
#include "play/elements/TexturedCuttableComposedShape.h"

#include "core/physics/Box2DBodyDescriptor.h"
#include "core/physics/Box2DWorld.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr float kRatio = 60.0f;  // points per metre at level scale 1

// Gives each test its own world. Members are destroyed in reverse order, so the pool scope opens
// before the world is made and closes after it is gone; keep the pool first.
struct Bodies : testing::Test {
    eng::AutoreleasePool::Scope pool;
    ForwardRefPtr<Box2DWorld> world = [] {
        ForwardRefPtr<Box2DWorld> w = AssignForwardRef(new Box2DWorld(b2Vec2(0.0f, -9.81f)));
        w->ratio = kRatio;
        return w;
    }();

    // A body of one 20-point square piece in the world, described as element creation does.
    template <typename Body>
    ForwardRefPtr<Body> addBody(ForwardRefPtr<Box2DBodyDescriptor> description, eng::Vec2 at = {0, 0}) {
        // At 60 points per metre the 20-point piece is a third of a metre wide. The piece,
        // position and both descriptions are filled in before the world gets the body, because the
        // Box2D body is made from them; afterwards tests reach it through body->body.
        ForwardRefPtr<Body> body = Body::create();
        CuttablePolygon* piece = CuttablePolygon::create();
        piece->setAsBoxOfSize(eng::Size(20, 20));
        body->addShape(piece);
        body->position = at;
        // The description is handed on as it is, not copied here. A test that wants a second body
        // with the same settings passes a copy, so that the two do not share one object.
        body->bodyDescriptor = description;
        body->fixtureDescriptor = AssignForwardRef(new Box2DFixtureDescriptor());
        body->fixtureDescriptor->density = 2.1f;
        // EXPECT is used since an ASSERT cannot stand in a function that returns a value; if
        // adding fails, the test carries on.
        EXPECT_TRUE(world->addShape(body.get()));
        return body;
    }
};

// Stopping takes 20 checks in a row below the speed given to updateStopped. One check at or above
// it clears both the flag and the count.
TEST_F(Bodies, ABodyStopsOnItsTwentiethSlowCheckAndAFastOneStartsTheCountAgain) {
    ForwardRefPtr<CuttableComposedShape> body =
        addBody<CuttableComposedShape>(Box2DBodyDescriptor::dynamicBody());
    // The velocity is set by hand and the world is not stepped, so gravity cannot alter the speed
    // between two checks.
    auto check = [&](float speed) {
        body->body->SetLinearVelocity(b2Vec2(speed, 0.0f));
        body->updateStopped(0.02f);
    };
    for (int i = 1; i <= 19; ++i) check(0.01f);
    EXPECT_FALSE(body->isStopped) << "19 slow checks";
    check(0.01f);
    EXPECT_TRUE(body->isStopped) << "the 20th";
    check(0.019f);
    EXPECT_TRUE(body->isStopped) << "it stays stopped while the checks stay slow";

    check(0.02f);  // not below the threshold
    EXPECT_FALSE(body->isStopped);
    EXPECT_EQ(body->slowUpdateCount, 0);
    for (int i = 1; i <= 19; ++i) check(0.0f);
    EXPECT_FALSE(body->isStopped) << "the count started again";
    check(0.0f);
    EXPECT_TRUE(body->isStopped);

    // Every comparison with NaN is false, so slowness has to be tested as speed below the
    // threshold. Turned round into a test for speed at or above it, the same NaN would count as
    // slow and the body would stay stopped.
    check(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(body->isStopped) << "a speed that is not a number counts as fast";
    EXPECT_EQ(body->slowUpdateCount, 0);
}

// Sets fields on the source to values that can be recognised, copies it, and sorts the fields into
// kept and not kept. A new field needs a telling value on the source and a row in one of the two
// tables; without a row nothing here notices whether it is copied.
TEST_F(Bodies, ABodyCutFromAnotherKeepsOnlyWhatItsCopyRuleNames) {
    eng::Node* layer = eng::Node::create();
    ForwardRefPtr<TexturedCuttableComposedShape> source =
        addBody<TexturedCuttableComposedShape>(Box2DBodyDescriptor::dynamicBody(), {30, 40});
    source->rotation = 0.7f;
    // These two values serve as marks: finding 0.5 and 0.35 in the copy's descriptions shows that
    // their contents came along, not just that some description exists.
    source->bodyDescriptor->angularDamping = 0.5f;
    source->fixtureDescriptor->restitution = 0.35f;
    source->nextPieceID = 4;
    source->isTooSmallToCut = source->isWatchedForRest = source->hasInverseGravity = true;
    source->hasLeftGravity = source->hasRightGravity = source->isBulletExclusive = source->isPoisonous = true;
    source->sideGravity = eng::Vec2(-9.81f, 0.0f);
    source->isCuttable = true;
    source->openGLView = layer;
    source->texture = OpenGLPolygonTexture::create();
    // The picture gets an image object so that the test can tell the two levels apart: the copy
    // has a picture of its own, but both pictures point to the same image.
    source->texture->textureImage = AssignForwardRef(new OpenGL2TextureImage());
    source->textureFrame = eng::Rect(-10, -10, 20, 20);
    source->hasTextureFrame = source->clipsTextureToPieces = true;
    // What is not kept.
    source->elementIndex = 5;
    source->isFixed = source->isBreakable = source->isBomb = source->isBalloon = source->isHeavy = true;
    source->stopsProjectiles = source->isCuttableByGoldenKatana = true;
    source->reactsToBlade = source->reactsToGoldenKatana = true;
    source->remainingHits = 3;
    source->showsHitCount = true;
    int someSwitch = 0;
    source->controllingSwitch = reinterpret_cast<Switch*>(&someSwitch);  // never followed here
    source->switchedTexture = OpenGLPolygonTexture::create();
    source->impacts.pushBack(OpenGLPolygonTexture::create());
    source->limitTop = source->limitBottom = source->limitLeft = source->limitRight = 7.0f;
    source->pieceTrianglesBuilt = true;
    source->overlapMatrix = CuttableOverlapMatrix::createWithSize(4);

    // The result is typed as the base class even for a textured source, so the cast is what shows
    // that the override ran. It is asserted because the rows below read textured fields through
    // it.
    ForwardRefPtr<CuttableComposedShape> made = source->copyWithoutShapes();
    auto* copy = dynamic_cast<TexturedCuttableComposedShape*>(made.get());
    ASSERT_NE(copy, nullptr) << "the copy is of the textured class";

    struct Field {
        const char* name;
        // Returns true when the copy carries the source's value, in both tables alike. The lambdas
        // capture by reference and are run at the end of this test, while source, copy and layer
        // still exist.
        std::function<bool()> keptFromSource;
    };
    const TexturedCuttableComposedShape& s = *source;
    const TexturedCuttableComposedShape& c = *copy;
    const Field kept[] = {
        {"position", [&] { return c.position == s.position; }},
        {"rotation", [&] { return c.rotation == s.rotation; }},
        {"body description, its own copy",
         [&] {
             // Different pointers with equal contents: changing the description of one body later
             // must leave the other's alone.
             return c.bodyDescriptor && c.bodyDescriptor != s.bodyDescriptor &&
                    c.bodyDescriptor->angularDamping == 0.5f;
         }},
        {"fixture description, its own copy",
         [&] {
             return c.fixtureDescriptor && c.fixtureDescriptor != s.fixtureDescriptor &&
                    c.fixtureDescriptor->restitution == 0.35f;
         }},
        {"nextPieceID", [&] { return c.nextPieceID == 4; }},
        {"isTooSmallToCut", [&] { return c.isTooSmallToCut; }},
        {"isWatchedForRest", [&] { return c.isWatchedForRest; }},
        {"hasInverseGravity", [&] { return c.hasInverseGravity; }},
        {"hasLeftGravity", [&] { return c.hasLeftGravity; }},
        {"hasRightGravity", [&] { return c.hasRightGravity; }},
        {"isBulletExclusive", [&] { return c.isBulletExclusive; }},
        {"isPoisonous", [&] { return c.isPoisonous; }},
        {"sideGravity", [&] { return c.sideGravity == s.sideGravity; }},
        {"isCuttable", [&] { return c.isCuttable; }},
        {"openGLView", [&] { return c.openGLView == layer; }},
        {"a copy of the picture",
         [&] {
             return c.texture && c.texture != s.texture && c.texture->textureImage == s.texture->textureImage;
         }},
        {"textureFrame", [&] { return c.textureFrame == s.textureFrame; }},
        {"hasTextureFrame", [&] { return c.hasTextureFrame; }},
        {"clipsTextureToPieces", [&] { return c.clipsTextureToPieces; }},
    };
    // These rows ask the same question as the kept ones but are expected to answer false. A row is
    // therefore worth something only if the source's value differs from what a new body starts
    // with.
    const Field notKept[] = {
        {"elementIndex", [&] { return c.elementIndex == 5; }},
        {"isFixed", [&] { return c.isFixed; }},
        {"isBreakable", [&] { return c.isBreakable; }},
        {"isBomb", [&] { return c.isBomb; }},
        {"isBalloon", [&] { return c.isBalloon; }},
        {"isHeavy", [&] { return c.isHeavy; }},
        {"stopsProjectiles", [&] { return c.stopsProjectiles; }},
        {"isCuttableByGoldenKatana", [&] { return c.isCuttableByGoldenKatana; }},
        {"reactsToBlade", [&] { return c.reactsToBlade; }},
        {"reactsToGoldenKatana", [&] { return c.reactsToGoldenKatana; }},
        {"remainingHits", [&] { return c.remainingHits == 3; }},
        {"showsHitCount", [&] { return c.showsHitCount; }},
        {"controllingSwitch", [&] { return c.controllingSwitch != nullptr; }},
        {"switchedTexture", [&] { return c.switchedTexture != nullptr; }},
        {"impacts", [&] { return !c.impacts.empty(); }},
        {"limitTop", [&] { return c.limitTop == 7.0f; }},
        {"limitBottom", [&] { return c.limitBottom == 7.0f; }},
        {"limitLeft", [&] { return c.limitLeft == 7.0f; }},
        {"limitRight", [&] { return c.limitRight == 7.0f; }},
        {"pieceTrianglesBuilt (each body builds its own)", [&] { return c.pieceTrianglesBuilt; }},
        {"overlapMatrix (the cut builds it)", [&] { return c.overlapMatrix != nullptr; }},
        {"the pieces", [&] { return !c.children.empty(); }},
        {"the Box2D body", [&] { return c.body != nullptr; }},
    };
    for (const Field& f : kept) EXPECT_TRUE(f.keptFromSource()) << f.name << " is kept";
    for (const Field& f : notKept) EXPECT_FALSE(f.keptFromSource()) << f.name << " is not kept";
}

// The counterpart for the base class: a plain source must not turn into a textured body, and its
// flags still come along.
TEST_F(Bodies, APlainBodyCopiesIntoAPlainBody) {
    ForwardRefPtr<CuttableComposedShape> plain =
        addBody<CuttableComposedShape>(Box2DBodyDescriptor::staticBody());
    plain->isCuttable = true;
    ForwardRefPtr<CuttableComposedShape> copy = plain->copyWithoutShapes();
    ASSERT_TRUE(copy);
    EXPECT_EQ(dynamic_cast<TexturedCuttableComposedShape*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->isCuttable);
}

// With a gravity scale of 0 the world's own pull is out of play, so any speed comes from the side
// gravity alone.
TEST_F(Bodies, SideGravityPushesOnlyADynamicBodyAndWakesIt) {
    ForwardRefPtr<Box2DBodyDescriptor> floating = Box2DBodyDescriptor::dynamicBody();
    floating->gravityScale = 0.0f;  // a left-gravity body floats until something pushes it
    ForwardRefPtr<CuttableComposedShape> body = addBody<CuttableComposedShape>(floating);
    body->sideGravity = eng::Vec2(-9.81f, 0.0f);
    // Box2D does not move a sleeping body, so the push would be lost if applying it did not wake
    // the body as well.
    body->body->SetAwake(false);
    body->applyLeftRightGravity();
    EXPECT_TRUE(body->body->IsAwake());
    world->step();
    // One push lasts one step: an acceleration of -9.81 over 1/60 s gives about -0.1635 along x,
    // whatever the body's mass. The y speed is exactly 0 because nothing pulls downwards.
    EXPECT_NEAR(body->body->GetLinearVelocity().x, -9.81f / 60.0f, 1e-5f);
    EXPECT_EQ(body->body->GetLinearVelocity().y, 0.0f);

    // Placed 200 points away so that it cannot touch the first body and pick up speed from a
    // collision.
    ForwardRefPtr<CuttableComposedShape> still =
        addBody<CuttableComposedShape>(Box2DBodyDescriptor::staticBody(), {0, 200});
    still->sideGravity = eng::Vec2(-9.81f, 0.0f);
    still->applyLeftRightGravity();
    world->step();
    EXPECT_EQ(still->body->GetLinearVelocity().x, 0.0f);
    EXPECT_FALSE(still->body->IsAwake());

    // Nothing calls it in play: the same body left alone keeps its place.
    ForwardRefPtr<CuttableComposedShape> alone = addBody<CuttableComposedShape>(floating->copy(), {300, 0});
    // Two seconds of steps would make even a slight pull visible as a change of place.
    for (int i = 0; i < 120; ++i) world->step();
    // Takes the place back from the Box2D body; otherwise the comparison could be reading the
    // position addBody wrote.
    world->synchronizeShape(alone.get());
    EXPECT_EQ(alone->position, eng::Vec2(300, 0));
}

}  // namespace
