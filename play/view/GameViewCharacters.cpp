// The characters of a level: the ragdolls of enemies, hostages and the hero's own body, and the
// hero's pictures, each painted once from the character's skin.
#include "play/view/GameView.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/physics/Box2DBodyDescriptor.h"
#include "engine/base/Log.h"
#include "play/characters/RagdollPart.h"
#include "play/elements/PieceOutline.h"
#include "themes/character/CharacterTheme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

const float kPi = static_cast<float>(M_PI);
const eng::Color4F kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Angle ranges of the limb pins once the ragdoll is loose (radians).
constexpr float kElbowRange = 1.884956f;  // 108°
constexpr float kHipRange = 0.942478f;    // 54° either way
constexpr float kKneeRange = 2.513274f;   // 144°

// Every ragdoll picture is painted into (0, 0, width, height) of its image, whose sides are the
// texture's size truncated to whole pixels.
using Painter = std::function<void(ForwardRefPtr<Utils::UCGContext>, const eng::Rect&)>;

// Gives a texture its shape and lets painter fill its image. The inner function holds painter and
// texture by reference, so it must be run before createPolygonAndTextureWithSize returns. A null
// texture is skipped, which lets callers pass the result of a failed create().
void paint(OpenGLPolygonTexture* texture, eng::Size size, eng::Vec2 anchor, bool flip,
           const Painter& painter) {
    if (!texture) return;
    texture->createPolygonAndTextureWithSize(
        size, anchor, flip, [&](ForwardRefPtr<Utils::UCGContext> context) {
            // Read inside the callback because the image exists only by then, and its whole-pixel
            // sides can be smaller than the size asked for.
            const eng::Rect rect(0.0f, 0.0f, static_cast<float>(texture->textureImage->width),
                                 static_cast<float>(texture->textureImage->height));
            painter(context, rect);
        });
}

// A negative padding widens the rectangle on all sides, making room for what a skin paints beyond
// the limb's own box.
eng::Rect grown(const eng::Rect& rect, float margin) {
    return Utils::rectWithPadding(-margin, rect);
}

using namespace ragdoll;

// The standing hero: the figure in a box of W × height inset by W ÷ 2 on every side, y from the
// head down, the far arm and leg first.
void drawStandingHero(ForwardRefPtr<Utils::UCGContext> context, CharacterTheme* skin, bool mirrored) {
    // The sizes are read as they stand, so updateSizes must have been called for the wanted height
    // before the picture is painted.
    const CharacterTheme& t = *skin;
    const float w = t.width;
    const float a = t.armWidth;
    // The image is 2w wide and the figure's box is w wide in its middle. So x0 is the box's left
    // edge and xc its centre line: for w = 45 they are 22.5 and 45.
    const float x0 = 0.5f * w, xc = w;
    const eng::Size head = t.headSize, body = t.bodySize, leg = t.legSize, arm = t.armSize;
    const eng::Rect headRect(x0 + 0.5f * (w - head.width), 0.5f * w, head.width, head.height);
    const eng::Rect bodyRect(x0 + 0.5f * (w - body.width), 0.5f * w + head.height, body.width, body.height);
    const float bodyBottom = bodyRect.maxY();
    // The legs stand 0.05w to either side of the centre line, the same gap that createVictim gives
    // its hips.
    const eng::Rect firstLeg(xc - 0.05f * w - leg.width, bodyBottom, leg.width, leg.height);
    const eng::Rect firstBottomLeg(firstLeg.origin.x, firstLeg.maxY(), leg.width, t.bottomLegSize.height);
    const eng::Rect secondLeg(xc + 0.05f * w, bodyBottom, leg.width, leg.height);
    const eng::Rect secondBottomLeg(secondLeg.origin.x, secondLeg.maxY(), leg.width, t.bottomLegSize.height);
    // Only the far arm belongs to this picture, centred on the body's far edge. The near arm is a
    // texture of its own, armTexture, because it turns separately.
    const float backArmX = mirrored ? bodyRect.minX() - 0.5f * a : bodyRect.maxX() - 0.5f * a;
    const eng::Rect upperArm(backArmX, bodyRect.minY() + 0.05f * body.height, a, arm.height);
    const eng::Rect foreArm(backArmX, upperArm.maxY(), a, t.foreArmSize.height);

    skin->drawArmInContext(context, grown(upperArm, t.armMargin), false, mirrored, false);
    skin->drawForeArmInContext(context, grown(foreArm, t.foreArmMargin), false, mirrored, false);
    // Mirroring swaps which leg is the far one, while the two rectangles stay where they are.
    const eng::Rect& backLeg = mirrored ? firstLeg : secondLeg;
    const eng::Rect& backBottomLeg = mirrored ? firstBottomLeg : secondBottomLeg;
    const eng::Rect& frontLeg = mirrored ? secondLeg : firstLeg;
    const eng::Rect& frontBottomLeg = mirrored ? secondBottomLeg : firstBottomLeg;
    skin->drawBottomLegInContext(context, grown(backBottomLeg, t.bottomLegMargin), false, mirrored);
    skin->drawLegInContext(context, grown(backLeg, t.legMargin), false, mirrored);
    auto bodyAndHead = [&] {
        skin->drawBodyInContext(context, grown(bodyRect, t.bodyMargin), mirrored);
        skin->drawHeadInContext(context, grown(headRect, t.headMargin), false, mirrored);
    };
    // Painting order decides what covers what. Some skins have the body hide the top of the near
    // leg, others the reverse; createVictim makes the same choice through its draw orders.
    if (!t.bodyOverFrontLeg) bodyAndHead();
    skin->drawBottomLegInContext(context, grown(frontBottomLeg, t.bottomLegMargin), true, mirrored);
    skin->drawLegInContext(context, grown(frontLeg, t.legMargin), true, mirrored);
    if (t.bodyOverFrontLeg) bodyAndHead();
}

}  // namespace

