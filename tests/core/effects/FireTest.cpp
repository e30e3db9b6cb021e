// Fire trails and explosions: element logic, the renderer's bookkeeping and the pictures it makes.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/colors/GradientManager.h"
#include "core/effects/FireAnimation.h"
#include "core/effects/FireAnimationManager.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using Utils::ColorManagerColor;

// The colours differ so that a check can tell where an element got its own. The ramp's ends differ
// in green alone.
const ColorManagerColor kFirst{0.0f, 0.0f, 1.0f, 1.0f};
const ColorManagerColor kSecond{0.2f, 0.2f, 0.2f, 0.5f};
const ColorManagerColor kRampStart{1.0f, 0.0f, 0.0f, 1.0f};
const ColorManagerColor kRampEnd{1.0f, 1.0f, 0.0f, 1.0f};
// Polygon scales are relative to this radius: a fire of radius 10 has a base scale of 10 / 20 =
// 0.5.
constexpr float kTextureRadius = 20.0f;

bool sameColour(const ColorManagerColor& a, const ColorManagerColor& b, float tolerance = 1e-5f) {
    return std::fabs(a.red - b.red) <= tolerance && std::fabs(a.green - b.green) <= tolerance &&
           std::fabs(a.blue - b.blue) <= tolerance && std::fabs(a.alpha - b.alpha) <= tolerance;
}

// Gives each test a manager that draws into a node of the scene, and helpers for the two kinds of
// animation. A trail is fed through its handle and stays registered when empty; an explosion gets
// its elements at once and is dropped when the last one has finished. Effects advance by manager
// draws: one draw moves a burning element one step.
class FireEffects : public eng::testkit::EngineFixture {
  protected:
    // The base comes first because scene() needs it. Seeding the shared generator makes its
    // numbers repeat from run to run.
    void SetUp() override {
        EngineFixture::SetUp();
        eng::SharedRandom::seed(7);
        node = eng::Node::create();
        scene()->addChild(node);
        manager = std::make_unique<FireAnimationManager>();
        manager->setOpenGLView(node);
        manager->createFireBufferAndTextureWithRadius(kTextureRadius);
        // Eleven steps are numbered 0 to 10, which is why the tests look a colour up with int(t *
        // 10).
        ramp.initWithStartColorStruct(kRampStart, kRampEnd, 11);
    }
    // The manager goes first, while the engine that its texture and sprites depend on is still up.
    void TearDown() override {
        manager.reset();
        EngineFixture::TearDown();
    }

    // Builds an animation that is not registered yet. The gradient is copied, so the shared ramp
    // can serve several animations.
    std::unique_ptr<FireAnimation> newAnimation(bool removeWhenEmpty) {
        auto animation = std::make_unique<FireAnimation>();
        animation->removeWhenEmpty = removeWhenEmpty;
        animation->firstColor = kFirst;
        animation->secondColor = kSecond;
        animation->gradient.doCopyFrom(ramp);
        return animation;
    }
    // The manager's fireType must be set before adding, since the new animation takes its type
    // from it.
    FireAnimationHandle trail(int fireType) {
        manager->fireType = fireType;
        return manager->addFireAnimation(newAnimation(false));
    }
    // The manager owns the animation once it is added, so the elements are created through the
    // handle.
    FireAnimationHandle explosion(eng::Vec2 centre, float radius) {
        FireAnimationHandle handle = manager->addFireAnimation(newAnimation(true));
        handle.get()->createExplosionOfRadius(radius, centre);
        return handle;
    }
    void draws(int n) {
        for (int i = 0; i < n; ++i) manager->draw();
    }
    // A bad index makes at() throw, so a wrong element count fails the test instead of reading
    // past the end.
    static ExplosionFire* explosionAt(FireAnimation* animation, size_t index) {
        return animation->elements.at(index).explosion;
    }
    // Sprites the node shows: finished elements keep theirs hidden in the node for reuse.
    size_t shown() const {
        size_t n = 0;
        for (eng::Node* child : node->children()) n += child->isVisible() ? 1 : 0;
        return n;
    }

    eng::Node* node = nullptr;
    std::unique_ptr<FireAnimationManager> manager;
    Utils::GradientManager ramp;
};

