// The ragdoll builder: part sizes and places, the pins and their ranges once loose, the part
// flags, draw orders, weapons, picture reuse, and which way up the part pictures stand.
#include "CharacterFixture.h"

#include <box2d/b2_revolute_joint.h>

#include <array>

namespace {

using namespace character_test;

b2RevoluteJoint* revolute(CuttablePin* pin) {
    return pin && pin->box2dJoint && pin->box2dJoint->GetType() == e_revoluteJoint
               ? static_cast<b2RevoluteJoint*>(pin->box2dJoint)
               : nullptr;
}

TEST_F(Characters, AtHeight100TheRagdollStandsFromSolesToHeadTopWithItsPartsWhereTheyHang) {
    emptyLevel();
    Victim* v = ragdoll(100.0f, Vec2(0, 0), false, true);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->parts.size(), 12u);
    struct Row {
        Part part;
        Vec2 centre;
        eng::Size size;
    } rows[] = {
        {kBody, {0, 4.63f}, {36, 39.26f}},
        {kLeftArm, {-18, 12.297f}, {9, 20}},
        {kRightArm, {18, 12.297f}, {9, 20}},
        {kLeftForeArm, {-18, -7.703f}, {9, 20}},
        {kRightForeArm, {18, -7.703f}, {9, 20}},
        {kLeftLeg, {-6.75f, -23.75f}, {9, 17.5f}},
        {kRightLeg, {6.75f, -23.75f}, {9, 17.5f}},
        {kLeftBottomLeg, {-6.75f, -41.25f}, {9, 17.5f}},
        {kRightBottomLeg, {6.75f, -41.25f}, {9, 17.5f}},
        {kLeftFoot, {0, -47.75f}, {4.5f, 4.5f}},
        {kRightFoot, {13.5f, -47.75f}, {4.5f, 4.5f}},
        {kHead, {0, 37.13f}, {23.4f, 25.74f}},
    };
    float soles = 1e9f, top = -1e9f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part);
        KillablePart* p = v->parts[row.part];
        const Vec2 centre = levelPoint(p->position);
        EXPECT_NEAR(centre.x, row.centre.x, 1e-3);
        EXPECT_NEAR(centre.y, row.centre.y, 1e-3);
        const eng::Size size = p->containingBox().size;
        EXPECT_NEAR(size.width, row.size.width, 1e-3);
        EXPECT_NEAR(size.height, row.size.height, 1e-3);
        soles = std::min(soles, centre.y - 0.5f * size.height);
        top = std::max(top, centre.y + 0.5f * size.height);
    }
    EXPECT_NEAR(soles, -50.0f, 1e-3);
    EXPECT_NEAR(top, 50.0f, 1e-3);
    // The skin's weapon and throwing-star sizes at that height.
    EXPECT_EQ(enemy.weaponSize, eng::Size(32, 96));
    EXPECT_NEAR(enemy.throwingStarSize.width, 13.5f, 1e-4);
    EXPECT_NEAR(enemy.throwingStarSize.height, 13.5f, 1e-4);

    // The feet point forward from their bottom legs: towards +x, or −x once mirrored.
    Victim* m = ragdoll(100.0f, Vec2(100, 0), true, true);
    ASSERT_TRUE(m);
    for (Victim* c : {v, m}) {
        const float forward = c == m ? -1.0f : 1.0f;
        EXPECT_NEAR(c->parts[kLeftFoot]->position.x - c->parts[kLeftBottomLeg]->position.x, forward * 6.75f,
                    1e-3);
        EXPECT_NEAR(c->parts[kRightFoot]->position.x - c->parts[kRightBottomLeg]->position.x, forward * 6.75f,
                    1e-3);
        EXPECT_NEAR(levelPoint(c->parts[kRightFoot]->position).y, -47.75f, 1e-3);
    }
}

