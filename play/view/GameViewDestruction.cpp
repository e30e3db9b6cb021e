// What goes with a body leaving the level: breaking, the explosions of bombs with their chains and
// pushes, impact sparks, break particles and explosion fire.
#include "play/view/GameView.h"

#include "core/colors/ColorManager.h"
#include "core/geometry/GeometryHelpers.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "play/characters/KillablePartBlood.h"
#include "themes/level/Theme.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>
#include <cmath>
#include <memory>

namespace {

constexpr int kImpactSparks = 5;
constexpr int kBlastBlood = 140;

// The shape's containing box, placed and turned as the shape is: origin, then counter-clockwise.
void placedBoxCorners(Shapes::Shape* shape, eng::Vec2 corners[4]) {
    const eng::Rect box = shape->containingBox();
    // The box is in the shape's own frame: it is moved to the shape's position first and then
    // turned about that same position.
    const eng::Vec2 o = box.origin + shape->position;
    const float w = box.size.width, h = box.size.height;
    const eng::Vec2 local[4] = {o, o + eng::Vec2(w, 0), o + eng::Vec2(w, h), o + eng::Vec2(0, h)};
    for (int i = 0; i < 4; ++i)
        corners[i] = Utils::rotatePointAroundPointRadians(local[i], shape->position, shape->rotation);
}

// A push of that length at the body's centre of mass, away from `from` towards `to`.
void pushAway(b2Body* body, eng::Vec2 from, eng::Vec2 to, float length) {
    if (!body || body->GetType() != b2_dynamicBody) return;
    eng::Vec2 d = to - from;
    const float norm = std::sqrt(d.x * d.x + d.y * d.y);
    // No way away from a centre it sits on.
    if (!(norm > 0.0f)) return;
    // Scaled to the wanted length whatever the distance, so the push does not fade further out:
    // (3, 4) with length 10 becomes (6, 8). Applied at the centre of mass, it adds no spin.
    d = d * (length / norm);
    body->SetAwake(true);
    body->ApplyLinearImpulse(b2Vec2(d.x, d.y), body->GetWorldCenter(), true);
}

}  // namespace

// One and a half times the box's longer side, ignoring rotation: a 40 by 20 bomb reaches 60 from
// its centre.
float GameView::ExplosionRadius(Shapes::Shape* shape) {
    const eng::Rect box = shape->containingBox();
    return 1.5f * std::max(box.size.width, box.size.height);
}

// The middle of the box need not be the shape's position, so it is turned about that position
// along with the shape.
eng::Vec2 GameView::ExplosionCenter(Shapes::Shape* shape) {
    const eng::Rect box = shape->containingBox();
    const eng::Vec2 centre(box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height);
    return Utils::rotatePointAroundPointRadians(centre + shape->position, shape->position, shape->rotation);
}

bool GameView::isCuttableTouchedByExplosionAtCenter(CuttableCompatible* body, eng::Vec2 center,
                                                    float radius) const {
    if (!body || !body->isBlastable) return false;
    // The blast cannot move a fixed body, so one counts only if it can break or explode.
    if (body->isFixed && !body->isBreakable && !body->isBomb) return false;
    auto* shape = dynamic_cast<Shapes::Shape*>(body);
    if (!shape) return false;
    eng::Vec2 corners[4];
    placedBoxCorners(shape, corners);
    for (int i = 0; i < 4; ++i) {
        // Measures to each side of the turned box; the modulo closes the outline from the last
        // corner to the first. A side exactly at the radius still counts.
        const eng::Vec2 nearest =
            Utils::shortestProjectionOfPointOntoLine(center, corners[i], corners[(i + 1) % 4]);
        if (Utils::distanceBetweenPoints(nearest, center) <= radius) return true;
    }
    return false;
}