// Feeds a trail of each type six times without drawing, so no element finishes and the counts add
// up. Types 1 and 2 make a flame on each call. Coloured elements come on every second call for
// types 1, 3 and 5 and on every third for type 4. Type 0 is inactive and makes nothing.
TEST_F(FireEffects, EachFireTypeMakesItsFlamesAndColouredElements) {
    struct Case {
        int fireType;
        std::vector<int> colouredAfterCall;  // after calls 1 to 6
        int flames;
        ColorManagerColor colour;
        // Bounds for the base opacity. Rows without coloured elements never use them or the
        // colour.
        float lowestOpacity, highestOpacity;
    };
    const Case cases[] = {
        {1, {0, 1, 1, 2, 2, 3}, 6, kSecond, 0.25f, 0.5f}, {2, {0, 0, 0, 0, 0, 0}, 6, {}, 0, 0},
        {3, {0, 1, 1, 2, 2, 3}, 0, kFirst, 0.2f, 0.4f},   {4, {0, 0, 1, 1, 1, 2}, 0, kFirst, 0.05f, 0.2f},
        {5, {0, 1, 1, 2, 2, 3}, 0, kFirst, 0.0f, 0.0f},   {0, {0, 0, 0, 0, 0, 0}, 0, {}, 0, 0},
    };
    const eng::Vec2 point(100, 80);
    const float radius = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fire type " << c.fireType);
        FireAnimationHandle handle = trail(c.fireType);
        FireAnimation* animation = handle.get();
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->fireType, c.fireType);
        EXPECT_EQ(animation->isActive(), c.fireType != 0);
        for (int call = 0; call < 6; ++call) {
            handle.createFire(radius, point);
            int coloured = 0;
            for (const FirePtrType& e : animation->elements) coloured += e.fire->fixedColor ? 1 : 0;
            EXPECT_EQ(coloured, c.colouredAfterCall[static_cast<size_t>(call)]) << "after call " << call + 1;
        }
        int flames = 0;
        // This is 0.5, so flames scale between 0.5 x 1.6 x 0.6 = 0.48 and 0.8, and coloured
        // elements between 0.25 and 0.5. The small margins absorb float rounding at the ends of
        // the ranges.
        const float base = radius / kTextureRadius;
        for (const FirePtrType& e : animation->elements) {
            ASSERT_NE(e.fire, nullptr);
            const Fire& fire = *e.fire;
            EXPECT_EQ(fire.texture, manager->texture.get());
            EXPECT_EQ(fire.animation, animation);
            if (!fire.fixedColor) {
                ++flames;
                EXPECT_EQ(fire.duration, 25);
                // Flames sit exactly on the fed point, while the coloured elements below are
                // scattered within the radius around it.
                EXPECT_EQ(fire.polygon->position, point);
                EXPECT_GE(fire.baseScale, base * 1.6f * 0.6f - 1e-6f);
                EXPECT_LE(fire.baseScale, base * 1.6f + 1e-6f);
                continue;
            }
            EXPECT_EQ(fire.duration, 60);
            EXPECT_TRUE(sameColour(fire.polygon->color, c.colour));
            EXPECT_GE(fire.baseOpacity, c.lowestOpacity - 1e-6f);
            EXPECT_LE(fire.baseOpacity, c.highestOpacity + 1e-6f);
            EXPECT_GE(fire.baseScale, base * 0.5f - 1e-6f);
            EXPECT_LE(fire.baseScale, base + 1e-6f);
            float distance =
                std::hypot(fire.polygon->position.x - point.x, fire.polygon->position.y - point.y);
            EXPECT_LE(distance, radius + 1e-4f);
        }
        EXPECT_EQ(flames, c.flames);
        manager->reset();
    }
}

// Type 2 makes no coloured elements, so the element count is the flame count. A delay of -2 uses
// up two calls, and from the third on each call adds a flame.
TEST_F(FireEffects, NegativeFlameDelayHoldsBackTheFirstFlames) {
    FireAnimationHandle handle = trail(2);
    handle.get()->flameDelay = -2;
    const std::vector<size_t> flamesAfterCall = {0, 0, 1, 2};
    for (size_t flames : flamesAfterCall) {
        handle.createFire(10, {0, 0});
        EXPECT_EQ(handle.get()->elements.size(), flames);
    }
}