TEST_F(Characters, ElevenPinsStartFixedAndTheEightLimbPinsOpenToTheirRangesOnceAwake) {
    emptyLevel();
    struct Range {
        Part part;  // the part the pin holds
        bool limited;
        float lower, upper;
    };
    const float elbow = 1.884956f, hip = 0.942478f, knee = 2.513274f;
    const std::array<Range, 8> facingRight = {{{kLeftArm, false, 0, 0},
                                               {kRightArm, false, 0, 0},
                                               {kLeftForeArm, true, 0, elbow},
                                               {kRightForeArm, true, 0, elbow},
                                               {kLeftLeg, true, -hip, hip},
                                               {kRightLeg, true, -hip, hip},
                                               {kLeftBottomLeg, true, -knee, 0},
                                               {kRightBottomLeg, true, -knee, 0}}};
    const std::array<Range, 8> mirrored = {{{kLeftArm, false, 0, 0},
                                            {kRightArm, false, 0, 0},
                                            {kLeftForeArm, true, -elbow, 0},
                                            {kRightForeArm, true, -elbow, 0},
                                            {kLeftLeg, true, -hip, hip},
                                            {kRightLeg, true, -hip, hip},
                                            {kLeftBottomLeg, true, 0, knee},
                                            {kRightBottomLeg, true, 0, knee}}};
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror ? "mirrored" : "facing right");
        const size_t pinsBefore = view->pins.size();
        Victim* v = ragdoll(100.0f, Vec2(mirror ? 100 : -100, 0), mirror, true);
        ASSERT_TRUE(v);
        ASSERT_EQ(view->pins.size() - pinsBefore, 11u);
        ASSERT_EQ(v->joints.size(), 8u);
        std::vector<CuttablePin*> pins(view->pins.begin() + static_cast<long>(pinsBefore), view->pins.end());
        for (CuttablePin* pin : pins) {
            b2RevoluteJoint* joint = revolute(pin);
            ASSERT_TRUE(joint);
            EXPECT_TRUE(joint->IsLimitEnabled());
            EXPECT_EQ(joint->GetLowerLimit(), 0.0f);
            EXPECT_EQ(joint->GetUpperLimit(), 0.0f);
            EXPECT_FALSE(joint->GetCollideConnected());
        }
        // The limb pins in building order; the feet's and the head's pins are not among them.
        for (size_t i = 0; i < 8; ++i) EXPECT_EQ(v->joints[i], pins[i]);

        v->setAwake(true);
        const std::array<Range, 8>& ranges = mirror ? mirrored : facingRight;
        for (size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            CuttablePin* pin = v->joints[i];
            EXPECT_EQ(pin->shapeB, v->parts[ranges[i].part]);
            b2RevoluteJoint* joint = revolute(pin);
            EXPECT_EQ(joint->IsLimitEnabled(), ranges[i].limited);
            EXPECT_EQ(pin->swingsFreely, !ranges[i].limited);
            if (!ranges[i].limited) continue;
            EXPECT_FLOAT_EQ(joint->GetLowerLimit(), ranges[i].lower);
            EXPECT_FLOAT_EQ(joint->GetUpperLimit(), ranges[i].upper);
        }
        // The feet and the head stay rigid on their parts.
        const Part rigid[] = {kLeftFoot, kRightFoot, kHead};
        for (size_t i = 8; i < 11; ++i) {
            EXPECT_EQ(pins[i]->shapeB, v->parts[rigid[i - 8]]);
            b2RevoluteJoint* joint = revolute(pins[i]);
            EXPECT_TRUE(joint->IsLimitEnabled());
            EXPECT_EQ(joint->GetLowerLimit(), 0.0f);
            EXPECT_EQ(joint->GetUpperLimit(), 0.0f);
        }
    }
}

TEST_F(Characters, PartsShareTheirCharactersIndexDampingAndLimitsAndOnlyTheFeetEscapeTheBlade) {
    emptyLevel();
    Victim* first = ragdoll(100.0f, Vec2(-100, 0), false, true);
    Victim* v = ragdoll(100.0f, Vec2(100, 0), false, false);
    ASSERT_TRUE(first && v);
    EXPECT_EQ(first->parts[0]->collisionIndex, 1);
    EXPECT_EQ(view->nextCollisionIndex, 2);
    EXPECT_FLOAT_EQ(v->characterScale, 45.0f);
    EXPECT_FLOAT_EQ(v->relativeArea, 45.0f / 40.0f);
    EXPECT_EQ(v->limitBottom, -200.0f);
    EXPECT_FALSE(v->isCuttable) << "armed";
    EXPECT_TRUE(v->isCuttableByGoldenKatana);
    for (size_t i = 0; i < v->parts.size(); ++i) {
        SCOPED_TRACE(i);
        KillablePart* p = v->parts[i];
        const bool foot = i == kLeftFoot || i == kRightFoot;
        EXPECT_EQ(p->ownerVictim.get(), v);
        EXPECT_EQ(p->collisionIndex, 2);
        EXPECT_EQ(p->isBody, i == kBody);
        EXPECT_EQ(p->isHead, i == kHead);
        EXPECT_FALSE(p->isCuttable);
        EXPECT_EQ(p->isCuttableByGoldenKatana, !foot);
        EXPECT_EQ(p->showsBladeImpact, !foot);
        EXPECT_EQ(p->texture != nullptr, !foot) << "the feet have no picture";
        EXPECT_EQ(p->drawnByOwner, true) << "the victim draws it";
        EXPECT_TRUE(p->isWatchedForRest);
        EXPECT_TRUE(p->isBlastable);
        // The world gave the part its limits but left the victim's bottom limit.
        EXPECT_EQ(p->limitBottom, -200.0f);
        EXPECT_EQ(p->limitTop, view->shapeLimitTop);
        ASSERT_TRUE(p->body);
        EXPECT_EQ(p->body->GetType(), b2_dynamicBody);
        EXPECT_FLOAT_EQ(p->body->GetAngularDamping(), i == kBody ? 0.5f : 0.7f);
        EXPECT_EQ(p->body->GetLinearDamping(), 0.0f);
        EXPECT_EQ(p->body->GetFixtureList()->GetFilterData().groupIndex, 3);
        EXPECT_FLOAT_EQ(p->body->GetFixtureList()->GetDensity(), 2.0f);
    }
    // The parts are the victim's to draw: none is among the view's own drawables.
    for (Shapes::Shape* shape : view->drawableShapes) EXPECT_FALSE(dynamic_cast<KillablePart*>(shape));
    EXPECT_EQ(view->victims.size(), 2u);
    EXPECT_EQ(view->victims.at(1), v);
}

