// The contact rules: which touches the world lets through and what a touch does to the game. All
// of it runs inside the world step with Box2D locked, so what adds, takes out or pushes level
// bodies waits as a step action or on the removal list.
#include "play/view/GameView.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/sound/SoundManager.h"
#include "play/animations/PlimoAnimation.h"
#include "play/contacts/ContactRules.h"
#include "play/elements/TexturedCuttableComposedShape.h"
#include "play/projectiles/Shuriken.h"

#include <vector>

namespace {

using ContactRules::Side;

constexpr float kStepLength = 1.0f / 60.0f;
// At a step of 1/60 s, this gives a switched-off body's burning effect nine steps to run.
constexpr float kVanishDuration = 0.15f;

// Whatever is not kA yields fixture B, kNone included, so the side must be checked first, as
// shapeOn does.
b2Fixture* fixtureOn(b2Contact* contact, Side side) {
    return side == ContactRules::kA ? contact->GetFixtureA() : contact->GetFixtureB();
}

// Gives null for kNone, for a mask of both sides and for a shape of another type. The checks below
// lean on this: they pass on whatever side the rules name and test just the pointer.
template <typename T>
T* shapeOn(b2Contact* contact, Side side) {
    if (side != ContactRules::kA && side != ContactRules::kB) return nullptr;
    return dynamic_cast<T*>(ContactRules::shapeOf(fixtureOn(contact, side)));
}

// The contact's first point in level units, in the unrotated frame of a shape at `position`
// turned by `rotation`, relative to that position.
eng::Vec2 impactIn(const Box2DWorld& world, b2Contact* contact, eng::Vec2 position, float rotation) {
    // Box2D fills in as many world points as the contact's manifold has, so points[0] is
    // meaningful just while the fixtures really touch.
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const eng::Vec2 p = world.removeRatioFromPoint(manifold.points[0]);
    // Turning the point back about the position undoes the shape's rotation, so the offset stays
    // right however the shape turns later. For a shape at (10, 0) turned a quarter
    // counter-clockwise, a touch at (10, 2) gives (2, 0).
    return Utils::rotatePointAroundPointRadians(p, position, -rotation) - position;
}

}  // namespace

// The world is handed a raw pointer, so stepActions has to keep the action alive until it has run.
// Each one sits in its own allocation, so its address holds when the list grows. Without a world
// the action is dropped.
void GameView::queueStepAction(std::function<void()> action) {
    if (!world || !action) return;
    stepActions.push_back(std::make_unique<Box2DWorldStepAction>());
    stepActions.back()->action = std::move(action);
    world->addStepAction(stepActions.back().get());
}

float GameView::contactIntensity(b2Contact* contact) {
    return ContactRules::contactIntensity(contact);
}

// More than a query: a poisonous body kills the part's victim right here. The answer is false for
// a part against a fixed or ordinary body that is bullet-exclusive or poisonous; beginContact then
// skips its effects and preSolveContact cancels the collision.
bool GameView::contactIsEnabled(b2Contact* contact) {
    const int16_t gA = ContactRules::groupOf(contact->GetFixtureA());
    const int16_t gB = ContactRules::groupOf(contact->GetFixtureB());
    const auto passesParts = [](const CuttableCompatible* body) {
        return body && (body->isBulletExclusive || body->isPoisonous);
    };
    const auto levelBody = [](int16_t g) { return g == ContactRules::kFixed || g == ContactRules::kBody; };
    Side bodySide = ContactRules::kNone;
    if (levelBody(gB) && gA == ContactRules::kPart &&
        passesParts(shapeOn<CuttableCompatible>(contact, ContactRules::kB))) {
        bodySide = ContactRules::kB;
    } else if (levelBody(gA) && gB == ContactRules::kPart &&
               passesParts(shapeOn<CuttableCompatible>(contact, ContactRules::kA))) {
        bodySide = ContactRules::kA;
    } else {
        return true;
    }
    // Cannot be null: the branch that set bodySide has already made this same cast and tested the
    // result.
    auto* body = shapeOn<CuttableCompatible>(contact, bodySide);
    auto* part = shapeOn<KillablePart>(contact, ContactRules::other(bodySide));
    // A body that is just bullet-exclusive skips this and lets the part through unharmed.
    if (body->isPoisonous && part && part->ownerVictim) {
        // Poison kills without blood and without counting.
        part->ownerVictim->setKilled(true);
        // While the touch lasts, preSolveContact asks again at each step, so one victim can bring
        // repeated calls to setKilled and to the bookkeeping.
        runKillBookkeeping();
    }
    return false;
}

