// The standing and attacking poses of a character theme.
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "themes/character/CharacterTheme.h"
#include "themes/pictures/ThemePictures.h"

using namespace Utils;

namespace {

// A sprite of the picture, empty (drawing nothing) when the picture is missing.
eng::Sprite* pictureSprite(const std::string& picture) {
    return eng::Sprite::createWithTexture(ThemePictures::texture(picture));
}

}  // namespace

// `p` is the top left corner of a box `width` by `height`, with y growing downward. The rects are
// worked out first, then the far limbs, the body and the near limbs are drawn in turn, so the
// order of the calls is the layering. Lower segments go before upper ones, which lets the upper
// ones overlap the joint.
void CharacterTheme::drawStandingInContext(ForwardRefPtr<UCGContext> context, const eng::Vec2& p,
                                           bool mirrored, bool withWeapon, const std::string& weapon) {
    const eng::Rect body(p.x + (width - bodySize.width) / 2.0f, p.y + headSize.height, bodySize.width,
                         bodySize.height);
    const float cx = body.midX();
    const eng::Rect head(p.x + (width - headSize.width) / 2.0f, p.y, headSize.width, headSize.height);
    // Legs are stacked up from the bottom of the box, not down from the body. With `width` 100,
    // `p.x` 0 and legs 12 wide, `cx` is 50: the left leg spans 33 to 45 and the right one 55 to
    // 67.
    const float legY = p.y + height - 2.0f * legSize.height;
    const float leftLegX = cx - 0.05f * width - legSize.width;
    const float rightLegX = cx + 0.05f * width;
    const float leftArmX = body.origin.x - armSize.width / 2.0f;
    const float rightArmX = body.origin.x + bodySize.width - armSize.width / 2.0f;
    const float armY = p.y + headSize.height + 0.05f * bodySize.height;

    // Front means the left column unless mirrored; only the columns swap here, and the draw calls
    // get `mirrored` separately.
    const float frontLegX = mirrored ? rightLegX : leftLegX;
    const float backLegX = mirrored ? leftLegX : rightLegX;
    const float frontArmX = mirrored ? rightArmX : leftArmX;
    const float backArmX = mirrored ? leftArmX : rightArmX;

    const eng::Rect backArm(backArmX, armY, armSize.width, armSize.height);
    const eng::Rect backForeArm(backArmX, armY + armSize.height, armSize.width, armSize.height);
    const eng::Rect frontArm(frontArmX, armY, armSize.width, armSize.height);
    const eng::Rect frontForeArm(frontArmX, armY + armSize.height, armSize.width, armSize.height);
    const eng::Rect backLeg(backLegX, legY, legSize.width, legSize.height);
    const eng::Rect backBottomLeg(backLegX, legY + legSize.height, legSize.width, legSize.height);
    const eng::Rect frontLeg(frontLegX, legY, legSize.width, legSize.height);
    const eng::Rect frontBottomLeg(frontLegX, legY + legSize.height, legSize.width, legSize.height);

    drawForeArmInContext(context, rectWithPadding(-foreArmMargin, backForeArm), false, mirrored, false);
    drawArmInContext(context, rectWithPadding(-armMargin, backArm), false, mirrored, false);
    drawBottomLegInContext(context, rectWithPadding(-bottomLegMargin, backBottomLeg), false, mirrored);
    drawLegInContext(context, rectWithPadding(-legMargin, backLeg), false, mirrored);
    // The flag moves body and head together: before the front leg here, or after it below. Exactly
    // one of the two blocks runs.
    if (!bodyOverFrontLeg) {
        drawBodyInContext(context, rectWithPadding(-bodyMargin, body), mirrored);
        drawHeadInContext(context, rectWithPadding(-headMargin, head), false, mirrored);
    }
    drawBottomLegInContext(context, rectWithPadding(-bottomLegMargin, frontBottomLeg), true, mirrored);
    drawLegInContext(context, rectWithPadding(-legMargin, frontLeg), true, mirrored);
    if (bodyOverFrontLeg) {
        drawBodyInContext(context, rectWithPadding(-bodyMargin, body), mirrored);
        drawHeadInContext(context, rectWithPadding(-headMargin, head), false, mirrored);
    }

    // An empty `weapon` asks for the character's own `weaponPicture`. If that is empty too, or
    // gives no sprite, the hand stays empty without an error.
    const std::string& picture = weapon.empty() ? weaponPicture : weapon;
    if (withWeapon && !picture.empty()) {
        if (eng::Sprite* held = ThemePictures::sprite(picture)) {
            held->setContentSize(weaponSize);
            held->setRotation(mirrored ? -90.0f : 90.0f);
            if (mirrored) held->setScaleX(-1.0f);
            // The pivot is the grip, half the weapon's width up from its lower edge. A weapon of
            // 20 by 80 gets the anchor (0.5, 0.125), so turning it leaves that point in the hand.
            held->setAnchorPoint(eng::Vec2(0.5f, (weaponSize.width / 2.0f) / weaponSize.height));
            // In the drawable's own coordinates (y up): centred on the front forearm, half an arm
            // width above its lower end. Added directly, so the image transform does not apply.
            const float contextHeight = context->contentSize().height;
            // With a context 200 high, a forearm starting at 90 and 30 long, and an `armWidth` of
            // 10, y becomes 200 - 120 + 5 = 85.
            held->setPosition(frontForeArm.origin.x + armSize.width / 2.0f,
                              contextHeight - (frontForeArm.origin.y + armSize.height) + armWidth / 2.0f);
            context->getDrawable()->addChild(held);
        }
    }

    drawForeArmInContext(context, rectWithPadding(-foreArmMargin, frontForeArm), true, mirrored, false);
    drawArmInContext(context, rectWithPadding(-armMargin, frontArm), true, mirrored, false);
}