// A negative index finds nothing, even if a victim carries that same negative value. If two share
// an index, the earlier one in the list is returned.
Victim* GameView::findVictimWithIndex(int index) const {
    if (index < 0) return nullptr;
    for (Victim* victim : victims) {
        if (victim->elementIndex == index) return victim;
    }
    return nullptr;
}

// Tells beforehand whether a character of this height can be built at all, by testing the outline
// of a foot. It leaves the skin sized for this height, so code that uses the skin for another
// height must call updateSizes again.
bool GameView::ragdollFits(CharacterTheme* skin, float height) const {
    if (!skin || !world) return false;
    // The feet are the smallest boxes.
    skin->updateSizes(height);
    // The feet made in createVictim are squares of half a leg width, so half their side is a
    // quarter: a leg 12 wide gives feet of 6 and a half side of 3.
    const float half = 0.25f * skin->legSize.width;
    return pieceOutlineIsBuildable(
        {eng::Vec2(-half, -half), eng::Vec2(half, -half), eng::Vec2(half, half), eng::Vec2(-half, half)},
        world->ratio);
}

// Builds one ragdoll in a fixed order: parts, the pins between them, draw orders, pictures, and
// last its entry in victims. The list keeps the victim alive once the local reference ends. Gives
// null without a skin, a world or a Victim object.
Victim* GameView::createVictim(float height, eng::Vec2 centre, bool mirrored, CharacterTheme* skin,
                               bool cuttable) {
    if (!skin || !world) {
        eng::log("GameView: a character without a skin or a world is not built");
        return nullptr;
    }
    const float w = 0.45f * height;
    // The skin is shared between characters and holds the sizes of the last height asked for, so
    // they are set again before anything is read from it.
    skin->updateSizes(height);
    const CharacterTheme& t = *skin;
    const float a = t.armWidth;
    const float armLength = t.armSize.height;
    const float legWidth = t.legSize.width;
    const float legLength = t.legSize.height;
    const eng::Size bodySize = t.bodySize;
    // Forward is +1 for a character facing right and -1 for a mirrored one; only the feet need it
    // as a factor.
    const float m = mirrored ? -1.0f : 1.0f;

    Victim* source = nullptr;
    for (Victim* earlier : victims) {
        // Whatever changes the pictures has to match: skin, facing, and cuttable, because the
        // uncuttable ones carry a weapon. Widths may differ by less than 1, so 45 and 45.6 share
        // pictures but 45 and 46 do not.
        if (earlier->characterTheme == skin && earlier->mirrored == mirrored &&
            earlier->isCuttable == cuttable && std::fabs(earlier->characterScale - w) < 1.0f) {
            source = earlier;
            break;
        }
    }

    ForwardRefPtr<Victim> victim = Victim::create();
    if (!victim) return nullptr;
    victim->mirrored = mirrored;
    victim->characterTheme = skin;
    victim->characterScale = w;
    victim->themeLayerFlag = t.bodyOverFrontLeg;
    victim->bloodGradient = t.bloodGradient;
    victim->bloodColor = t.bloodColor;
    victim->isCuttable = cuttable;
    victim->isCuttableByGoldenKatana = true;
    // Width measured against 40 scaled units: a w of 60 at a finalScale of 1.5 gives 1.
    victim->relativeArea = w / (finalScale * 40.0f);
    victim->limitBottom = -2.0f * height;
    victim->drawnByOwner = false;
    // Raised once per character and then given to all its parts, so they share one number that
    // differs from the previous character's.
    nextCollisionIndex += 1;

    // Held until the build ends, whatever the world makes of them.
    std::array<ForwardRefPtr<KillablePart>, kPartCount> part;
    // Makes one part and puts it in the world. If the part cannot be created its slot stays null,
    // and the code that follows tests for that. If the world refuses it, this is only logged and
    // the part stays in the victim.
    auto makePart = [&](Part which, eng::Vec2 at, eng::Size size) {
        ForwardRefPtr<KillablePart> made = KillablePart::create();
        if (!made) return;
        made->collisionIndex = nextCollisionIndex;
        // The order of these calls fixes the index of each part in victim->parts, which the
        // picture copying below relies on to pair parts of two characters.
        victim->addPart(made.get());
        if (which == kBody) made->isBody = true;
        if (which == kHead) made->isHead = true;
        if (which == kLeftFoot || which == kRightFoot) {
            // No blade cuts the feet, nor shows its sparks on them.
            made->isCuttable = false;
            made->isCuttableByGoldenKatana = false;
            made->showsBladeImpact = false;
        }
        // A copy for each part, so that a change to one part's fixture does not reach the shared
        // preset.
        made->fixtureDescriptor = victimFixturePreset->copy();
        made->bodyDescriptor = Box2DBodyDescriptor::dynamicBody();
        made->bodyDescriptor->angularDamping = which == kBody ? bodyAngularDamping : victimAngularDamping;
        made->bodyDescriptor->linearDamping = bodyLinearDamping;
        made->position = at;
        made->setAsBox(size);
        if (!world->addShape(made.get())) eng::log("GameView: the world took no part of a character");
        part[which] = made;
    };
    // Each part hangs on its parent by a pin that starts fixed; `joints` takes the limb pins.
    enum class Limb { None, Free, Range };
    // Ties a child to its parent, or does nothing if either is missing. Anchors are relative to
    // each part's own centre.
    auto makePin = [&](Part parent, Part child, eng::Vec2 onParent, eng::Vec2 onChild, Limb limb,
                       float lower = 0.0f, float upper = 0.0f) {
        if (!part[parent] || !part[child]) return;
        ForwardRefPtr<CuttablePin> pin = CuttablePin::create();
        if (!pin) return;
        pin->shapeA = part[parent].get();
        pin->shapeB = part[child].get();
        pin->setLocalAnchorA(onParent);
        pin->localAnchorB = onChild;
        // Neighbouring parts overlap at the joint, so letting them collide would push them apart
        // while the pin pulls them together.
        pin->collideConnected = false;
        // The pin starts rigid, so the figure holds its pose. The freedom or range set next is
        // only stored on the pin for when it is loosened.
        pin->setFixed();
        if (limb == Limb::Free) pin->swingsFreely = true;
        if (limb == Limb::Range) {
            pin->limitLower = lower;
            pin->limitUpper = upper;
        }
        if (!world->addJoint(pin.get())) {
            eng::log("GameView: the world took no pin of a character");
            return;
        }
        // Feet and head use Limb::None and stay out of this list, so whatever works through joints
        // does not touch their pins.
        if (limb != Limb::None) victim->joints.push_back(pin.get());
    };
    // A part stands where its pin's two anchors meet.
    auto hung = [&](Part parent, eng::Vec2 onParent, eng::Vec2 onChild) {
        // Example in y: a body at 100 and 40 high has its hip anchor at -20, and a leg 30 long has
        // its top at 15, so the leg's centre goes to 100 - 20 - 15 = 65. No rotation is
        // considered, as all parts start upright.
        const eng::Vec2 from = part[parent] ? part[parent]->position : centre;
        return from + onParent - onChild;
    };
    auto build = [&](Part parent, Part child, eng::Size size, eng::Vec2 onParent, eng::Vec2 onChild,
                     Limb limb, float lower = 0.0f, float upper = 0.0f) {
        // The part has to come first: its position is worked out from the parent, and the pin
        // needs both ends to exist.
        makePart(child, hung(parent, onParent, onChild), size);
        makePin(parent, child, onParent, onChild, limb, lower, upper);
    };

    // Measured down from the top of the figure: with a height of 100, a head of 25 and a body of
    // 35, the body's centre lies 50 - 25 - 17.5 = 7.5 above the given centre.
    const eng::Vec2 bodyCentre =
        centre + eng::Vec2(0.0f, 0.5f * height - t.headSize.height - 0.5f * bodySize.height);
    makePart(kBody, bodyCentre, bodySize);
    // Puts the top of the arm 0.05 of the body's height below the body's top, as drawStandingHero
    // does for the hero.
    const float shoulderY = 0.45f * bodySize.height - 0.5f * a;
    // Half an arm width below the arm's end, so the arm turns about the middle of its rounded
    // shoulder and not about its tip.
    const eng::Vec2 armTop(0.0f, 0.5f * armLength - 0.5f * a);
    build(kBody, kLeftArm, t.armSize, eng::Vec2(-0.5f * bodySize.width, shoulderY), armTop, Limb::Free);
    build(kBody, kRightArm, t.armSize, eng::Vec2(0.5f * bodySize.width, shoulderY), armTop, Limb::Free);
    // Elbows bend one way only, from straight to 108 degrees. Mirroring swaps and negates the
    // limits, so that the forearm still folds forward.
    const float elbowLower = mirrored ? -kElbowRange : 0.0f;
    const float elbowUpper = mirrored ? 0.0f : kElbowRange;
    const eng::Vec2 elbow(0.0f, -0.5f * armLength), foreArmTop(0.0f, 0.5f * armLength);
    build(kLeftArm, kLeftForeArm, t.foreArmSize, elbow, foreArmTop, Limb::Range, elbowLower, elbowUpper);
    build(kRightArm, kRightForeArm, t.foreArmSize, elbow, foreArmTop, Limb::Range, elbowLower, elbowUpper);
    // Leaves a gap of 0.1w between the legs: with w = 45, each inner edge is 2.25 from the centre
    // line.
    const float hipX = 0.5f * legWidth + 0.05f * w;
    const eng::Vec2 legTop(0.0f, 0.5f * legLength);
    build(kBody, kLeftLeg, t.legSize, eng::Vec2(-hipX, -0.5f * bodySize.height), legTop, Limb::Range,
          -kHipRange, kHipRange);
    build(kBody, kRightLeg, t.legSize, eng::Vec2(hipX, -0.5f * bodySize.height), legTop, Limb::Range,
          -kHipRange, kHipRange);
    // The opposite sign to the elbows, since a knee folds backwards where an elbow folds forwards.
    const float kneeLower = mirrored ? 0.0f : -kKneeRange;
    const float kneeUpper = mirrored ? kKneeRange : 0.0f;
    const eng::Vec2 knee(0.0f, -0.5f * legLength);
    build(kLeftLeg, kLeftBottomLeg, t.bottomLegSize, knee, legTop, Limb::Range, kneeLower, kneeUpper);
    build(kRightLeg, kRightBottomLeg, t.bottomLegSize, knee, legTop, Limb::Range, kneeLower, kneeUpper);
    // The feet point forward; both are built before their pins.
    const eng::Size foot(0.5f * legWidth, 0.5f * legWidth);
    // With a leg width of 12, the ankle is 6 ahead of the lower leg's centre and the heel 3 behind
    // the foot's, so the foot's centre is 9 ahead and the foot covers 6 to 12. Its sole is level
    // with a point half a leg length below the lower leg's centre.
    const eng::Vec2 ankle(m * 0.5f * legWidth, -0.5f * legLength + 0.25f * legWidth);
    const eng::Vec2 heel(-m * 0.25f * legWidth, 0.0f);
    // hung() reads the lower legs' positions, so both must already be made.
    makePart(kLeftFoot, hung(kLeftBottomLeg, ankle, heel), foot);
    makePart(kRightFoot, hung(kRightBottomLeg, ankle, heel), foot);
    makePin(kLeftBottomLeg, kLeftFoot, ankle, heel, Limb::None);
    makePin(kRightBottomLeg, kRightFoot, ankle, heel, Limb::None);
    const eng::Vec2 neck(0.0f, 0.5f * bodySize.height), chin(0.0f, -0.5f * t.headSize.height);
    build(kBody, kHead, t.headSize, neck, chin, Limb::None);

    // Draw orders: a block of 20 per character, the far side first.
    const auto n = static_cast<int32_t>(20 * victims.size());
    const Part far[] = {kRightArm, kRightForeArm, kRightBottomLeg, kRightLeg};
    const Part nearSide[] = {kLeftBottomLeg, kLeftLeg, kLeftForeArm, kLeftArm};
    // Lets the lists above be written for a character facing right only. Body, head and feet map
    // to themselves.
    auto side = [mirrored](Part p) {
        // Left and right change places for a mirrored character.
        if (!mirrored) return p;
        switch (p) {
            case kLeftArm:
                return kRightArm;
            case kRightArm:
                return kLeftArm;
            case kLeftForeArm:
                return kRightForeArm;
            case kRightForeArm:
                return kLeftForeArm;
            case kLeftLeg:
                return kRightLeg;
            case kRightLeg:
                return kLeftLeg;
            case kLeftBottomLeg:
                return kRightBottomLeg;
            case kRightBottomLeg:
                return kLeftBottomLeg;
            default:
                return p;
        }
    };
    auto order = [&](Part p, int32_t value) {
        if (part[p]) part[p]->drawOrder = value;
    };
    for (int32_t i = 0; i < 4; ++i) order(side(far[i]), n + i);
    // The same body or near leg choice as in drawStandingHero. In both cases these four take n + 4
    // to n + 7, and the near arm comes last, over all the rest.
    if (t.bodyOverFrontLeg) {
        order(side(nearSide[0]), n + 4);
        order(side(nearSide[1]), n + 5);
        order(kBody, n + 6);
        order(kHead, n + 7);
    } else {
        order(kBody, n + 4);
        order(kHead, n + 5);
        order(side(nearSide[0]), n + 6);
        order(side(nearSide[1]), n + 7);
    }
    order(side(nearSide[2]), n + 8);
    order(side(nearSide[3]), n + 9);

    // The weapon goes to the near arm, which is the left one for a character facing right.
    const Part weaponForeArm = mirrored ? kRightForeArm : kLeftForeArm;
    const Part weaponArm = mirrored ? kRightArm : kLeftArm;
    if (source) {
        // The same kind of character: its pictures, not painted again.
        for (size_t i = 0; i < victim->parts.size() && i < source->parts.size(); ++i) {
            KillablePart* from = source->parts[i];
            KillablePart* to = victim->parts[i];
            if (from->texture) to->texture = from->texture->copy();
            if (from->overlayTexture) to->overlayTexture = from->overlayTexture->copy();
        }
        victim->killedTexture = source->killedTexture ? source->killedTexture->copy() : nullptr;
        // In both branches this comes after the victim's texture objects are assigned, so that
        // they exist when the layer is given to the victim.
        victim->setOpenGLView(victimLayer);
    } else {
        // Loads the skin's pictures before the first of them is drawn.
        skin->loadSprites();
        // Only uncuttable characters are armed. The weapon is an overlay on the forearm, so it
        // follows that part without a body of its own.
        if (!cuttable && part[weaponForeArm]) {
            // The weapon in the hand, just behind the forearm's picture.
            ForwardRefPtr<OpenGLPolygonTexture> weapon = OpenGLPolygonTexture::create();
            const eng::Size size = t.weaponSize;
            // The anchor shifts a picture that is taller than wide along its length: for 20 by 100
            // the offset is 40, which is half a width short of the end.
            paint(weapon.get(), size, eng::Vec2(0.0f, 0.5f * (size.height - size.width)), false,
                  [skin](ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect) {
                      skin->drawPDF(skin->weaponPicture, context, rect, kWhite);
                  });
            if (weapon) {
                // Near the forearm's lower end, where the hand is, and turned a quarter towards
                // the side the character faces.
                weapon->setPosition(eng::Vec2(0.0f, 0.2f * a - 0.5f * armLength),
                                    mirrored ? -0.5f * kPi : 0.5f * kPi);
                if (mirrored && weapon->polygon) weapon->polygon->scaleX = -1.0f;
            }
            part[weaponForeArm]->overlayTexture = weapon;
        }
        const eng::Size headPicture = Utils::sizePlusExtra(t.headSize, t.headMargin);
        // Makes a painter for the living or the dead head. It captures by value, so the painter
        // remains usable after this call has returned.
        auto head = [skin, mirrored](bool dead) {
            return [skin, mirrored, dead](ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect) {
                skin->drawHeadInContext(context, rect, dead, mirrored);
            };
        };
        if (part[kHead]) {
            part[kHead]->texture = OpenGLPolygonTexture::create();
            paint(part[kHead]->texture.get(), headPicture, eng::Vec2(0.0f, 0.0f), false, head(false));
        }
        // The dead head is painted now and kept apart from the head part, so that no painting is
        // needed at the moment of death.
        victim->killedTexture = OpenGLPolygonTexture::create();
        paint(victim->killedTexture.get(), headPicture, eng::Vec2(0.0f, 0.0f), false, head(true));
        // The objects come first, without pictures, so that setOpenGLView below finds them; the
        // loop over limbs then paints them.
        for (Part p : {kLeftArm, kRightArm, kLeftForeArm, kRightForeArm, kLeftBottomLeg, kRightBottomLeg,
                       kBody, kLeftLeg, kRightLeg}) {
            if (part[p]) part[p]->texture = OpenGLPolygonTexture::create();
        }
        victim->setOpenGLView(victimLayer);

        // Left limbs are the near ones of a character facing right.
        struct LimbPicture {
            // One row per picture: the part, the margin its skin paints beyond the box, and the
            // painter that knows the facing.
            Part part;
            float margin;
            Painter painter;
        };
        // Near means left when facing right and right when mirrored. That is why the left rows
        // pass leftNear and the right ones pass mirrored for the same argument.
        const bool leftNear = !mirrored;
        const LimbPicture limbs[] = {
            {kLeftBottomLeg, t.bottomLegMargin,
             [=](auto c, const eng::Rect& r) { skin->drawBottomLegInContext(c, r, leftNear, mirrored); }},
            {kLeftLeg, t.legMargin,
             [=](auto c, const eng::Rect& r) { skin->drawLegInContext(c, r, leftNear, mirrored); }},
            {kLeftArm, t.armMargin,
             [=](auto c, const eng::Rect& r) { skin->drawArmInContext(c, r, leftNear, mirrored, false); }},
            {kLeftForeArm, t.foreArmMargin,
             [=](auto c, const eng::Rect& r) {
                 skin->drawForeArmInContext(c, r, leftNear, mirrored, false);
             }},
            {kRightBottomLeg, t.bottomLegMargin,
             [=](auto c, const eng::Rect& r) { skin->drawBottomLegInContext(c, r, mirrored, mirrored); }},
            {kRightLeg, t.legMargin,
             [=](auto c, const eng::Rect& r) { skin->drawLegInContext(c, r, mirrored, mirrored); }},
            {kRightArm, t.armMargin,
             [=](auto c, const eng::Rect& r) { skin->drawArmInContext(c, r, mirrored, mirrored, false); }},
            {kRightForeArm, t.foreArmMargin,
             [=](auto c, const eng::Rect& r) {
                 skin->drawForeArmInContext(c, r, mirrored, mirrored, false);
             }},
            {kBody, t.bodyMargin,
             [=](auto c, const eng::Rect& r) { skin->drawBodyInContext(c, r, mirrored); }},
        };
        for (const LimbPicture& limb : limbs) {
            KillablePart* p = part[limb.part].get();
            if (!p) continue;
            // Sized from the part's own box plus the margin on the sides, so the picture overlaps
            // the neighbouring limbs and hides the joints.
            paint(p->texture.get(), Utils::sizePlusExtra(p->containingBox().size, limb.margin),
                  eng::Vec2(0.0f, 0.0f), false, limb.painter);
        }
    }

    if (!cuttable && part[weaponForeArm] && part[weaponArm]) {
        victim->armParts = {part[weaponForeArm].get(), part[weaponArm].get()};
        // The same point as the shoulder anchor of the weapon arm's pin, expressed in the
        // coordinates of the world and not of the body.
        victim->armPivot =
            bodyCentre + eng::Vec2(mirrored ? 0.5f * bodySize.width : -0.5f * bodySize.width, shoulderY);
    }
    for (KillablePart* p : victim->parts) {
        p->isWatchedForRest = true;
        // Done after the textures are assigned and painted in either branch, as it fits their
        // vertices to the part.
        p->updateTextureVertices();
    }
    // Starts the character as living; the dead head's picture is already at hand for the change.
    victim->setKilled(false);
    // Last on purpose: the search for a source and the draw order block both read the list without
    // this victim in it.
    victims.pushBack(victim.get());
    return victim.get();
}