// Box2D enables a contact anew at each update, so a pair that should pass through must be disabled
// here at every step. The first touch has already gone through beginContact by then, which is how
// a star can hit something it is not deflected by.
void GameView::preSolveContact(Box2DWorld*, b2Contact* contact, const b2Manifold*) {
    const int16_t gA = ContactRules::groupOf(contact->GetFixtureA());
    const int16_t gB = ContactRules::groupOf(contact->GetFixtureB());
    const Side starSide = gA == ContactRules::kStar   ? ContactRules::kA
                          : gB == ContactRules::kStar ? ContactRules::kB
                                                      : ContactRules::kNone;
    if (auto* star = shapeOn<Shuriken>(contact, starSide)) {
        // A star leaving the hand flies through the hero's own body until its first bounce.
        const Side partSide = gB == ContactRules::kPart   ? ContactRules::kB
                              : gA == ContactRules::kPart ? ContactRules::kA
                                                          : ContactRules::kNone;
        // Stays null when the star touches no body part, so the hero test below falls through.
        auto* part = shapeOn<KillablePart>(contact, partSide);
        // checkBulletContact repeats this exemption to spare the hero the hit; the two conditions
        // must agree, or the star would pass harmlessly in one and count in the other.
        if (heroBody && part && part->ownerVictim.get() == heroBody.get() && !star->hasBounced)
            contact->SetEnabled(false);
        // A golden star is never deflected, whatever it touches; its effects come from
        // beginContact alone.
        if (star->isGolden) contact->SetEnabled(false);
    }
    if (!contactIsEnabled(contact)) contact->SetEnabled(false);
}

// Runs once as two fixtures start to touch. The checks share the contact and change flags as they
// go: later ones test isQueuedForRemoval and hasBounced, so moving a check that queues a star or
// counts a bounce can change what the next ones do.
void GameView::beginContact(Box2DWorld*, b2Contact* contact) {
    if (!contactIsEnabled(contact)) return;
    const int16_t gA = ContactRules::groupOf(contact->GetFixtureA());
    const int16_t gB = ContactRules::groupOf(contact->GetFixtureB());
    const float intensity = contactIntensity(contact);

    if (intensity > ContactRules::kBreakIntensity) {
        // The result is a mask: when both bodies are breakable, one hard hit can break the two of
        // them.
        const Side sides = ContactRules::breakableSides(gA, gB);
        if (sides & ContactRules::kA) breakPolygon(shapeOn<CuttableComposedShape>(contact, ContactRules::kA));
        if (sides & ContactRules::kB) breakPolygon(shapeOn<CuttableComposedShape>(contact, ContactRules::kB));
    }
    // Each sound has its own group rule and its own threshold, so one touch may play both, one or
    // neither.
    if (ContactRules::playsContactSound(gA, gB) && intensity > ContactRules::kContactSoundIntensity &&
        contactSound)
        contactSound->play();
    if (ContactRules::playsVictimContactSound(gA, gB) &&
        intensity > ContactRules::kVictimContactSoundIntensity && victimContactSound)
        victimContactSound->play();
    checkSwitchContact(contact);
    checkKillingContact(contact);
    checkBreakableContact(contact);
    checkBulletTTLContact(contact);
    checkBulletContact(contact);
    checkNotFixedContact(contact);
}

// Takes null, so callers hand over their cast results unchecked. A body that countsDownToBreak
// turns down is left as it is.
void GameView::breakPolygon(CuttableComposedShape* body) {
    if (!body || !ContactRules::countsDownToBreak(*body)) return;
    // The break or blast itself comes when the removal queue takes it out.
    body->isTriggered = true;
    queueShapeForRemoval(body);
}

void GameView::checkSwitchContact(b2Contact* contact) {
    const Side side = ContactRules::switchSide(ContactRules::groupOf(contact->GetFixtureA()),
                                               ContactRules::groupOf(contact->GetFixtureB()));
    Switch* button = shapeOn<Switch>(contact, side);
    // A flipped switch ignores further touches, so its action is queued once.
    if (!button || button->isFlipped) return;
    button->flipSwitch();
    SoundManager::sharedInstance()->playSwitch();
    // The action runs after this callback has returned; the handle it captures keeps the switch
    // alive until then.
    ForwardRefPtr<Switch> kept(button);
    queueStepAction([this, kept] { applySwitch(kept.get()); });
}