// Builds the figure as a tree of sprites hung from the body, so a part carries its children along
// when it turns. `point` is the centre of the body here, not a corner. The returned weapon sprites
// belong to the tree, not to the caller; the list is empty when no child context can be made.
std::vector<eng::Sprite*> CharacterTheme::drawAttackingInContext(ForwardRefPtr<UCGContext> context,
                                                                 const eng::Vec2& point, bool mirrored,
                                                                 const std::vector<std::string>& weapons) {
    std::vector<eng::Sprite*> held;
    ForwardRefPtr<UCGContext> figure = UCGContext::createWithParent(context.get());
    if (!figure) return held;
    figure->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    figure->setPosition(point);
    // The square of twice `height` has its centre at (height, height), where the body is hung.
    // Mirroring flips the figure about that centre, so everything below is laid out for one side
    // only.
    figure->setContentSize(eng::Size(2.0f * height, 2.0f * height));
    if (mirrored) figure->setScaleX(-1.0f);

    const eng::Size bodyRegion(bodySize.width + 2.0f * bodyMargin, bodySize.height + 2.0f * bodyMargin);
    const eng::Size armRegion(armSize.width + 2.0f * armMargin, armSize.height + 2.0f * armMargin);
    const eng::Size legRegion(legSize.width + 2.0f * legMargin, legSize.height + 2.0f * legMargin);
    eng::RenderTarget* atlas = bodyTexture.get();
    // Every part is cut from the unshaded texture; without it the parts are empty sprites.
    const auto cut = [&](const eng::Vec2& origin, const eng::Size& size) {
        eng::Sprite* part = atlas ? createSprite(atlas, origin, eng::Rect(eng::Vec2(), size)) : nullptr;
        if (!part) part = eng::Sprite::create();
        return part;
    };
    // Limbs turn about the top of the bare limb, not of the region with its margins. An arm 30
    // high with a margin of 2 has a region of 34 and an anchor of 32 / 34, about 0.94.
    const eng::Vec2 armAnchor(0.5f, (armRegion.height - armMargin) / armRegion.height);
    const eng::Vec2 legAnchor(0.5f, (legRegion.height - legMargin) / legRegion.height);

    const float cx = bodyRegion.width / 2.0f;
    const float cy = bodyRegion.height / 2.0f;
    // Joints in the body's own coordinates, y up. A body of 40 by 50 with a margin of 2 has its
    // centre at (22, 27), the front shoulder at (2, 49.5) and the neck at (22, 52).
    const eng::Vec2 frontShoulder(cx - bodySize.width / 2.0f, cy + 0.45f * bodySize.height);
    const eng::Vec2 backShoulder(cx + 0.45f * bodySize.width, cy + 0.45f * bodySize.height);
    const eng::Vec2 frontHip(cx - legSize.width / 2.0f - 0.05f * width, cy - 0.48f * bodySize.height);
    const eng::Vec2 backHip(cx + legSize.width / 2.0f + 0.05f * width, cy - 0.45f * bodySize.height);
    const eng::Vec2 neck(cx, cy + bodySize.height / 2.0f);
    // Elbow and knee lie one margin above the region's lower edge, where the bare limb ends, so
    // the next segment's anchor meets it without a gap.
    const eng::Vec2 elbow(armRegion.width / 2.0f, armMargin);
    const eng::Vec2 knee(legRegion.width / 2.0f, legMargin);
    const eng::Vec2 hand(armRegion.width / 2.0f, armSize.width / 2.0f + armMargin);

    // Rotations add up down the tree: the front forearm ends at 10 - 25 - 25 = -40 degrees, the
    // back lower leg at 10 - 50 + 90 = 50. A negative `z` puts a part behind its parent.
    const auto hang = [](eng::Node* parent, eng::Sprite* part, int z, float rotation, const eng::Vec2& at) {
        part->setRotation(rotation);
        part->setPosition(at);
        parent->addChild(part, z);
    };

    eng::Sprite* body = cut(bodyOrigin, bodyRegion);
    body->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    hang(figure->getDrawable(), body, 0, 10.0f, eng::Vec2(height, height));

    eng::Sprite* frontArm = cut(frontArmOrigin, armRegion);
    frontArm->setAnchorPoint(armAnchor);
    hang(body, frontArm, 1, -25.0f, frontShoulder);
    eng::Sprite* frontForeArm = cut(frontForeArmOrigin, armRegion);
    frontForeArm->setAnchorPoint(armAnchor);
    hang(frontArm, frontForeArm, -1, -25.0f, elbow);

    eng::Sprite* frontLeg = cut(frontLegOrigin, legRegion);
    frontLeg->setAnchorPoint(legAnchor);
    hang(body, frontLeg, -1, -20.0f, frontHip);
    eng::Sprite* frontBottomLeg = cut(frontBottomLegOrigin, legRegion);
    frontBottomLeg->setAnchorPoint(legAnchor);
    hang(frontLeg, frontBottomLeg, 0, 30.0f, knee);

    eng::Sprite* backArm = cut(backArmOrigin, armRegion);
    backArm->setAnchorPoint(armAnchor);
    hang(body, backArm, 0, -10.0f, backShoulder);
    eng::Sprite* backForeArm = cut(backForeArmOrigin, armRegion);
    backForeArm->setAnchorPoint(armAnchor);
    hang(backArm, backForeArm, 0, 70.0f, elbow);

    eng::Sprite* backLeg = cut(backLegOrigin, legRegion);
    backLeg->setAnchorPoint(legAnchor);
    hang(body, backLeg, -1, -50.0f, backHip);
    eng::Sprite* backBottomLeg = cut(backBottomLegOrigin, legRegion);
    backBottomLeg->setAnchorPoint(legAnchor);
    hang(backLeg, backBottomLeg, 0, 90.0f, knee);

    eng::Sprite* head = pictureSprite(headPicture);
    const float headHeight = headSize.height + 2.0f * headMargin;
    head->setContentSize(eng::Size(headSize.width + 2.0f * headMargin, headHeight));
    head->setAnchorPoint(eng::Vec2(0.5f, headMargin / headHeight));
    hang(body, head, 0, 0.0f, neck);

    for (const std::string& name : weapons) {
        eng::Sprite* weapon = pictureSprite(name.empty() ? weaponPicture : name);
        weapon->setContentSize(weaponSize);
        weapon->setAnchorPoint(eng::Vec2(0.5f, (weaponSize.width / 2.0f) / weaponSize.height));
        hang(frontForeArm, weapon, -1, 90.0f, hand);
        // One entry per name, so `held[i]` matches `weapons[i]`. The weapons share one grip and
        // overlap.
        held.push_back(weapon);
    }
    return held;
}

void CharacterTheme::drawAttackingInContext(ForwardRefPtr<UCGContext> context, const eng::Vec2& point,
                                            bool mirrored, const std::string& weapon) {
    // An empty `weapon` still makes a list of one, which stands for the default weapon; only an
    // empty list leaves the hand free. The vector type is spelled out because a bare `{weapon}`
    // would pick this same overload and recurse without end.
    drawAttackingInContext(std::move(context), point, mirrored, std::vector<std::string>{weapon});
}