// The arguments after the type are duration, opacity, scale and position. After k draws t is k /
// 25 and the scale (1 - t) x 0.8, so k = 24 leaves 0.032. The colour index is then int(9.6) = 9:
// the 25th draw removes the flame before the ramp's step 10 is reached.
TEST_F(FireEffects, GradientFlameShrinksThroughTheGradientAndIsNeverDrawnAtItsEnd) {
    FireAnimationHandle handle = trail(1);
    Fire* flame = handle.get()->createFireElementOfType(FireElementTypeGradient, 25, 1.0f, 0.8f, {50, 60});
    EXPECT_FALSE(flame->fixedColor);
    for (int k = 1; k <= 24; ++k) {
        manager->draw();
        ASSERT_EQ(handle.get()->elements.size(), 1u) << k;
        float t = static_cast<float>(k) / 25.0f;
        EXPECT_FLOAT_EQ(flame->polygon->scaleX, (1 - t) * 0.8f) << k;
        EXPECT_FLOAT_EQ(flame->polygon->scaleY, (1 - t) * 0.8f) << k;
        EXPECT_TRUE(sameColour(flame->polygon->color, ramp.colorStructForStep(static_cast<int>(t * 10))))
            << k;
        ASSERT_TRUE(flame->sprite);
        // Flames lie one layer above the fixed-colour elements, which use 0.
        EXPECT_EQ(flame->sprite->localZOrder(), 1);
        EXPECT_EQ(flame->sprite->opacity(), 255);
        // The sprite carries the polygon's y scale with its sign turned, as the drawTexture test
        // expects too.
        EXPECT_FLOAT_EQ(flame->sprite->scaleY(), -(1 - t) * 0.8f);
    }
    EXPECT_EQ(shown(), 1u);
    manager->draw();
    EXPECT_TRUE(handle.get()->elements.empty());
    EXPECT_EQ(shown(), 0u);
    // A trail that is still held stays registered while empty.
    EXPECT_TRUE(handle.isValid());
}