// Bodies waiting to enter get their switched picture and join the world. The others are queued for
// removal, and plain textured ones hand their picture to a burning effect. Must run as a step
// action, since addShape changes the world.
void GameView::applySwitch(Switch* button) {
    if (!button) return;
    bool vanished = false;
    bool appeared = false;
    // A copy, so the loop does not depend on the switch's own list while bodies change hands.
    const std::vector<CuttableComposedShape*> bodies = button->controlledBodies;
    for (CuttableComposedShape* body : bodies) {
        // Held while it moves between the view's lists.
        ForwardRefPtr<CuttableComposedShape> kept(body);
        // Cut for entering and leaving bodies alike; with the list cleared at the end, neither
        // side still points to the other.
        body->controllingSwitch = nullptr;
        auto* textured = dynamic_cast<TexturedCuttableComposedShape*>(body);
        if (body->entersWorldOnSwitch) {
            if (textured) {
                // The old picture has to stop drawing before the switched one replaces it, as the
                // body lets go of it here.
                if (textured->texture) textured->texture->stopDrawing();
                textured->texture = textured->switchedTexture;
                textured->switchedTexture.reset();
            }
            RemoveMatching(drawableShapes, static_cast<Shapes::Shape*>(body));
            // A body counts as appeared only if the world accepted it, so a refused one brings no
            // sound.
            if (world && world->addShape(body)) appeared = true;
            continue;
        }
        body->isTriggered = true;
        queueShapeForRemoval(body);
        // Bombs and breakable bodies have their own way of ending in the removal queue, and a body
        // without a picture has nothing to burn.
        if (body->isBomb || body->isBreakable || !textured || !textured->texture) continue;
        // It burns away: the effect takes its picture over.
        ForwardRefPtr<PlimoAnimation> burning = PlimoAnimation::create();
        // Tested before the picture is taken, so without an effect the body keeps it.
        if (!burning) continue;
        ForwardRefPtr<OpenGLPolygonTexture> picture = textured->texture;
        picture->stopDrawing();
        textured->texture.reset();
        // The picture no longer follows the body, so the body's position goes into its polygon:
        // (5, 5) on a body at (100, 40) becomes (105, 45).
        if (picture->polygon) picture->polygon->position = picture->polygon->position + body->position;
        burning->fireManager = &explosionFireManager;
        burning->texture = picture;
        burning->initWithDuration(kVanishDuration, kStepLength);
        animations.pushBack(burning.get());
        vanished = true;
    }
    // One sound for each kind of change, however many bodies the switch controls.
    if (vanished) SoundManager::sharedInstance()->playDisappear();
    if (appeared) SoundManager::sharedInstance()->playAppear();
    // A switch acts once.
    button->controlledBodies.clear();
}

void GameView::checkKillingContact(b2Contact* contact) {
    const Side sides = ContactRules::killingPartSides(ContactRules::groupOf(contact->GetFixtureA()),
                                                      ContactRules::groupOf(contact->GetFixtureB()));
    bool examined = false;
    // Two parts may hit each other, so each side in the mask is examined for its own victim.
    for (Side side : {ContactRules::kA, ContactRules::kB}) {
        if (!(sides & side)) continue;
        if (auto* part = shapeOn<KillablePart>(contact, side)) {
            checkVictimKillingContact(contact, part);
            examined = true;
        }
    }
    // Once after both sides, so two deaths in one touch are booked together.
    if (examined) runKillBookkeeping();
}

// Waking and killing have separate limits, so a hit may wake a character without killing it. A
// killing hit adds blood but no push, as the collision itself already moves the part.
void GameView::checkVictimKillingContact(b2Contact* contact, KillablePart* part) {
    Victim* victim = part ? part->ownerVictim.get() : nullptr;
    if (!victim) return;
    const float intensity = contactIntensity(contact);
    if (intensity > ContactRules::kWakeIntensity) victim->setAwake(true);
    // A hit exactly at the threshold does not kill.
    if (intensity <= ContactRules::killThreshold(victim->hiddenUntilKilled)) return;
    // Read before setKilled, so a character is counted at its first death and not at later hits.
    if (!victim->killed) ++killCount;
    victim->setKilled(true);
    // A dead character bleeds again at every hard hit.
    touchKillablePart(part, contact, false);
}