TEST_F(Characters, EachCharacterDrawsInABlockOf20FarSideFirstTheFeetAtZero) {
    emptyLevel();
    // Order of a character facing right whose body goes over its near legs (the flag set), by part.
    const std::array<int, 12> layered = {6, 9, 0, 8, 1, 5, 3, 4, 2, 0, 0, 7};
    const std::array<int, 12> bodyBetween = {4, 9, 0, 8, 1, 7, 3, 6, 2, 0, 0, 5};
    const std::array<int, 12> mirroredLayered = {6, 0, 9, 1, 8, 3, 5, 2, 4, 0, 0, 7};
    struct Case {
        bool mirrored, bodyOverFrontLeg;
        const std::array<int, 12>* orders;
    } cases[] = {{false, true, &layered}, {false, false, &bodyBetween}, {true, true, &mirroredLayered}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        enemy.bodyOverFrontLeg = c.bodyOverFrontLeg;
        Victim* v = ragdoll(100.0f, Vec2(-150.0f + 150.0f * static_cast<float>(n / 20), 0), c.mirrored, true);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->themeLayerFlag, c.bodyOverFrontLeg);
        for (size_t i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            const bool foot = i == kLeftFoot || i == kRightFoot;
            const int expected = foot ? 0 : n + (*c.orders)[i];
            EXPECT_EQ(v->parts[i]->drawOrder, expected);
            if (v->parts[i]->texture) {
                EXPECT_EQ(v->parts[i]->texture->zOrder, expected);
                EXPECT_EQ(v->parts[i]->texture->parent, view->victimLayer);
            }
        }
        n += 20;
    }
    // The third character of the level: 40 to 49.
    Victim* third = view->victims.at(2);
    EXPECT_EQ(third->parts[kLeftArm]->drawOrder, 40);
    EXPECT_EQ(third->parts[kRightArm]->drawOrder, 49);
}

TEST_F(Characters, AnArmedEnemyCarriesTheWeaponOnItsFarForearmAndSwingsThatArm) {
    emptyLevel();
    const float a = 9.0f, armLength = 20.0f;
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror ? "mirrored" : "facing right");
        Victim* v = ragdoll(100.0f, Vec2(mirror ? 100 : -100, 0), mirror, false);
        ASSERT_TRUE(v);
        const Part foreArm = mirror ? kRightForeArm : kLeftForeArm;
        const Part arm = mirror ? kRightArm : kLeftArm;
        for (size_t i = 0; i < v->parts.size(); ++i) {
            EXPECT_EQ(v->parts[i]->overlayTexture != nullptr, i == foreArm) << i;
        }
        OpenGLPolygonTexture* weapon = v->parts[foreArm]->overlayTexture.get();
        ASSERT_TRUE(weapon && weapon->polygon);
        EXPECT_EQ(weapon->size, eng::Size(32, 96));
        EXPECT_EQ(weapon->polygon->position, Vec2(0, 0.5f * (96 - 32)));
        EXPECT_NEAR(weapon->position.x, 0.0f, 1e-5);
        EXPECT_NEAR(weapon->position.y, 0.2f * a - 0.5f * armLength, 1e-5);
        EXPECT_FLOAT_EQ(weapon->angle, mirror ? -0.5f * kPi : 0.5f * kPi);
        EXPECT_EQ(weapon->polygon->scaleX, mirror ? -1.0f : 1.0f);

        ASSERT_EQ(v->armParts.size(), 2u);
        EXPECT_EQ(v->armParts[0], v->parts[foreArm]);
        EXPECT_EQ(v->armParts[1], v->parts[arm]);
        // The shoulder on the weapon side.
        const Vec2 torso = levelPoint(v->parts[kBody]->position);
        const Vec2 pivot = levelPoint(v->armPivot);
        EXPECT_NEAR(pivot.x, torso.x + (mirror ? 18.0f : -18.0f), 1e-3);
        EXPECT_NEAR(pivot.y, torso.y + 0.45f * 39.26f - 0.5f * a, 1e-3);
    }
    Victim* unarmed = ragdoll(100.0f, Vec2(0, 0), false, true);
    ASSERT_TRUE(unarmed);
    EXPECT_TRUE(unarmed->armParts.empty());
    for (KillablePart* p : unarmed->parts) EXPECT_FALSE(p->overlayTexture);
}