// At step 30 of 60 the opacity of 0.4 has halved to 0.2 and the scale has grown from 0.5 to 0.75.
// The colour does not follow the gradient.
TEST_F(FireEffects, FixedColourElementGrowsWhileItFades) {
    FireAnimationHandle handle = trail(3);
    Fire* element =
        handle.get()->createFireElementOfType(FireElementTypeFirstColor, 60, 0.4f, 0.5f, {50, 60});
    EXPECT_TRUE(element->fixedColor);
    EXPECT_TRUE(sameColour(element->polygon->color, kFirst));
    draws(30);
    EXPECT_FLOAT_EQ(element->opacity, 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(element->polygon->scaleX, 0.25f + 0.5f);
    EXPECT_TRUE(sameColour(element->polygon->color, kFirst));
    ASSERT_TRUE(element->sprite);
    EXPECT_EQ(element->sprite->localZOrder(), 0);
    EXPECT_EQ(element->sprite->opacity(), 51);  // 0.2 x 255, truncated
    EXPECT_EQ(element->sprite->color(), eng::Color3B(0, 0, 255));
}

// A duration of 1 ends on its only step. Zero and negative ones must end there too, or an element
// whose step count never equals its duration would burn for ever.
TEST_F(FireEffects, ShortDurationsFinishOnTheFirstStepUndrawn) {
    const int durations[] = {1, 0, -3};
    for (int duration : durations) {
        SCOPED_TRACE(testing::Message() << "duration " << duration);
        FireAnimationHandle handle = trail(1);
        handle.get()->createFireElementOfType(FireElementTypeGradient, duration, 1.0f, 1.0f, {10, 10});
        manager->draw();
        EXPECT_TRUE(handle.get()->elements.empty());
        EXPECT_EQ(shown(), 0u);
        manager->reset();
    }
}

// A finished element waits, cleared, for the next element of its kind: the next one is the same
// object with the same polygon and sprite, in the state of a new element, shown on top again.
TEST_F(FireEffects, FinishedElementsAreReusedAsNewOnes) {
    FireAnimationHandle handle = trail(3);
    FireAnimation* animation = handle.get();
    // With a duration of 2 it is still alive after one draw, when its sprite can be fetched, and
    // finishes on the second.
    Fire* first = animation->createFireElementOfType(FireElementTypeFirstColor, 2, 0.4f, 0.5f, {50, 60});
    // Made after the first one, so its sprite is drawn above it; it outlives it.
    Fire* older = animation->createFireElementOfType(FireElementTypeFirstColor, 30, 1.0f, 1.0f, {0, 0});
    Shapes::Polygon* polygon = first->polygon.get();
    manager->draw();
    eng::Sprite* sprite = first->sprite.get();
    ASSERT_NE(sprite, nullptr);
    manager->draw();  // the first one's second and last step
    ASSERT_EQ(animation->elements.size(), 1u);
    EXPECT_EQ(manager->spareElementCount(), 1u);
    EXPECT_FALSE(sprite->isVisible());

    // Colour type, duration, opacity, scale and position all differ from the first use, so a value
    // left over from it would show below.
    Fire* again = animation->createFireElementOfType(FireElementTypeSecondColor, 60, 0.3f, 0.8f, {5, 6});
    EXPECT_EQ(again, first);
    EXPECT_NE(again, older);
    EXPECT_EQ(manager->spareElementCount(), 0u);
    EXPECT_EQ(again->polygon.get(), polygon);
    EXPECT_EQ(again->currentStep, 0);
    EXPECT_EQ(again->duration, 60);
    EXPECT_FALSE(again->finished);
    EXPECT_TRUE(again->fixedColor);
    EXPECT_TRUE(sameColour(again->polygon->color, kSecond));
    EXPECT_EQ(again->polygon->position, eng::Vec2(5, 6));
    EXPECT_FLOAT_EQ(again->polygon->scaleX, 0.8f);
    manager->draw();
    EXPECT_EQ(again->sprite.get(), sprite);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->position(), eng::Vec2(5, 6));
    EXPECT_EQ(shown(), 2u);
    // Both sprites have z order 0, so their order within the node decides which is on top. Sorting
    // settles that order before the last child is read.
    node->sortAllChildren();
    EXPECT_EQ(node->children().back(), sprite);  // now above the element made before it
    EXPECT_EQ(node->childrenCount(), 2u);        // no sprite was added for it

    // Explosion puffs are kept apart from burning elements.
    FireAnimationHandle boom = explosion({10, 10}, 30);
    // Puffs run for 58 steps, so all 21 elements are waiting by now. The count below is a minimum
    // because finished trail elements wait as well.
    draws(60);
    EXPECT_FALSE(boom.isValid());
    EXPECT_GE(manager->spareElementCount(), 21u);
    FireAnimationHandle second = explosion({20, 20}, 30);
    EXPECT_EQ(second.get()->elements.size(), 21u);
    EXPECT_TRUE(explosionAt(second.get(), 0)->isFlash);
    // The puffs had moved on to phase 1 in their first life, so the phase has to start over along
    // with the step.
    EXPECT_EQ(explosionAt(second.get(), 1)->phase, 0);
    EXPECT_EQ(explosionAt(second.get(), 1)->currentStep, 0);
}

// The flash lasts 20 steps; the 20 puffs fly out for 8 and drift for 50, 58 in all. The first 20
// draws remove the flash, 37 more reach step 57 with the puffs still there, and the next one ends
// them. With removeWhenEmpty set, the manager drops the animation in that same draw.
TEST_F(FireEffects, ExplosionRunsTwentyOneElementsThenLeavesItsRenderer) {
    FireAnimationHandle handle = explosion({160, 120}, 60);
    FireAnimation* animation = handle.get();
    ASSERT_EQ(animation->elements.size(), 21u);
    EXPECT_TRUE(explosionAt(animation, 0)->isFlash);
    for (size_t i = 1; i < 21; ++i) EXPECT_FALSE(explosionAt(animation, i)->isFlash) << i;

    draws(19);
    EXPECT_EQ(animation->elements.size(), 21u);
    manager->draw();
    ASSERT_EQ(animation->elements.size(), 20u);
    for (const FirePtrType& e : animation->elements) EXPECT_FALSE(e.explosion->isFlash);
    draws(37);
    EXPECT_TRUE(handle.isValid());
    EXPECT_EQ(animation->elements.size(), 20u);
    // The flash's sprite may still be a hidden child of the node, so visible children are counted.
    EXPECT_EQ(shown(), 20u);
    manager->draw();  // the 58th
    EXPECT_FALSE(handle.isValid());
    EXPECT_TRUE(manager->animations.empty());
    EXPECT_EQ(shown(), 0u);
}