// Adds blood at the touched point and, if `push` is set, an impulse away from the other body.
// checkBulletContact asks for the push because its star is taken out.
void GameView::touchKillablePart(KillablePart* part, b2Contact* contact, bool push) {
    if (!part || !contact || !world) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // A part without a victim gets area 0, which makes the push zero.
    const float area = part->ownerVictim ? part->ownerVictim->relativeArea : 0.0f;
    b2Vec2 away = ContactRules::kPushFactor * area * manifold.normal;
    // The normal points from A to B: away from the other body is against it for A's part.
    if (ContactRules::shapeOf(contact->GetFixtureA()) == static_cast<Shapes::Shape*>(part)) away = -away;
    if (push && part->body && part->body->GetType() == b2_dynamicBody)
        part->body->ApplyLinearImpulse(away, manifold.points[0], true);
    if (!bloodDisabled && bloodSound) bloodSound->play();
    KillablePartBlood* blood = KillablePartBlood::create();
    if (!blood) return;
    // Blood flies against the push, back towards what hit the part: a push of (0, -2) gives pi/2,
    // straight up. Just the direction counts, not the length.
    blood->emitAngle = std::atan2(-away.y, -away.x);
    blood->emitOffset = impactIn(*world, contact, part->position, part->rotation);
    part->addbloodPart(blood, ContactRules::kBloodAmount);
}

void GameView::checkBreakableContact(b2Contact* contact) {
    const Side starSide = ContactRules::starAgainstBody(ContactRules::groupOf(contact->GetFixtureA()),
                                                        ContactRules::groupOf(contact->GetFixtureB()));
    if (starSide == ContactRules::kNone) return;
    auto* body = shapeOn<CuttableComposedShape>(contact, ContactRules::other(starSide));
    if (!body) return;
    auto* star = shapeOn<Shuriken>(contact, starSide);
    // A body that reacts to a blade breaks under any star; one that reacts only to the golden
    // katana needs a golden star. The force of the hit plays no part.
    if (body->reactsToBlade) {
        breakPolygon(body);
    } else if (star && star->isGolden && body->reactsToGoldenKatana) {
        breakPolygon(body);
    }
}

// Each new touch with a level body costs the star one bounce, golden stars included. hasBounced
// also ends the hero's protection from the star.
void GameView::checkBulletTTLContact(b2Contact* contact) {
    const Side starSide = ContactRules::starAgainstBody(ContactRules::groupOf(contact->GetFixtureA()),
                                                        ContactRules::groupOf(contact->GetFixtureB()));
    auto* star = shapeOn<Shuriken>(contact, starSide);
    if (!star) return;
    if (star->isQueuedForRemoval) {
        SoundManager::sharedInstance()->playContact();
    } else if (!star->isGolden) {
        SoundManager::sharedInstance()->playRicochet();
    }
    star->hasBounced = true;
    // Counted down before the test: a star with 3 bounces left is queued at its third touch.
    if (--star->bouncesLeft <= 0) queueShapeForRemoval(star);
}

void GameView::checkBulletContact(b2Contact* contact) {
    const Side starSide = ContactRules::starAgainstPart(ContactRules::groupOf(contact->GetFixtureA()),
                                                        ContactRules::groupOf(contact->GetFixtureB()));
    auto* star = shapeOn<Shuriken>(contact, starSide);
    auto* part = shapeOn<KillablePart>(contact, ContactRules::other(starSide));
    if (!star || !part || !part->ownerVictim) return;
    Victim* victim = part->ownerVictim.get();
    SoundManager* sounds = SoundManager::sharedInstance();
    // Handled before the removal test and without queueing the star, so one golden star can kill
    // several characters in its flight. Those already dead are skipped and not counted again.
    if (star->isGolden) {
        // It kills every character but hostages and flies on.
        if (victim->hostage || victim->killed) return;
        ++killCount;
        victim->setKilled(true);
        touchKillablePart(part, contact, true);
        sounds->playVictimContact();
        sounds->hapticImpact();
        runKillBookkeeping();
        return;
    }
    // A star already on its way out does no more harm.
    if (star->isQueuedForRemoval) return;
    if (victim == heroBody.get() && !star->hasBounced) return;
    // Queued before the outcome is known, since a parry and a hit both use up the star.
    queueShapeForRemoval(star);
    const eng::Vec2 impact = impactCenterWithPart(part, contact);
    if (!victim->isCuttable) {
        // An armed enemy parries it.
        sounds->playSwordImpact();
        sounds->hapticImpact();
        victim->animateArm();
        addParticleForImpact(part->position);
        return;
    }
    // Must be read before setKilled. A dead character hit again still bleeds and keeps the star's
    // picture, but changes neither the count nor the bookkeeping.
    const bool firstKill = !victim->killed;
    if (firstKill) ++killCount;
    victim->setKilled(true);
    // One below the part's own draw order, on the victims' layer.
    stickStarPicture(part, impact, part->drawOrder - 1, victimLayer);
    touchKillablePart(part, contact, true);
    sounds->playVictimContact();
    sounds->hapticImpact();
    if (firstKill) runKillBookkeeping();
}