TEST_F(Characters, ALikeCharacterWithinLessThanOneOfScaleCopiesThePicturesAndOtherwisePaintsItsOwn) {
    // Heights whose scale 0.45 × height lies just under 1.0 and exactly 1.0 above 45.
    const float w = 0.45f * 100.0f;
    float exactlyOne = (w + 1.0f) / 0.45f;
    while (0.45f * exactlyOne - w < 1.0f) exactlyOne = std::nextafter(exactlyOne, 1e9f);
    while (0.45f * exactlyOne - w > 1.0f) exactlyOne = std::nextafter(exactlyOne, 0.0f);
    ASSERT_EQ(0.45f * exactlyOne - w, 1.0f);
    float justUnder = exactlyOne;
    while (0.45f * justUnder - w >= 1.0f) justUnder = std::nextafter(justUnder, 0.0f);

    // Whether every picture of `v` (dead head and weapon included) is a copy of `first`'s.
    auto copies = [](Victim* v, Victim* first) {
        std::vector<std::pair<OpenGLPolygonTexture*, OpenGLPolygonTexture*>> pairs = {
            {v->killedTexture.get(), first->killedTexture.get()}};
        for (size_t i = 0; i < v->parts.size(); ++i) {
            pairs.emplace_back(v->parts[i]->texture.get(), first->parts[i]->texture.get());
            pairs.emplace_back(v->parts[i]->overlayTexture.get(), first->parts[i]->overlayTexture.get());
        }
        size_t shared = 0, pictures = 0;
        for (auto [mine, theirs] : pairs) {
            if (!mine || !theirs) continue;
            ++pictures;
            if (mine != theirs && mine->textureImage == theirs->textureImage) ++shared;
        }
        EXPECT_TRUE(shared == 0 || shared == pictures)
            << "all pictures or none: " << shared << " of " << pictures;
        return pictures > 0 && shared == pictures;
    };
    struct Case {
        const char* what;
        float height;
        bool mirrored, cuttable;
        bool copies;
    } cases[] = {
        {"scale just under 1.0 more", justUnder, false, false, true},
        {"scale exactly 1.0 more", exactlyOne, false, false, false},
        {"mirrored", 100.0f, true, false, false},
        {"unarmed", 100.0f, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyLevel();
        Victim* first = ragdoll(100.0f, Vec2(-150, 0), false, false);
        Victim* v = ragdoll(c.height, Vec2(0, 0), c.mirrored, c.cuttable);
        ASSERT_TRUE(first && v);
        EXPECT_EQ(copies(v, first), c.copies);
        EXPECT_EQ(v->parts[c.mirrored ? kRightForeArm : kLeftForeArm]->overlayTexture != nullptr,
                  !c.cuttable);
        // A copy is shown on the victim layer at the new character's own draw orders.
        for (KillablePart* p : v->parts) {
            if (!p->texture) continue;
            EXPECT_EQ(p->texture->zOrder, p->drawOrder);
            EXPECT_EQ(p->texture->parent, view->victimLayer);
        }
    }
    // The pictures come from the first character that matches.
    emptyLevel();
    Victim* first = ragdoll(100.0f, Vec2(-150, 0), false, false);
    Victim* second = ragdoll(100.0f, Vec2(0, 0), false, false);
    Victim* third = ragdoll(100.0f, Vec2(150, 0), false, false);
    EXPECT_TRUE(copies(second, first));
    EXPECT_TRUE(copies(third, first));
    for (size_t i = 0; i < 12; ++i) {
        if (third->parts[i]->texture) EXPECT_NE(third->parts[i]->texture, second->parts[i]->texture);
    }
}

// Pixels: each part's picture stands upright on its part (its template region's grey mark at the
// region's top left, or top right once mirrored), the head's dark band on top, the weapon's grip
// at the hand. PNGs: ragdoll_pictures*.
TEST_F(Characters, PartPicturesStandUprightOnTheirPartsAndTurnWithThem) {
    emptyLevel();
    view->physicsFrozen = true;
    const float h = 200.0f;
    Victim* right = ragdoll(h, Vec2(-100, 0), false, false);
    Victim* left = ragdoll(h, Vec2(100, 0), true, true);
    ASSERT_TRUE(right && left);
    step();
    dumpFrame("ragdoll_pictures");

    // A point of a part in its own frame, as a frame pixel.
    auto onPart = [&](Victim* v, Part p, float fx, float fy) {
        const eng::Size size = v->parts[p]->containingBox().size;
        return v->parts[p]->position + Vec2(fx * size.width, fy * size.height);
    };
    const Color4B torso = regionColour(enemy, "body");
    // Facing right: the near arm is on the left, drawn from the template's front arm.
    EXPECT_TRUE(viewPixel(onPart(right, kBody, -0.25f, 0.4f), template_picture::kMark)) << "mark top left";
    EXPECT_TRUE(viewPixel(onPart(right, kBody, 0.25f, 0.4f), torso));
    EXPECT_TRUE(viewPixel(onPart(right, kBody, -0.25f, 0.0f), torso)) << "no mark further down";
    EXPECT_TRUE(viewPixel(onPart(left, kBody, 0.25f, 0.4f), template_picture::kMark))
        << "mirrored: top right";
    EXPECT_TRUE(viewPixel(onPart(left, kBody, -0.25f, 0.4f), torso));
    EXPECT_TRUE(viewPixel(onPart(left, kBody, 0.25f, -0.4f), torso)) << "no mark at the bottom";
    EXPECT_TRUE(viewPixel(onPart(right, kLeftForeArm, -0.3f, 0.4f), template_picture::kMark));
    EXPECT_TRUE(viewPixel(onPart(right, kLeftForeArm, 0.0f, -0.4f), regionColour(enemy, "front forearm")));
    // The mirrored character's near leg is its right one, mirrored too.
    EXPECT_TRUE(viewPixel(onPart(left, kRightLeg, 0.3f, 0.4f), template_picture::kMark));
    EXPECT_TRUE(viewPixel(onPart(left, kRightLeg, -0.3f, 0.4f), regionColour(enemy, "front leg")));
    EXPECT_TRUE(viewPixel(onPart(left, kRightLeg, 0.0f, -0.4f), regionColour(enemy, "front leg")));
    // The head: its picture at the width of the head and its margins, the dark band over the top.
    EXPECT_TRUE(viewPixel(onPart(right, kHead, 0.0f, -0.1f), kHeadPx));
    EXPECT_TRUE(viewPixel(onPart(right, kHead, 0.0f, 0.4f), kHeadBandPx));
    EXPECT_TRUE(viewPixel(onPart(right, kHead, 0.0f, 0.6f), kBlackPx)) << "nothing over the head";
    // The weapon leaves the forearm at the hand, a quarter turn from it: grip in the hand, blade
    // forward (towards +x, where the character faces).
    const Vec2 hand = onPart(right, kLeftForeArm, 0.0f, -0.5f) + Vec2(0, 0.2f * 0.2f * 0.45f * h);
    EXPECT_TRUE(viewPixel(hand + Vec2(-16, 0), kGripPx)) << "the grip in the hand";
    EXPECT_TRUE(viewPixel(hand + Vec2(40, 0), kWeaponPx)) << "the blade forward";

    // Turned a quarter counter-clockwise, a torso takes its picture along: the mirrored one's mark,
    // top right before, is now top left.
    KillablePart* body = left->parts[kBody];
    body->rotation = 0.5f * kPi;
    step();
    dumpFrame("ragdoll_pictures_turned");
    EXPECT_TRUE(viewPixel(body->position + Vec2(-20, 20), template_picture::kMark));
    EXPECT_TRUE(viewPixel(body->position + Vec2(20, 20), torso));
    EXPECT_TRUE(viewPixel(body->position + Vec2(20, -20), torso));
}

}  // namespace
