/*
 * Runs one body part: its picture, its place among the victim's parts, its bleeding and the index
 * it shares with pinned neighbours. draw places the picture and, once, cuts it into triangles from
 * texturePolygon, which updateTextureVertices or a copy must have filled by then. addbloodPart
 * charges the victim's budget, shared by its parts, for an emitter; addBloodParticles then ages
 * the emitters by one frame per call and turns those still spraying into drops. A copy made
 * without shapes joins the same victim and so draws on the same budget.
 */
#include "play/characters/KillablePart.h"

#include "core/colors/ColorManager.h"
#include "core/colors/GradientManager.h"
#include "core/effects/ParticleManager.h"
#include "core/geometry/GeometryHelpers.h"
#include "engine/draw2d/PolygonSprite.h"
#include "play/animations/GameViewBloodParticleAnimation.h"
#include "play/characters/Victim.h"
#include "play/elements/CuttableRope.h"

#include <algorithm>
#include <utility>

namespace {

// Drops without a gradient of their own.
const char kBloodColour[] = "1C2EDA";

// The blood budget once it has run out, and the small bleed every later emitter gets.
constexpr int32_t kSpentBudget = 25;
constexpr int32_t kFallbackTotalFrames = 25;
// The same share as for a paid emitter: 25 × 0.66 = 16.5, cut to 16.
constexpr int32_t kFallbackBurstFrames = 16;

KillablePart* partOf(b2Body* body) {
    if (!body) return nullptr;
    // The cast adjusts no address, so the body's user data must have been stored as a
    // Shapes::Shape pointer. Null or another kind of shape comes out of the dynamic_cast as null.
    auto* shape = reinterpret_cast<Shapes::Shape*>(body->GetUserData().pointer);
    return dynamic_cast<KillablePart*>(shape);
}

}  // namespace

KillablePart::~KillablePart() {
    clearImpacts();
    // The victim's list holds plain pointers, so the part must take itself out before it goes, and
    // while it still has its reference to the victim.
    if (ownerVictim) {
        std::vector<KillablePart*>& list = ownerVictim->parts;
        auto at = std::find(list.begin(), list.end(), this);
        if (at != list.end()) list.erase(at);
    }
    bloods.clear();
    texturePolygon.reset();
    ownerVictim.reset();
    if (overlayTexture) overlayTexture->stopDrawing();
    overlayTexture.reset();
}

KillablePart* KillablePart::create() {
    return eng::createAutoreleased<KillablePart>();
}

bool KillablePart::init() {
    if (!TexturedCuttableComposedShape::init()) return false;
    drawnByOwner = true;
    isBlastable = true;
    return true;
}

void KillablePart::setAsBox(eng::Size size) {
    ForwardRefPtr<CuttablePolygon> box = CuttablePolygon::create();
    if (!box) return;
    box->setAsBoxOfSize(size);
    addShape(box.get());
}

void KillablePart::updateTextureVertices() {
    // Without an image the earlier size and polygon stay as they are.
    if (!texture || !texture->textureImage) return;
    const auto width = static_cast<float>(texture->textureImage->width);
    const auto height = static_cast<float>(texture->textureImage->height);
    textureSize = eng::Size(width, height);
    texturePolygon = CuttablePolygon::create();
    if (!texturePolygon) return;
    texturePolygon->addVertex(eng::Vec2(0.0f, 0.0f));
    texturePolygon->addVertex(eng::Vec2(width, 0.0f));
    texturePolygon->addVertex(eng::Vec2(width, height));
    texturePolygon->addVertex(eng::Vec2(0.0f, height));
}

KillablePart* KillablePart::copyWithoutShapes() {
    KillablePart* copy = create();
    if (copy) copy->copyWithoutShapesFrom(this);
    return copy;
}