// At step 5 of 20 t is 0.25: the scale is 0.25 x 1.5 x 40 / 20 = 0.75, the opacity 0.75 x 0.8 =
// 0.6 and the colour the ramp's step int(2.5) = 2.
TEST_F(FireEffects, FlashGrowsAndFadesAtTheCentre) {
    const float radius = 40;
    FireAnimationHandle handle = explosion({100, 100}, radius);
    ExplosionFire* flash = explosionAt(handle.get(), 0);
    draws(5);
    float t = 5.0f / 20.0f;
    EXPECT_FLOAT_EQ(flash->polygon->scaleX, t * 1.5f * radius / kTextureRadius);
    EXPECT_FLOAT_EQ(flash->opacity, (1 - t) * 0.8f);
    EXPECT_EQ(flash->polygon->position, eng::Vec2(100, 100));
    EXPECT_TRUE(sameColour(flash->polygon->color, ramp.colorStructForStep(static_cast<int>(t * 10))));
    EXPECT_FLOAT_EQ(flash->polygon->rotation, 0.0f);
}

// Twenty puffs share the circle at 2 pi / 20 = 0.314 radians apart. Index 0 is the flash, so the
// puff at index i has the angle (i - 1) x 0.314, and the four cases stand at 0, 90, 180 and 270
// degrees.
TEST_F(FireEffects, PuffsFlyOutAroundTheCentreStartingStraightUp) {
    const eng::Vec2 centre(100, 100);
    const float radius = 50;
    FireAnimationHandle handle = explosion(centre, radius);
    FireAnimation* animation = handle.get();
    struct Case {
        size_t index;
        float angle;
    };
    const Case cases[] = {{1, 0.0f}, {6, 5 * 0.31415927f}, {11, 10 * 0.31415927f}, {16, 15 * 0.31415927f}};
    for (const Case& c : cases) {
        const ExplosionFire* puff = explosionAt(animation, c.index);
        eng::Vec2 out = puff->endPosition - centre;
        float distance = std::hypot(out.x, out.y);
        // The reach varies between 0.15 and 0.5 of the radius, here 7.5 to 25.
        EXPECT_GE(distance, 0.15f * radius - 1e-3f) << c.index;
        EXPECT_LE(distance, 0.5f * radius + 1e-3f) << c.index;
        // Turned counter-clockwise from straight up by the puff's angle.
        EXPECT_NEAR(out.x, -distance * std::sin(c.angle), 1e-3) << c.index;
        EXPECT_NEAR(out.y, distance * std::cos(c.angle), 1e-3) << c.index;
        // Outward speed per step, 0.3 here, on top of a rise of 50 / 100 x 0.2 = 0.1. The puff
        // going up therefore drifts at 0.4 and the one going down at -0.2.
        float s = radius / 100 * 0.6f;
        EXPECT_NEAR(puff->velocity.x, -s * std::sin(c.angle), 1e-5) << c.index;
        EXPECT_NEAR(puff->velocity.y, radius / 100 * 0.2f + s * std::cos(c.angle), 1e-5) << c.index;
        EXPECT_GE(puff->maximumScale, 0.1f * radius / kTextureRadius - 1e-6f);
        EXPECT_LE(puff->maximumScale, 0.3f * radius / kTextureRadius + 1e-6f);
    }
    // At the end of the fly-out a puff sits at its end position with its full scale.
    draws(8);
    const ExplosionFire* first = explosionAt(animation, 1);
    // The phase turns at the end of the eighth step, before any drift has been added.
    EXPECT_EQ(first->phase, 1);
    EXPECT_NEAR(first->polygon->position.x, first->endPosition.x, 1e-4);
    EXPECT_NEAR(first->polygon->position.y, first->endPosition.y, 1e-4);
    EXPECT_FLOAT_EQ(first->polygon->scaleX, first->maximumScale);
    // The first drift step moves the puff by one velocity, here 0.4 upwards, and adds 0.001 to its
    // scale.
    draws(1);
    EXPECT_NEAR(first->polygon->position.y, first->endPosition.y + first->velocity.y, 1e-4);
    EXPECT_FLOAT_EQ(first->polygon->scaleX, first->maximumScale + 0.001f);
}