// Deals with level bodies first, then characters. Other bombs in reach are queued instead of
// exploded by a nested call, so each sets off its own blast when its turn comes. The explosion
// sound and soundManager must be set, as they are used unchecked.
void GameView::explodeBomb(Shapes::Shape* bomb) {
    const float radius = ExplosionRadius(bomb);
    const eng::Vec2 centre = ExplosionCenter(bomb);
    explosionSound->play();
    soundManager->hapticImpact();
    addExplosionAtCenter(centre, radius, theme ? theme->explosionGradient.get() : nullptr);

    for (Shapes::Shape* shape : cuttableShapes) {
        if (shape == bomb) continue;
        auto* body = dynamic_cast<CuttableCompatible*>(shape);
        if (!isCuttableTouchedByExplosionAtCenter(body, centre, radius)) continue;
        if (body->isBreakable || body->isBomb) {
            // Broken or exploded later in this same pass of the queue.
            body->isTriggered = true;
            queueShapeForRemoval(shape);
        } else {
            // A length: an outline wound clockwise has a negative area, and is pushed away too.
            pushAway(shape->body, centre, ExplosionCenter(shape), 3.0f * std::fabs(body->relativeArea));
        }
    }

    // Characters: every group of parts still pinned together that the blast reaches is thrown and
    // bleeds whole.
    bool killed = false;
    const bool bloodOff = SettingsManager::sharedInstance()->bloodDisabled;
    for (Victim* victim : victims) {
        // Holds each reached collisionIndex once. With parts of index 1, 1 and 2 and the blast
        // touching just one of index 1, both parts of index 1 are thrown and the third is left
        // alone.
        std::vector<int32_t> reached;
        for (KillablePart* part : victim->parts) {
            if (!isCuttableTouchedByExplosionAtCenter(part, centre, radius)) continue;
            if (std::find(reached.begin(), reached.end(), part->collisionIndex) == reached.end())
                reached.push_back(part->collisionIndex);
        }
        if (reached.empty()) continue;
        if (!bloodOff) bloodSound->play();
        // One count for each character, however many of its groups are reached; the dead are
        // thrown and bleed again without counting.
        if (!victim->killed) {
            ++killCount;
            killed = true;
        }
        victim->setKilled(true);
        for (int32_t index : reached) {
            for (KillablePart* part : victim->parts) {
                // Only the group matters here, so parts beyond the radius are thrown along with
                // the one that was reached.
                if (part->collisionIndex != index) continue;
                pushAway(part->body, centre, part->position, std::fabs(victim->relativeArea));
                KillablePartBlood* blood = KillablePartBlood::create();
                if (!blood) continue;
                const eng::Vec2 away = part->position - centre;
                // Blood flies away from the blast, along with the push, unlike in
                // touchKillablePart, where it flies against it.
                blood->emitAngle = std::atan2(away.y, away.x);
                blood->emitOffset = eng::Vec2(0.0f, 0.0f);
                part->addbloodPart(blood, kBlastBlood);
            }
        }
    }
    // Booked once after the last character, and only if the blast killed somebody new.
    if (killed) {
        updateAllVictimsAreKilled();
        checkIfLevelIsComplete();
    }
}

void GameView::addParticleForImpact(eng::Vec2 point) {
    if (!gunMode) {
        // One set of sparks for the impacts of one stroke that lie close together.
        const float near = 2.0f * finalScale;
        for (const eng::Vec2& p : impactPoints) {
            if (Utils::distanceBetweenPoints(p, point) < near) return;
        }
        impactPoints.push_back(point);
    }
    const Utils::ColorManagerColor white = Utils::ColorManager::colorStructForHex("ffffff");
    for (int i = 0; i < kImpactSparks; ++i) {
        ForwardRefPtr<ParticleAnimation> spark = particleManager.getAnimationOfColor(white);
        if (!spark) continue;
        spark->speedFactor = finalScale;
        spark->scaleFactor = 0.35f;
        spark->startPosition = point;
        particleManager.addAnimation(spark);
    }
}

void GameView::addParticleForShape(Shapes::Shape* shape) {
    const float s = particleSize;
    // The size divides the box below, so zero must stop here.
    if (!shape || !(s > 0.0f)) return;
    const eng::Rect box = shape->containingBox();
    // Rounded down to whole cells: a 25 by 10 box with size 10 gives two columns and one row. A
    // box narrower or lower than one particle gives none.
    const int columns = static_cast<int>(box.size.width / s);
    const int rows = static_cast<int>(box.size.height / s);
    // The box's lower left corner, placed as the shape is.
    const eng::Vec2 first = box.origin + shape->position;
    BodyTheme* crate = theme ? theme->crateBodyTheme.get() : nullptr;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // Numbers the cells column by column, so each has its own index for the theme's
            // colour: with 4 rows, column 2 and row 1 give 9.
            const int k = i * rows + j;
            const Utils::ColorManagerColor colour =
                crate ? crate->particleColor(k) : Utils::ColorManager::colorStructForHex("ffffff");
            ForwardRefPtr<ParticleAnimation> particle = particleManager.getAnimationOfColor(colour);
            if (!particle) continue;
            particle->speedFactor = finalScale;
            particle->scaleFactor = 1.0f;
            particle->startPosition = Utils::rotatePointAroundPointRadians(first + eng::Vec2(i * s, j * s),
                                                                           shape->position, shape->rotation);
            particleManager.addAnimation(particle);
        }
    }
}

void GameView::addExplosionAtCenter(eng::Vec2 center, float radius, const Utils::GradientManager* gradient) {
    auto fire = std::make_unique<FireAnimation>();
    // Without a theme the fire keeps the colours it was created with.
    if (theme) {
        fire->firstColor = theme->explosionColorA;
        fire->secondColor = theme->explosionColorB;
    }
    if (gradient) fire->gradient.doCopyFrom(*gradient);
    // The manager takes the effect first; the explosion starts through what it hands back.
    FireAnimationHandle handle = explosionFireManager.addFireAnimation(std::move(fire));
    // `fire` is empty after the move, so the effect can be reached only through the handle, which
    // may hold nothing.
    if (FireAnimation* explosion = handle.get()) explosion->createExplosionOfRadius(radius, center);
}

void GameView::addExplosionAtCenter(eng::Vec2 center, float radius) {
    addExplosionAtCenter(center, radius, theme ? theme->explosionGradient.get() : nullptr);
}