void GameView::checkNotFixedContact(b2Contact* contact) {
    const Side starSide = ContactRules::starAgainstMovable(ContactRules::groupOf(contact->GetFixtureA()),
                                                           ContactRules::groupOf(contact->GetFixtureB()));
    auto* star = shapeOn<Shuriken>(contact, starSide);
    auto* body = shapeOn<CuttableComposedShape>(contact, ContactRules::other(starSide));
    // Spent stars, golden stars and bodies already being removed give no push.
    if (!star || !body || body->isQueuedForRemoval || star->isQueuedForRemoval || star->isGolden) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    b2Vec2 into = ContactRules::kPushFactor * body->relativeArea * manifold.normal;
    // From the star into the body.
    if (starSide == ContactRules::kB) into = -into;
    // Push and point are copied into the action, because the contact and its manifold are not to
    // be relied on once the callback returns.
    const b2Vec2 point = manifold.points[0];
    ForwardRefPtr<CuttableComposedShape> kept(body);
    queueStepAction([kept, into, point] {
        // Tested when the action runs: by then the body may have left the world or stopped being
        // dynamic.
        if (kept->body && kept->body->GetType() == b2_dynamicBody)
            kept->body->ApplyLinearImpulse(into, point, true);
    });
    // Without this flag the body is still pushed, but the star flies on with the bounces it has
    // left.
    if (!body->stopsProjectiles) return;
    queueShapeForRemoval(star);
    stickStarPicture(body, impactCenterWithShape(body, contact), -1, bodyLayer);
    SoundManager::sharedInstance()->playContact();
    SoundManager::sharedInstance()->hapticImpact();
}

// The picture comes from the hero's weapon, not from the star, so without a hero, weapon or
// texture nothing is stuck. `offset` is in the body's unrotated frame, as the impactCenter methods
// return it.
void GameView::stickStarPicture(CuttableComposedShape* body, eng::Vec2 offset, int drawOrder,
                                eng::Node* parent) {
    OpenGLPolygonTexture* heroPicture = hero && hero->weapon ? hero->weapon->texture.get() : nullptr;
    if (!body || !heroPicture) return;
    ForwardRefPtr<OpenGLPolygonTexture> stuck = heroPicture->copy();
    if (!stuck) return;
    if (stuck->polygon) {
        // The copy keeps the weapon picture's rotation but drops its position, leaving the place
        // to `offset`.
        stuck->polygon->rotation = heroPicture->polygon ? heroPicture->polygon->rotation : 0.0f;
        stuck->polygon->position = eng::Vec2();
    }
    stuck->zOrder = drawOrder;
    stuck->parent = parent;
    stuck->offset = offset;
    body->impacts.pushBack(stuck.get());
}

// A zero result may mean a missing argument or world as well as a touch exactly at the shape's
// position.
eng::Vec2 GameView::impactCenterWithShape(CuttableComposedShape* shape, b2Contact* contact) {
    if (!shape || !contact || !world) return eng::Vec2();
    return impactIn(*world, contact, shape->position, shape->rotation);
}

eng::Vec2 GameView::impactCenterWithPart(KillablePart* part, b2Contact* contact) {
    return impactCenterWithShape(part, contact);
}

// The all-killed state is brought up to date before the completion test, the order explodeBomb
// keeps too. The level can end in here while Box2D is still stepping.
void GameView::runKillBookkeeping() {
    showResetBarIfNecessary();
    updateAllVictimsAreKilled();
    checkIfLevelIsComplete();
}