// The colour reached at the end of the fly-out is kept and blended into the second colour, alpha
// included. For the ramp the halfway colour averages yellow and grey to (0.6, 0.6, 0.1, 0.75).
TEST_F(FireEffects, PuffDriftsFromTheGradientsLastColourToTheSecondColour) {
    const ColorManagerColor keys[] = {{0, 1, 0, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}};
    Utils::GradientManager list;
    list.initWithColorStructs(keys, 3);
    struct Case {
        const char* what;
        const Utils::GradientManager* gradient;
        ColorManagerColor driftStart;
    };
    const Case cases[] = {{"linear ramp: its end colour", &ramp, kRampEnd},
                          {"colour list: its first key colour", &list, keys[0]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto animation = newAnimation(true);
        animation->gradient.doCopyFrom(*c.gradient);
        FireAnimationHandle handle = manager->addFireAnimation(std::move(animation));
        handle.get()->createExplosionOfRadius(50, {100, 100});
        const ExplosionFire* puff = explosionAt(handle.get(), 5);
        draws(8);
        EXPECT_TRUE(sameColour(puff->phaseEndColor, c.driftStart));
        draws(25);  // halfway through the drift
        ColorManagerColor half{(c.driftStart.red + kSecond.red) / 2, (c.driftStart.green + kSecond.green) / 2,
                               (c.driftStart.blue + kSecond.blue) / 2,
                               (c.driftStart.alpha + kSecond.alpha) / 2};
        EXPECT_TRUE(sameColour(puff->polygon->color, half, 1e-5f));
        // The drift has 50 steps, so 25 of them halve an opacity that starts at 0.8.
        EXPECT_FLOAT_EQ(puff->opacity, 0.5f * 0.8f);
        manager->reset();
    }
}

// The explosion is registered first and leaves the list during the 58th draw. The trail behind it
// must still be stepped exactly once: 57 would mean it was skipped, 59 that it was drawn twice.
// Its duration of 100 keeps its own end out of the way.
TEST_F(FireEffects, RemovalDuringDrawStillDrawsTheNextAnimationOnce) {
    FireAnimationHandle boom = explosion({50, 50}, 30);
    FireAnimationHandle burning = trail(3);
    Fire* element =
        burning.get()->createFireElementOfType(FireElementTypeFirstColor, 100, 0.5f, 1.0f, {0, 0});
    draws(57);
    EXPECT_EQ(element->currentStep, 57);
    manager->draw();
    EXPECT_FALSE(boom.isValid());
    ASSERT_TRUE(burning.isValid());
    EXPECT_EQ(element->currentStep, 58);
}

TEST_F(FireEffects, DrawTextureMakesASpriteOnceThenOnlyUpdatesIt) {
    auto polygon = ForwardRefPtr<Shapes::Polygon>(Shapes::Polygon::create());
    polygon->position = {30, 40};
    polygon->scaleX = 0.5f;
    polygon->scaleY = 2.0f;
    polygon->rotation = 1.0f;
    // The alpha of 0 does not reach the sprite: its opacity comes from the argument below, 0.5 x
    // 255 truncated to 127. The channels are truncated too, 0.1 x 255 = 25.5 to 25.
    polygon->color = {1.0f, 0.5f, 0.1f, 0.0f};
    // The arguments after the polygon are the opacity, whether to tint, the sprite to reuse and
    // the z order. A null sprite asks for a new one.
    eng::Sprite* sprite = manager->drawTexture(manager->texture.get(), polygon.get(), 0.5f, true, nullptr, 7);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->parent(), node);
    EXPECT_EQ(sprite->localZOrder(), 7);
    EXPECT_EQ(sprite->position(), eng::Vec2(30, 40));
    EXPECT_FLOAT_EQ(sprite->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->scaleY(), -2.0f);
    EXPECT_FLOAT_EQ(sprite->rotation(), 57.29578f);
    EXPECT_EQ(sprite->opacity(), 127);
    EXPECT_EQ(sprite->color(), eng::Color3B(255, 127, 25));

    polygon->position = {1, 2};
    polygon->color = {0, 0, 0, 1};
    // With a sprite passed in, position and opacity are updated, but the z order argument is
    // ignored: 7 stays.
    eng::Sprite* again = manager->drawTexture(manager->texture.get(), polygon.get(), 1.0f, false, sprite, -4);
    EXPECT_EQ(again, sprite);
    EXPECT_EQ(node->childrenCount(), 1u);
    EXPECT_EQ(sprite->localZOrder(), 7);
    EXPECT_EQ(sprite->position(), eng::Vec2(1, 2));
    EXPECT_EQ(sprite->opacity(), 255);
    EXPECT_EQ(sprite->color(), eng::Color3B(255, 127, 25));  // not tinted this time
}