void KillablePart::copyWithoutShapesFrom(const KillablePart* other) {
    if (!other || other == this) return;
    TexturedCuttableComposedShape::copyWithoutShapesFrom(
        static_cast<const TexturedCuttableComposedShape*>(other));
    if (other->ownerVictim) other->ownerVictim->addPart(this);
    isBody = other->isBody;
    isHead = other->isHead;
    textureSize = other->textureSize;
    collisionIndex = other->collisionIndex;
    // A polygon of its own with copied corners, so that a change to one part's outline does not
    // reach the other's.
    texturePolygon = CuttablePolygon::create();
    if (texturePolygon && other->texturePolygon) {
        for (const eng::Vec2& v : other->texturePolygon->vertices) texturePolygon->addVertex(v);
    }
}

// With a budget of 100, an amount of 60 leaves 40 and gives the emitter 60 total frames and a
// burst of 39 (39.6 cut down). Another 60 would leave -20, so the budget is set to 25 and the
// emitter gets the fallback frames. Without a victim there is no budget to charge, and the emitter
// is not added.
void KillablePart::addbloodPart(KillablePartBlood* blood, int amount) {
    if (!blood || !ownerVictim) return;
    const int32_t remaining = ownerVictim->bloodBudget - amount;
    if (remaining < 0) {
        ownerVictim->bloodBudget = kSpentBudget;
        blood->totalFrames = kFallbackTotalFrames;
        blood->burstFrames = kFallbackBurstFrames;
    } else {
        ownerVictim->bloodBudget = remaining;
        blood->totalFrames = amount;
        blood->burstFrames = static_cast<int32_t>(static_cast<float>(amount) * 0.66f);
    }
    bloods.pushBack(blood);
    // Room for every emitter to stop in one frame, so that a later frame allocates nothing.
    finishedBloods.reserve(bloods.size());
}

void KillablePart::addBloodParticles(ParticleManager* manager, float scale) {
    Utils::GradientManager* gradient = ownerVictim ? ownerVictim->bloodGradient : nullptr;
    for (KillablePartBlood* blood : bloods) {
        if (!blood->shouldThrowBlood()) {
            // Only noted here: removing it from the list being walked would upset the loop, so
            // removal waits until the loop is done.
            finishedBloods.push_back(blood);
            continue;
        }
        Utils::ColorManagerColor colour;
        if (gradient) {
            // Steps 0 … n (n the number of key colours), then from 0 again; the gradient wraps or
            // clamps the step itself.
            int32_t step = blood->colorStep;
            if (step > static_cast<int32_t>(gradient->colors.size())) step = 0;
            blood->colorStep = step + 1;
            colour = gradient->colorStructForStep(step);
        } else if (ownerVictim && ownerVictim->bloodColor) {
            colour = *ownerVictim->bloodColor;
        } else {
            colour = Utils::ColorManager::colorStructForHex(kBloodColour);
        }
        // Checked after the frame count and the colour step have moved on, so emitters age and end
        // even without a manager.
        if (!manager) continue;
        ForwardRefPtr<ParticleAnimation> drop = manager->getAnimationOfColor(colour);
        if (!drop) continue;
        if (auto* directed = dynamic_cast<GameViewBloodParticleAnimation*>(drop.get()))
            directed->direction = blood->emitAngle + rotation;
        drop->speedFactor = scale;
        drop->scaleFactor = ownerVictim ? ownerVictim->relativeArea : 0.0f;
        drop->startPosition =
            Utils::rotatePointAroundPointRadians(position + blood->emitOffset, position, rotation);
        manager->addAnimation(drop);
    }
    // The scratch list holds plain pointers, and an emitter may be gone once it leaves `bloods`;
    // the list is emptied straight after and keeps its reserved room.
    for (KillablePartBlood* finished : finishedBloods) RemoveMatching(bloods, finished);
    finishedBloods.clear();
}