// Seats a thrown weapon in the hero's hand. Does nothing without a weapon or a skin, and a weapon
// without a texture only gets its distances. Needs the skin's sizes and the hero's facing to be
// set.
void GameView::prepareWeapon(Weapon* weapon, CharacterTheme* skin, Killer* killer) {
    if (!weapon || !skin) return;
    weapon->muzzleDistance = 0.0f;
    weapon->handOffset = eng::Vec2(skin->armWidth, 0.0f);
    if (Shapes::Polygon* polygon = weapon->texture ? weapon->texture->polygon.get() : nullptr) {
        polygon->rotation = 0.5f * kPi;
        // Half an arm width short of the arm's far end. With an armWidth of 8 and an arm height of
        // 20, the whole arm reaches from -4 to 36 and the weapon sits at 32.
        polygon->position = eng::Vec2(0.0f, 2.0f * skin->armSize.height - skin->armWidth);
        if (killer && killer->mirrored) polygon->scaleY = -1.0f;
    }
    if (killer && killer->mirrored) weapon->muzzleDistance = -weapon->muzzleDistance;
}

// Builds the hero as two pictures, a still body and an arm that turns on its own, plus either a
// throwing weapon or two swords on the arm. Nothing is added to the view's lists here, so the
// caller has to keep what it gets.
Killer* GameView::createCurrentKillerOfHeight(float height, eng::Vec2 centre, bool mirrored,
                                              CharacterTheme* skin, eng::Node* parent, bool throwing) {
    if (!skin) {
        eng::log("GameView: no hero skin; the hero is not built");
        return nullptr;
    }
    const float w = 0.45f * height;
    skin->updateSizes(height);
    const CharacterTheme& t = *skin;
    const float a = t.armWidth;
    const float armLength = t.armSize.height;
    const float armTotal = 2.0f * armLength;
    const float legTotal = 2.0f * t.legSize.height;
    // Measured from the body's lower edge, matching the 0.05 drop from its top that the ragdolls
    // use.
    const float shoulderHeight = 0.95f * t.bodySize.height;
    SwordTheme* sword = ThemeManager::sharedInstance()->swordTheme;

    // This local hides the view's member of the same name; the member is not touched in this
    // method.
    Killer* hero = Killer::create();
    if (!hero) return nullptr;
    hero->bodyWidth = w;
    hero->mirrored = mirrored;
    hero->bodyTexture->parent = parent;
    hero->armTexture->parent = parent;
    // Body and arm share a parent, so this order keeps the near arm in front of the body.
    hero->armTexture->zOrder = 10;

    if (throwing) {
        hero->weapon = Weapon::create();
        if (hero->weapon) hero->weapon->texture->parent = parent;
        skin->loadSprites();
        const std::string star = sword ? sword->shurikenPicture : std::string();
        if (hero->weapon) {
            paint(hero->weapon->texture.get(), Utils::sizePlusExtra(t.throwingStarSize, t.throwingStarMargin),
                  eng::Vec2(0.0f, 0.0f), false,
                  [skin, star](ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect) {
                      // A sword without a star picture, or no sword at all, leaves an empty name;
                      // the image then stays blank but the texture still exists.
                      if (!star.empty()) skin->drawPDF(star, context, rect, kWhite);
                  });
        }
    } else {
        skin->loadSprites();
    }

    // The figure's box plus half a width on each side, as drawStandingHero expects: for a height
    // of 100 and w = 45 the picture is 90 by 145.
    paint(hero->bodyTexture.get(), eng::Size(2.0f * w, height + w), eng::Vec2(0.0f, 0.0f), false,
          [skin, mirrored](ForwardRefPtr<Utils::UCGContext> context, const eng::Rect&) {
              drawStandingHero(context, skin, mirrored);
          });
    hero->bodyTexture->setPosition(centre, 0.0f);

    // Places the arm's rectangle so that the polygon's origin falls on the shoulder, half an arm
    // width from the near end. Rotating the polygon therefore swings the arm about the shoulder.
    const eng::Vec2 armCentre(0.0f, 0.5f * armTotal - 0.5f * a);
    hero->armPolygon->setAsBoxOfSizeAtCenter(eng::Size(a, armTotal), armCentre);
    const eng::Size foreArmPicture = Utils::sizePlusExtra(eng::Size(a, armLength), t.foreArmMargin);
    paint(hero->armTexture.get(), Utils::sizePlusExtra(eng::Size(a, armTotal), t.foreArmMargin), armCentre,
          true, [skin, foreArmPicture](ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect) {
              // The forearm, hand first, at the top: the arm's far end; the upper arm below it.
              skin->drawForeArmInContext(context, eng::Rect(eng::Vec2(0.0f, 0.0f), foreArmPicture), true,
                                         true, true);
              // Aligned to the lower edge of the image. The two pictures together are taller than
              // the image by one forearm margin, so they overlap at the elbow.
              skin->drawArmInContext(
                  context,
                  eng::Rect(eng::Vec2(0.0f, rect.size.height - foreArmPicture.height), foreArmPicture), true,
                  true, true);
          });

    if (!throwing) {
        const eng::Size size = t.weaponSize;
        // Order matters: the sword's own picture comes first and the golden katana second. An
        // unnamed sword still adds a blank picture, which keeps the golden one in second place.
        for (const std::string& name :
             {sword ? sword->swordPicture : std::string(), std::string("golden_katana.png")}) {
            ForwardRefPtr<OpenGLPolygonTexture> picture = OpenGLPolygonTexture::create();
            if (!picture) continue;
            paint(picture.get(), size, eng::Vec2(0.0f, 0.5f * (size.height - size.width)), false,
                  [skin, name](ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect) {
                      if (!name.empty()) skin->drawPDF(name, context, rect, kWhite);
                  });
            hero->swordTextures.pushBack(picture.get());
        }
        for (OpenGLPolygonTexture* picture : hero->swordTextures) {
            // All are hidden first, and updateSword(0) after the loop chooses the one to begin
            // with.
            picture->setVisible(false);
            // In the hand, 0.2 of an arm width before the arm's end: an arm 40 long and 8 wide
            // ends at 36 and the sword sits at 34.4.
            picture->setPosition(eng::Vec2(0.0f, armTotal - 0.7f * a), mirrored ? 0.5f * kPi : -0.5f * kPi);
            if (mirrored && picture->polygon) picture->polygon->scaleX = -1.0f;
        }
        hero->updateSword(0);
    }

    // Counted up from the feet: with a height of 100, legs of 40, a shoulderHeight of 33.25 and an
    // arm width of 8, y is -50 + 40 + 33.25 - 4 = 19.25. The x lies half an arm width inside the
    // near edge of the figure's box, opposite the painted far arm.
    const eng::Vec2 shoulder(mirrored ? 0.5f * w - 0.5f * a : 0.5f * a - 0.5f * w,
                             -0.5f * height + legTotal + shoulderHeight - 0.5f * a);
    hero->armPolygon->position = centre + shoulder;
    // Kept relative to the centre as well, so the shoulder can be found again after the hero has
    // moved.
    hero->shoulderOffset = shoulder;
    hero->setShootingArmCenter(centre + shoulder);
    if (throwing) prepareWeapon(hero->weapon.get(), skin, hero);
    // At angle 0 the arm points up from the shoulder, so half a turn lets it hang. Both signs give
    // the same pose; they differ in the side from which a later turn counts.
    hero->armRestAngle = mirrored ? -kPi : kPi;
    hero->armPolygon->rotation = hero->armRestAngle;
    return hero;
}