TEST_F(FireEffects, ResetMakesHeldTrailsStaleAndEmptiesTheNode) {
    FireAnimationHandle burning = trail(1);
    for (int i = 0; i < 4; ++i) {
        burning.createFire(10, {100, 100});
        manager->draw();
    }
    FireAnimationHandle boom = explosion({50, 50}, 30);
    manager->draw();
    EXPECT_GT(shown(), 20u);

    manager->reset();
    EXPECT_TRUE(manager->animations.empty());
    EXPECT_EQ(node->childrenCount(), 0u);  // kept elements go too
    EXPECT_FALSE(burning.isValid());
    EXPECT_FALSE(boom.isValid());
    // Feeding or letting go after the reset does nothing, even once a new trail is registered.
    FireAnimationHandle fresh = trail(1);
    burning.createFire(10, {100, 100});
    burning.letGo();
    EXPECT_TRUE(fresh.get()->elements.empty());
    EXPECT_FALSE(fresh.get()->removeWhenEmpty);
    ASSERT_EQ(manager->animations.size(), 1u);
}

// Letting go invalidates the one handle it is called on and sets removeWhenEmpty; a copy stays
// valid while the trail is registered. One draw before and 23 after bring the flame to step 24,
// and the 25th removes flame and trail together.
TEST_F(FireEffects, LettingGoDropsTheTrailOnceItsElementsHaveFinished) {
    FireAnimationHandle burning = trail(2);
    FireAnimationHandle kept = burning;
    burning.createFire(10, {100, 100});  // one flame of 25 steps
    manager->draw();
    burning.letGo();
    EXPECT_FALSE(burning.isValid());
    ASSERT_TRUE(kept.isValid());
    EXPECT_TRUE(kept.get()->removeWhenEmpty);
    draws(23);
    EXPECT_TRUE(kept.isValid());
    manager->draw();
    EXPECT_FALSE(kept.isValid());
    EXPECT_TRUE(manager->animations.empty());
}

TEST_F(FireEffects, RemovingAnimations) {
    FireAnimationHandle a = trail(1);
    FireAnimationHandle b = trail(1);
    // Lives on the stack and is never added, so the manager must not try to delete it.
    FireAnimation stranger;
    manager->removeFireAnimation(&stranger);  // not registered: left alone
    EXPECT_EQ(manager->animations.size(), 2u);
    a.get()->removeFromManager();
    EXPECT_FALSE(a.isValid());
    ASSERT_TRUE(b.isValid());
    manager->removeFireAnimation(b.get());
    EXPECT_TRUE(manager->animations.empty());
    // A null animation is not registered and gives back an invalid handle.
    EXPECT_FALSE(manager->addFireAnimation(nullptr).isValid());
}

// ---- Pictures --------------------------------------------------------------------------------------

struct Probe {
    int x, y;
    // Lit expects the white of the texture, unlit the black background behind it.
    bool lit;
    const char* what;
};

// Checks element textures by their pixels. At 80 x 80 the sprite covers x 120 to 200 and y 80 to
// 160 on the screen, and the probes are given in those screen coordinates.
class FireTextures : public FireEffects {
  protected:
    // Shows the renderer's element texture (80 x 80 for radius 40) centred at (160, 120).
    void showTexture(const char* name) {
        // A failed ASSERT returns from this helper alone; the calling test goes on to its probes.
        ASSERT_TRUE(manager->texture && manager->texture->renderTarget);
        eng::Sprite* sprite = eng::Sprite::createWithTexture(manager->texture->renderTarget->texture());
        sprite->setPosition(160, 120);
        scene()->addChild(sprite);
        // The probes read the screen, so a frame with the new sprite in it has to be rendered
        // first.
        step();
        dumpFrame(name);
    }
    void expectProbes(const std::vector<Probe>& probes) {
        for (const Probe& p : probes) {
            eng::Color4B expected = p.lit ? eng::Color4B{255, 255, 255, 255} : eng::Color4B{0, 0, 0, 255};
            EXPECT_TRUE(pixelNear(p.x, p.y, expected, 3)) << p.what << " at " << p.x << "," << p.y;
        }
    }
};