void KillablePart::draw() {
    // Taken from the shapes as they stand at the first draw and then kept; later changes to the
    // shapes do not alter it while the flag is set.
    if (!hasTextureFrame) {
        textureFrame = containingBox();
        hasTextureFrame = true;
    }
    if (texture) {
        // The picture turns the other way from the physics angle.
        texture->setPosition(position, -rotation);
        texture->draw();
        if (overlayTexture) {
            // Just behind the picture, moving with it.
            overlayTexture->zOrder = -1;
            overlayTexture->parent = texture->container.get();
            overlayTexture->draw();
        }
        // The flag is set even when no triangles could be built, so there is one attempt. Filling
        // the polygon after that does not change the picture by itself.
        if (!pieceTrianglesBuilt) {
            buildPictureTriangles();
            pieceTrianglesBuilt = true;
        }
    }
    drawImpacts();
}

// Builds a triangle fan around vertex 0, which fills the outline exactly only if the whole outline
// can be seen from that vertex, as with a convex one. Positions are in picture pixels, and texture
// coordinates are the same points divided by the picture's size.
void KillablePart::buildPictureTriangles() {
    auto* sprite = dynamic_cast<eng::PolygonSprite*>(texture->sprite.get());
    if (!sprite || !texturePolygon) return;  // a picture without a texture shows nothing
    const float w = textureSize.width, h = textureSize.height;
    // A picture of zero width or height gets coordinate 0 instead of a division by zero.
    const float u = w > 0.0f ? 1.0f / w : 0.0f;
    const float v = h > 0.0f ? 1.0f / h : 0.0f;
    eng::SpritePolygon polygon;
    const size_t n = texturePolygon->vertices.size();
    polygon.vertices.reserve(n);
    polygon.indices.reserve(n >= 3 ? 3 * (n - 2) : 0);
    // The polygon counts y down from the top and the sprite's positions count it up, so only the
    // position is flipped: at height 100 a corner at y = 30 is placed at 70 with texture
    // coordinate 0.3.
    for (const eng::Vec2& p : texturePolygon->vertices) {
        polygon.vertices.push_back(
            {eng::Vec2(p.x, h - p.y), eng::Color4B::WHITE, eng::Vec2(p.x * u, p.y * v)});
    }
    // Five vertices give the triangles 0-1-2, 0-2-3 and 0-3-4, nine indices as reserved above.
    // Fewer than three give none.
    for (size_t i = 1; n >= 3 && i + 1 < n; ++i) {
        polygon.indices.push_back(0);
        polygon.indices.push_back(static_cast<uint16_t>(i));
        polygon.indices.push_back(static_cast<uint16_t>(i + 1));
    }
    sprite->setPolygon(std::move(polygon));
}

// Walks the joints recursively. In a chain A-B-C with index 7 on A, B takes 7, then B skips A,
// which already has it, and passes 7 to C. A neighbour that already has the index is not walked
// through, so parts reachable only beyond it keep theirs.
void KillablePart::applyCollisionIndexToPinedParts() {
    if (!body) return;
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        auto* description = reinterpret_cast<Box2DJoint*>(edge->joint->GetUserData().pointer);
        // A joint without a description gives null here and so counts as a pin.
        if (dynamic_cast<CuttableRope*>(description)) continue;
        KillablePart* other = partOf(edge->other);
        if (!other || other->collisionIndex == collisionIndex) continue;
        // Must be set before the recursion: the equal index is what stops the walk from going
        // round a loop of joints forever.
        other->collisionIndex = collisionIndex;
        other->applyCollisionIndexToPinedParts();
    }
}

void KillablePart::changeRepresentation(OpenGLPolygonTexture* picture) {
    if (!texture || !picture) return;
    // The old picture is hidden, and its parent and order are read, before the reference moves on;
    // afterwards this part can no longer reach it.
    texture->setVisible(false);
    picture->parent = texture->parent;
    picture->zOrder = texture->zOrder;
    texture = picture;
    texture->setVisible(true);
}