TEST_F(FireTextures, DiscTexture) {
    manager->createFireBufferAndTextureWithRadius(40);
    EXPECT_EQ(manager->texture->width, 80);
    EXPECT_FLOAT_EQ(manager->textureRadius, 40.0f);
    showTexture("fire_texture_disc");
    // The point (185, 145) is (25, 25) off the centre, about 35.4 away and within 40. The point
    // (124, 84) is (36, 36) off, about 50.9 away and outside.
    expectProbes({{160, 120, true, "centre"},
                  {195, 120, true, "right edge"},
                  {185, 145, true, "inside the disc off the axes"},
                  {124, 84, false, "corner of the box"}});
}

TEST_F(FireTextures, FourCornersStandOnACorner) {
    // Corners lie on the circle from angle 0 on, so four make a diamond where |dx| + |dy| is at
    // most 40. An offset of (25, 25) gives 50 and stays dark.
    manager->createHexagonFireBufferAndTextureWithRadius(40, 4);
    showTexture("fire_texture_square");
    expectProbes({{160, 120, true, "centre"},
                  {196, 120, true, "corner at (2R, R)"},
                  {160, 156, true, "corner at (R, 2R)"},
                  {124, 120, true, "corner at (0, R)"},
                  {160, 84, true, "corner at (R, 0)"},
                  {185, 145, false, "inside a disc, outside the diamond"}});
}

TEST_F(FireTextures, FiveCornersPointRight) {
    // For radius 40 the left side is about 7.6 from the texture's left edge, or x = 127.6 on the
    // screen. The probes at 123 and 132 lie on either side of it.
    manager->createHexagonFireBufferAndTextureWithRadius(40, 5);
    showTexture("fire_texture_pentagon");
    // The left side stands at x = R (1 + cos 144 degrees), about 0.19 R.
    expectProbes({{160, 120, true, "centre"},
                  {197, 120, true, "corner pointing right"},
                  {123, 120, false, "left of the left side"},
                  {132, 120, true, "right of the left side"}});
}

TEST_F(FireTextures, FewerThanTwoCornersGiveAnEmptyPicture) {
    // A single corner encloses no area. The texture must still exist, with nothing drawn on it, or
    // showTexture would fail.
    manager->createHexagonFireBufferAndTextureWithRadius(40, 1);
    showTexture("fire_texture_empty");
    expectProbes({{160, 120, false, "centre"}});
}

// The counter runs on through the three stops, so the pictures show 3, 12 and 40 draws in total.
// The trail's point moves 4 to the right per draw and ends at 40 + 4 x 39 = 196.
TEST_F(FireEffects, ExplosionFramesOnScreen) {
    manager->createFireBufferAndTextureWithRadius(30);
    explosion({160, 120}, 120);
    FireAnimationHandle burning = trail(1);
    const int frames[] = {3, 12, 40};
    int done = 0;
    for (int frame : frames) {
        for (; done < frame; ++done) {
            burning.createFire(12, {40.0f + 4.0f * static_cast<float>(done), 40});
            manager->draw();
        }
        step();
        dumpFrame("explosion_frame_" + std::to_string(frame));
        // At step 3 of 20 the flash has an opacity of 0.85 x 0.8 = 0.68 and the ramp's step 1,
        // nearly pure red. Over black that alone gives a red of about 173 and no blue.
        if (frame == 3) {
            // The flash: the gradient's early red at the centre, over the black background.
            eng::Color4B centre = pixel(160, 120);
            EXPECT_GT(centre.r, 120) << "flash at the centre";
            EXPECT_LT(centre.b, 40);
        }
    }
    // The trail's flames are drawn near its last point, the explosion has spread out.
    eng::Color4B nearTrail = pixel(40 + 4 * 39, 40);
    // Red and green are added because flames turn from red towards yellow as they age, and either
    // should pass.
    EXPECT_GT(nearTrail.r + nearTrail.g, 100);
}

}  // namespace
