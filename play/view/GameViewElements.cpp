// Element creation: every element description of the level built into the world, in document
// order, so that pins, ropes and paths find the bodies built before them and a body finds its
// switch. Bad elements are left out with one log line each; the rest of the level builds.
#include "play/view/GameView.h"

#include "core/geometry/GeometryHelpers.h"
#include "core/physics/Box2DBodyDescriptor.h"
#include "core/physics/Box2DCircle.h"
#include "engine/base/Log.h"
#include "play/elements/CuttablePolygon.h"
#include "play/elements/FixedCuttablePin.h"
#include "play/elements/MotorCuttablePin.h"
#include "play/elements/PieceOutline.h"
#include "play/elements/TexturedCuttableComposedShape.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/switches/SwitchTheme.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Logging is all this does: the caller still has to return, or to undo what it has already
// registered for the element.
void leaveOut(const CutElement* element, const std::string& reason) {
    eng::log("GameView: element %d: %s; left out", element->index, reason.c_str());
}

// The first polygon's points, or none.
const std::vector<eng::Vec2>* firstPolygon(const CutElement* element) {
    if (element->polygons.empty()) return nullptr;
    // The pointer reaches into the element's own polygon, so it holds as long as that polygon is
    // left alone. The polygon may still be empty, which is why callers check the size as well as
    // null.
    return &element->polygons.at(0)->vertices;
}

// A body's Box2D body, or none (a shape outside the world).
b2Body* bodyOf(Shapes::Shape* shape) {
    // A null shape passes through the cast as null, so callers need no check of their own.
    auto* physical = dynamic_cast<Box2DShape*>(shape);
    return physical ? physical->body : nullptr;
}

}  // namespace

// Fills a and b with the bodies a pin or rope joins and tells whether there is something to build.
// On true at least one of them is set and they differ; the other may be null, and the caller puts
// the screen's outline in its place.
bool GameView::jointBodies(const CutElement* e, const char* kind, bool characters, CuttableComposedShape*& a,
                           CuttableComposedShape*& b) const {
    // Without a point, or without a body at either side, a joint element builds nothing.
    if (!e->vertices || e->vertices->vertices.empty()) return false;
    a = findShapeWithIndex(e->indexA);
    b = findShapeWithIndex(e->indexB);
    if (characters) {
        // An ordinary body with the index goes before a character with the same one. Body part 1
        // picks the head, and other values pick the trunk.
        if (!a) a = victimPart(e->indexA, e->bodyPart == 1);
        if (!b) b = victimPart(e->indexB, e->bodyPart == 1);
    }
    if (!a && !b) return false;
    // Both being null was ruled out just above, so equality here means one real body named twice,
    // which a Box2D joint cannot link to itself.
    if (a == b) {
        leaveOut(e, std::string("a ") + kind + " needs two different bodies");
        return false;
    }
    return true;
}

// Searches the bodies in the order they were registered, and the first match wins. createBody
// registers each body as it is built, so a joint or path finds just those that stand before it in
// the level. A negative index means no body on that side.
CuttableComposedShape* GameView::findShapeWithIndex(int index) const {
    if (index < 0) return nullptr;
    for (Shapes::Shape* shape : indexedShapes) {
        auto* body = dynamic_cast<CuttableComposedShape*>(shape);
        if (body && body->elementIndex == index) return body;
    }
    return nullptr;
}

KillablePart* GameView::victimPart(int index, bool head) const {
    Victim* victim = findVictimWithIndex(index);
    if (!victim) return nullptr;
    for (KillablePart* part : victim->parts) {
        if (head ? part->isHead : part->isBody) return part;
    }
    return nullptr;
}

// Looks through the descriptions, not the built bodies, so a path that comes later in the level
// already counts when createBody picks the body's type.
bool GameView::elementIsAnimated(const CutElement* element) const {
    if (!element) return false;
    for (const CutElement* other : elements) {
        if (other->type == 5 && (other->indexA == element->index || other->indexB == element->index)) return true;
    }
    return false;
}

bool GameView::elementIsDisposable(const CutElement* element) const {
    return element && (element->breakable || element->bomb);
}

// Moves a so that its local point pa falls on b's local point pb; rotation is not taken into
// account. With b at (100, 50), pb (10, 0) and pa (4, 0), a goes to (106, 50), and both points
// meet at (110, 50).
void GameView::positionPolygon(Shapes::ComposedShape* a, eng::Vec2 pa, Shapes::ComposedShape* b, eng::Vec2 pb) {
    if (!a || !b) return;
    a->position = pb + b->position - pa;
}

int32_t GameView::newLifeType() const {
    for (const CutElement* element : elements) {
        if (element->type == 0 && element->throwingHero) return 3;
    }
    return 1;
}

// Starts from "all fixed", which building a character, a switch or a loose body then clears. The
// gun mode is settled in a pass of its own, so it is known before the first element is built,
// wherever the throwing hero stands in the level.
void GameView::createInitialElements() {
    allElementsFixed = true;
    gunMode = false;
    for (const CutElement* element : elements) {
        if (element->type == 0 && element->throwingHero) gunMode = true;
    }
    for (CutElement* element : elements) createElement(element);
}

void GameView::createElement(CutElement* element) {
    if (!element || !world) return;
    // The element's centre in view coordinates. The creators treat the element's other points as
    // offsets from here, so those are scaled but not moved by the level origin.
    const eng::Vec2 at = element->center * finalScale + levelOrigin;
    switch (element->type) {
        case 0:
            // The background flag is tested first, so an element that also carries a character
            // flag still just places the background.
            if (element->background) {
                placeBackground(element, at);
            } else if (element->throwingHero || element->swordHero || element->enemy || element->hostage) {
                createCharacter(element, at);
            } else {
                createBody(element, at);
            }
            break;
        case 2:
            createPin(element, at);
            break;
        case 3:
            createRope(element, at);
            break;
        case 5:
            createKinematicLink(element);
            break;
        case 6:
            createSwitch(element, at);
            break;
        default:
            // 1, 4 and every other code build nothing.
            break;
    }
}

void GameView::placeBackground(CutElement* element, eng::Vec2 at) {
    const std::vector<eng::Vec2>* outline = firstPolygon(element);
    if (!outline || outline->empty()) {
        leaveOut(element, "the background placement needs a first polygon with a point");
        return;
    }
    const eng::Vec2 q0 = outline->front() * finalScale;
    if (backgroundSprite) {
        // The x of the point is ignored and the sprite stays centred across the screen. The height
        // is rounded down to a whole number: at.y 10.3, q0.y 5 and a screen 320 high give 175.3,
        // so 175.
        backgroundSprite->setPosition(
            eng::Vec2(0.5f * visibleSize.width, std::floor(at.y + q0.y + 0.5f * visibleSize.height)));
    }
}

// Two points give a character its size and place: the height is their vertical distance and the
// centre their midpoint. With a scale of 2, points (0, 0) and (0, 50) make a height of 100,
// centred 50 above the element. The skin and the size are checked before the hero, the flags or
// the hostage count change, so a rejected character leaves those as they were.
void GameView::createCharacter(CutElement* e, eng::Vec2 at) {
    const std::vector<eng::Vec2>* outline = firstPolygon(e);
    if (!outline || outline->size() < 2) {
        leaveOut(e, "a character needs a first polygon of two points");
        return;
    }
    const float fs = finalScale;
    const eng::Vec2 q0 = (*outline)[0] * fs, q1 = (*outline)[1] * fs;
    const float height = std::fabs(q1.y - q0.y);
    const eng::Vec2 centre = at + Utils::barycenter(q0, q1, 0.5f);
    ThemeManager* themes = ThemeManager::sharedInstance();

    // Precedence: "kis", "ki", "vi", "hs".
    CharacterTheme* ragdollSkin = nullptr;
    if (e->throwingHero) {
        // A throwing hero that cannot be cut gets no ragdoll, and neither does the sword hero. The
        // skin stays null for both, and the size check below passes them by.
        ragdollSkin = e->cuttable ? themes->killerTheme : nullptr;
    } else if (!e->swordHero) {
        if (!e->enemy) {
            ragdollSkin = themes->hostageTheme;
        } else if (theme) {
            // Armed enemies wear the theme's second figure when it has one.
            ragdollSkin = !e->cuttable && theme->alternativeCharacter ? theme->alternativeCharacter : theme->character;
        }
        if (!ragdollSkin) {
            leaveOut(e, "no character skin for it");
            return;
        }
    }
    if (ragdollSkin && !ragdollFits(ragdollSkin, height)) {
        leaveOut(e, "a character too small for Box2D's boxes");
        return;
    }

    if (e->throwingHero) {
        hero = createCurrentKillerOfHeight(height, centre, e->mirrored, themes->killerTheme, heroLayer, true);
        if (e->cuttable) {
            // This hero can be killed, so a ragdoll of the same height is placed on the same
            // centre and kept hidden until then. It counts as a hostage, which makes this a
            // hostage level with one more to account for.
            heroBody = createVictim(height, centre, e->mirrored, themes->killerTheme, true);
            if (heroBody) {
                heroBody->hiddenUntilKilled = true;
                heroBody->hostage = true;
            }
            hostageLevel = true;
            allElementsFixed = false;
            requiredHostages += 1;
        }
    } else if (e->swordHero) {
        requestedHeroHeight = height;
        hero = createCurrentKillerOfHeight(height, centre, e->mirrored, themes->killerTheme, heroLayer, false);
    } else if (e->enemy) {
        if (Victim* enemy = createVictim(height, centre, e->mirrored, ragdollSkin, e->cuttable)) {
            enemy->elementIndex = e->index;
        }
        allElementsFixed = false;
    } else {
        if (Victim* hostage = createVictim(height, centre, e->mirrored, ragdollSkin, true)) {
            hostage->hostage = true;
            hostage->elementIndex = e->index;
        }
        allElementsFixed = false;
        hostageLevel = true;
        requiredHostages += 1;
    }
}

// Checks the outline, makes and fills the shape, paints its picture, registers it, and adds it to
// the world last. A body that its switch brings in stops short of that last step.
void GameView::createBody(CutElement* e, eng::Vec2 at) {
    const float fs = finalScale;
    Switch* controller = controllingSwitch(e);
    // Plain bodies get no picture here; drawFixedScenery paints them into the shared one. It picks
    // its elements by the same flags and the same switch test, so the two conditions must change
    // together, or a body would be painted twice or not at all.
    const bool plain = e->fixed && !e->bulletExclusive && !e->poisonous && !e->bomb && !e->breakable && !controller;

    // What the body is made of, checked before anything is built.
    eng::Vec2 ballCentre;
    float ballRadius = 0.0f;
    std::vector<std::vector<eng::Vec2>> pieces;
    if (e->round) {
        const std::vector<eng::Vec2>* outline = firstPolygon(e);
        if (!outline || outline->size() < 2) {
            leaveOut(e, "a round body needs a first polygon of two points");
            return;
        }
        ballCentre = (*outline)[0] * fs;
        ballRadius = Utils::distanceBetweenPoints(ballCentre, (*outline)[1] * fs);
        // Written as "not greater than zero" so that a NaN radius is refused too; the second test
        // catches infinity.
        if (!(ballRadius > 0.0f) || !std::isfinite(ballRadius)) {
            leaveOut(e, "a round body needs two points apart");
            return;
        }
    } else {
        // paintBodyTexture paints from the texture outline, while a plain body is painted from its
        // first polygon and can do without one.
        if (!plain && !e->textureOutline) {
            leaveOut(e, "a body with a picture of its own needs a texture outline (\"tp\")");
            return;
        }
        std::vector<std::string> dropped;
        for (size_t k = 0; k < e->polygons.size(); ++k) {
            std::vector<eng::Vec2> scaled;
            for (const eng::Vec2& v : e->polygons.at(k)->vertices) scaled.push_back(v * fs);
            std::string why;
            // Each polygon is judged by itself, after scaling, because the limits depend on its
            // size in the world. One bad piece costs the body that piece; the reasons are kept
            // until it is known whether a piece is left.
            if (pieceOutlineIsBuildable(scaled, world->ratio, &why)) {
                pieces.push_back(std::move(scaled));
            } else {
                dropped.push_back("piece " + std::to_string(k) + ": " + why);
            }
        }
        if (pieces.empty()) {
            // One line for the whole element, with the first reason standing for the rest. The
            // piece-by-piece lines below are written just for a body that does get built.
            leaveOut(e, e->polygons.empty() ? std::string("a body without a polygon")
                                            : "no piece Box2D can take (" + dropped.front() + ")");
            return;
        }
        for (const std::string& piece : dropped) {
            eng::log("GameView: element %d: %s; that piece left out", e->index, piece.c_str());
        }
    }

    ForwardRefPtr<CuttableComposedShape> body;
    if (plain) {
        body = CuttableComposedShape::create();
    } else {
        // The class chosen here decides later steps: the painting and cutting setup below runs on
        // textured bodies alone, found by a cast.
        body = TexturedCuttableComposedShape::create();
    }
    if (!body) {
        leaveOut(e, "its body could not be made");
        return;
    }
    if (e->round) {
        ForwardRefPtr<Box2DCircle> ball = Box2DCircle::create();
        if (!ball) {
            leaveOut(e, "its ball could not be made");
            return;
        }
        ball->radius = ballRadius;
        ball->center = ballCentre;
        body->addShape(ball.get());
    } else {
        for (const std::vector<eng::Vec2>& outline : pieces) {
            ForwardRefPtr<CuttablePolygon> piece = CuttablePolygon::create();
            if (!piece) {
                leaveOut(e, "a piece could not be made");
                return;
            }
            for (const eng::Vec2& v : outline) piece->addVertex(v);
            body->addShape(piece.get());
        }
    }

    // Pins with a motor and kinematic links clear this again for the bodies they drive, since
    // those may keep moving for good.
    body->isWatchedForRest = !e->fixed;
    if (!e->fixed) allElementsFixed = false;
    body->isBlastable = true;
    body->isFixed = e->fixed;
    body->isBomb = e->bomb;
    body->isBulletExclusive = e->bulletExclusive;
    body->isPoisonous = e->poisonous;
    body->isBreakable = e->breakable;
    body->isHeavy = e->heavy;
    body->isBalloon = e->balloon;
    body->drawnByOwner = plain;

    // Box2D moves kinematic bodies by their velocity and lets neither gravity nor impacts push
    // them. A fixed body therefore stays put at zero velocity, yet can still be driven along a
    // path without changing its type.
    body->bodyDescriptor = e->fixed || elementIsAnimated(e) ? Box2DBodyDescriptor::kinematicBody()
                                                            : Box2DBodyDescriptor::dynamicBody();
    body->bodyDescriptor->angularDamping = bodyAngularDamping;
    body->bodyDescriptor->linearDamping = bodyLinearDamping;
    // Each body gets its own copy, so that tripling the density or setting the group does not
    // reach the preset and the bodies built after this one.
    body->fixtureDescriptor = bodyFixturePreset->copy();
    if (e->heavy) body->fixtureDescriptor->density *= 3.0f;

    body->hasInverseGravity = e->inverseGravity;
    body->hasLeftGravity = e->leftGravity;
    body->hasRightGravity = e->rightGravity;
    body->elementIndex = e->index;
    if (e->fixed) body->fixtureDescriptor->contactFilter->groupIndex = 1;
    if (e->balloon) body->bodyDescriptor->gravityScale = -1.0f;
    // The order decides when flags meet. A balloon with inverse gravity stays at -1; the two do
    // not cancel out. A balloon with side gravity loses its lift, because the scale becomes 0.
    // With both side flags set, left wins.
    if (e->inverseGravity) {
        body->bodyDescriptor->gravityScale = -1.0f;
    } else if (e->leftGravity || e->rightGravity) {
        body->bodyDescriptor->gravityScale = 0.0f;
        body->sideGravity = eng::Vec2(e->leftGravity ? -gravityMagnitude : gravityMagnitude, 0.0f);
    }

    body->openGLView = e->bulletExclusive || e->poisonous ? specialBodyLayer : bodyLayer;
    body->position = at;
    body->calculateArea();
    // The area in units of a square 40 level units wide, independent of the scale. A box of 80 by
    // 40 gives 2: at a scale of 2 its area is 160 × 80 = 12800, divided by 80 × 80 = 6400. The
    // shapes must be added and the area calculated before this.
    body->relativeArea = body->area / ((40.0f * fs) * (40.0f * fs));
    if (e->hitCount >= 2) {
        body->showsHitCount = true;
        body->remainingHits = e->hitCount;
    }

    if (auto* textured = dynamic_cast<TexturedCuttableComposedShape*>(body.get())) {
        // Needs the shapes and the layer set above. A switched body that is there from the start
        // wears its switch's colour; one that appears later gets its own look here and the waiting
        // look further down.
        textured->texture = paintBodyTexture(body.get(), e, body->openGLView, false, controller && !e->appearsOnSwitch);
        // Ordinary cutting needs one of three flags and is closed to balls, switched bodies, bombs
        // and crates. The golden katana's rule below is wider: it needs none of those flags and
        // takes bombs and crates as well.
        body->isCuttable = !e->round && !controller && !e->bomb && !e->breakable &&
                           (e->cuttable || e->bulletExclusive || e->poisonous);
        body->isCuttableByGoldenKatana = !e->round && !controller;
        if (body->isCuttable || body->isCuttableByGoldenKatana) {
            textured->clipsTextureToPieces = true;
            body->assignUniqueID();
        }
        // The cutting rule also lets in bodies that are bullet-exclusive or poisonous, and
        // balloons marked cuttable; these are taken out again here, so such bodies do not stop a
        // projectile.
        body->stopsProjectiles = body->isCuttable && !body->isBomb && !body->isBalloon && !body->isBreakable &&
                                 !body->isBulletExclusive && !body->isPoisonous;
        if (e->bomb) body->reactsToBlade = e->cuttable;
        // Comes after the bomb's rule on purpose of precedence: an element that is both reacts to
        // the blade even when it is not cuttable.
        if (e->breakable) body->reactsToBlade = true;
        body->reactsToGoldenKatana = e->bomb || e->breakable;
        if (controller && e->appearsOnSwitch) {
            // The switched look until the switch fires, the body's own picture afterwards.
            ForwardRefPtr<OpenGLPolygonTexture> waiting = paintBodyTexture(body.get(), e, bodyLayer, true, false);
            if (waiting && textured->texture) waiting->polygon->position = textured->texture->polygon->position;
            // The body's own picture must be put aside before the waiting one takes its place.
            textured->switchedTexture = textured->texture;
            textured->texture = waiting;
        }
    }

    // Registered before the world takes it, and even if it has to wait for its switch, so that
    // later pins, ropes and paths can find it by index.
    indexedShapes.pushBack(body.get());
    if (plain) fixedSceneryBodies.pushBack(body.get());
    if (controller) {
        body->controllingSwitch = controller;
        body->entersWorldOnSwitch = e->appearsOnSwitch;
        controller->controlledBodies.push_back(body.get());
        if (e->appearsOnSwitch) {
            // Drawn with its switched look, out of the world, until its switch brings it in.
            drawableShapes.pushBack(body.get());
            return;
        }
    }
    if (!world->addShape(body.get())) {
        // Takes the body back out of each list it was entered in above; otherwise joints, the
        // scenery painter or the switch would still find a body that is not in the world.
        leaveOut(e, "the world took no body");
        RemoveMatching(indexedShapes, static_cast<Shapes::Shape*>(body.get()));
        RemoveMatching(fixedSceneryBodies, body.get());
        if (controller) {
            auto& controlled = controller->controlledBodies;
            controlled.erase(std::remove(controlled.begin(), controlled.end(), body.get()), controlled.end());
        }
    }
}

ForwardRefPtr<OpenGLPolygonTexture> GameView::paintBodyTexture(CuttableComposedShape* body, CutElement* element,
                                                               eng::Node* parent, bool switchBody,
                                                               bool switchColoured) {
    ForwardRefPtr<OpenGLPolygonTexture> texture = OpenGLPolygonTexture::create();
    if (!texture) {
        eng::log("GameView: element %d: no picture could be made", element->index);
        return nullptr;
    }
    texture->parent = parent;
    const eng::Rect box = body->containingBox();
    // The lambda borrows the locals here by reference, so it may run only while this call lasts.
    texture->createPolygonAndTextureWithSize(
        box.size, true, [&](ForwardRefPtr<Utils::UCGContext> context) {
            // Clipped to the body: its pieces drawn into the stencil with the box's corner on the
            // texture's.
            const eng::Vec2 kept = body->position;
            // The box is in the body's own coordinates, so a body placed at minus its origin has
            // the box's corner at zero: an origin of (-20, -10) puts it at (20, 10). The real
            // position goes back right after the stencil is drawn, because the world is given the
            // body with it.
            body->position = eng::Vec2(-box.origin.x, -box.origin.y);
            body->drawShapes(context->getStencil());
            body->flatDrawNode.reset();
            body->position = kept;
            const eng::Rect rect(0.0f, 0.0f, static_cast<float>(texture->textureImage->width),
                                 static_cast<float>(texture->textureImage->height));
            // Unplaced drawing lines up the outline's far corner with this rectangle's. In a
            // texture of 100 by 60, an outline reaching to (30, 20) after scaling is shifted by
            // (70, 40).
            drawElement(element, element->textureOutline.get(), element->textureHoles, rect, context, false,
                        switchBody, switchColoured);
        });
    if (texture->polygon) texture->polygon->position = Utils::centerOfRect(box);
    return texture;
}

// Pins hold bodies alone; unlike ropes, they do not look for character parts. With two bodies, B
// is the held one and A the other side; with one, that body is held against the screen.
void GameView::createPin(CutElement* e, eng::Vec2 at) {
    CuttableComposedShape* a = nullptr;
    CuttableComposedShape* b = nullptr;
    if (!jointBodies(e, "pin", false, a, b)) return;
    const float fs = finalScale;
    const eng::Vec2 pointA = at + e->anchorA * fs;
    const eng::Vec2 pointB = at + e->anchorB * fs;
    // The pin holds B at P + lb against A at P + la, or A alone at P + la; a missing other side is
    // the screen's outline at the held point.
    Shapes::Shape* held = b ? static_cast<Shapes::Shape*>(b) : a;
    const eng::Vec2 heldPoint = b ? pointB : pointA;
    Shapes::Shape* other = b && a ? static_cast<Shapes::Shape*>(a) : screenRect.get();
    const eng::Vec2 otherPoint = b && a ? pointA : heldPoint;

    // Fixed goes before motor: an element with both flags becomes a fixed pin and gets no motor.
    const bool motor = e->motor && !e->fixed;
    ForwardRefPtr<CuttablePin> pin;
    if (motor) {
        pin = MotorCuttablePin::create();
    } else if (e->fixed) {
        pin = FixedCuttablePin::create();
    } else {
        pin = CuttablePin::create();
    }
    if (!pin || !pin->pinPolygon) {
        leaveOut(e, "its pin could not be made");
        return;
    }
    pin->pinPolygon->copyVertices(motor ? motorPinShape.get() : pinShape.get());
    if (motor) {
        if (a) a->isWatchedForRest = false;
        if (b) b->isWatchedForRest = false;
    }
    pin->isAnchoredToScreen = other == screenRect.get();
    pin->isRagdollJoint = false;
    pin->openGLView = jointLayer;
    if (!e->invisible) {
        OpenGL2TextureImage* picture = e->fixed ? pinCrossTexture.get() : pinTexture.get();
        if (picture) pin->pinImage = picture->renderTarget;
    }
    if (theme) pin->pinPolygon->color = theme->pinColor;
    // Pinned bodies usually overlap at the pin, and contacts between them would work against the
    // joint. A rope's bodies hang apart, so createRope lets them collide.
    pin->collideConnected = false;
    pin->shapeB = held;
    // Taking away the position alone gives a local anchor as long as the body is not turned. With
    // the held point at (110, 100) and the body at (90, 100), the anchor is (20, 0).
    pin->localAnchorB = heldPoint - held->position;
    pin->shapeA = other;
    pin->setLocalAnchorA(otherPoint - other->position);
    if (motor) {
        pin->enableMotor = true;
        // Box2D counts counterclockwise as positive, so a clockwise motor of speed 5 runs at -5;
        // its pin shape is mirrored to match.
        pin->motorSpeed = e->motorClockwise ? -e->motorSpeed : e->motorSpeed;
        pin->maxMotorTorque = e->motorTorque;
        if (e->motorClockwise) pin->pinPolygon->scaleX = -1.0f;
    }
    if (!world->addJoint(pin.get())) leaveOut(e, "the world took no pin");
}

void GameView::createRope(CutElement* e, eng::Vec2 at) {
    CuttableComposedShape* a = nullptr;
    CuttableComposedShape* b = nullptr;
    if (!jointBodies(e, "rope", true, a, b)) return;
    const float fs = finalScale;
    ForwardRefPtr<CuttableRope> rope = CuttableRope::create();
    if (!rope) {
        leaveOut(e, "its rope could not be made");
        return;
    }
    rope->collideConnected = true;
    rope->openGLView = jointLayer;
    rope->isCuttable = e->cuttable;
    // An end without a body hangs on the screen's outline; jointBodies has made sure that at most
    // one end does.
    rope->shapeA = a ? static_cast<Shapes::Shape*>(a) : screenRect.get();
    rope->shapeB = b ? static_cast<Shapes::Shape*>(b) : screenRect.get();
    // An end on a character hangs on its part's centre; "la" and "lb" are not used for it.
    const eng::Vec2 endA = dynamic_cast<KillablePart*>(a) ? a->position : at + e->anchorA * fs;
    const eng::Vec2 endB = dynamic_cast<KillablePart*>(b) ? b->position : at + e->anchorB * fs;
    rope->setLocalAnchorA(endA - rope->shapeA->position);
    rope->localAnchorB = endB - rope->shapeB->position;

    // The anchors where the bodies stand now, through their Box2D transforms.
    auto worldAnchor = [this](Shapes::Shape* shape, eng::Vec2 local) {
        b2Body* body = bodyOf(shape);
        if (!body) return shape->position + local;
        // Box2D keeps its own units, so the anchor is converted before the transform and the
        // result converted back. A body still waiting for its switch has no transform and takes
        // the plain sum above.
        return world->removeRatioFromPoint(b2Mul(body->GetTransform(), world->addRatioToPoint(local)));
    };
    const eng::Vec2 wA = worldAnchor(rope->shapeA, rope->localAnchorA);
    const eng::Vec2 wB = worldAnchor(rope->shapeB, rope->localAnchorB);
    // The slack comes on top of the distance as built: anchors 100 apart with an extra length of
    // 10 at a scale of 2 allow 120.
    rope->maxLength = Utils::distanceBetweenPoints(wA, wB) + e->ropeExtraLength * fs;

    Utils::ColorManagerColor first{1, 1, 1, 1}, second{1, 1, 1, 1}, ends{1, 1, 1, 1};
    if (theme) {
        first = e->cuttable ? theme->cuttableRopeColor : theme->ropeColor;
        second = e->cuttable ? theme->cuttableRopeShadeColor : theme->ropeShadeColor;
        ends = theme->pinColor;
    }
    rope->createRopeRepresentation(wA, wB, gravityMagnitude * world->ratio, 5.0f * fs, 8.0f * fs, first, second,
                                   jointLayer);
    if (CuttableRopeRepresentation* chain = rope->representation.get()) {
        for (Shapes::Polygon* end : {chain->endShapeA.get(), chain->endShapeB.get()}) {
            if (!end) continue;
            end->copyVertices(ropeEndShape.get());
            end->color = ends;
        }
        if (ropeEndTexture) chain->endPicture = ropeEndTexture->renderTarget;
    }
    if (!world->addJoint(rope.get())) leaveOut(e, "the world took no rope");
}

// Each of the two bodies gets an animation of its own from the same points, so both make the same
// moves from wherever they stand. An index without a body is skipped, so a link may drive just
// one.
void GameView::createKinematicLink(CutElement* e) {
    if (!e->vertices || e->vertices->vertices.size() < 2) return;
    for (int index : {e->indexA, e->indexB}) {
        CuttableComposedShape* body = findShapeWithIndex(index);
        if (!body) continue;
        body->isWatchedForRest = false;
        createKinematicAnimationForShape(body, e);
    }
}

void GameView::createKinematicAnimationForShape(CuttableComposedShape* body, CutElement* element) {
    if (!body || !element || !world) return;
    ForwardRefPtr<KinematicAnimation> animation = KinematicAnimation::create();
    if (!animation) {
        leaveOut(element, "its path could not be made");
        return;
    }
    kinematicAnimations.pushBack(animation.get());
    const float fs = finalScale;
    animation->shape = body;
    animation->world = world.get();
    // The speed is converted to the world's Box2D units, while the waypoints below stay in view
    // units.
    animation->speed = fs * element->pathSpeed / world->ratio;
    animation->waypoints.clear();
    body->kinematicAnimation = animation;
    const std::vector<eng::Vec2> points = element->vertices ? element->vertices->vertices : std::vector<eng::Vec2>();
    std::vector<eng::Vec2>& path = animation->waypoints;
    path.push_back(eng::Vec2(0, 0));
    // The path holds steps, not places, so where the first point lies does not matter. At a scale
    // of 2, points (0, 0), (10, 0), (10, 5) become (0, 0), (20, 0), (0, 10).
    for (size_t k = 1; k < points.size(); ++k) path.push_back((points[k] - points[k - 1]) * fs);
    if (element->pathKind == 0 && path.size() >= 2) {
        // And back again, so that the path ends where it began.
        for (size_t k = path.size() - 1; k >= 1; --k) path.push_back(path[k] * -1.0f);
    }
}

void GameView::createSwitch(CutElement* e, eng::Vec2 at) {
    const float fs = finalScale;
    if (!e->vertices || e->vertices->vertices.size() < 2) {
        leaveOut(e, "a switch needs two points in \"v\"");
        return;
    }
    const eng::Vec2 p0 = e->vertices->vertices[0] * fs;
    const eng::Vec2 p1 = e->vertices->vertices[1] * fs;
    const float w = Utils::distanceBetweenPoints(p0, p1);
    if (!(w > 0.0f) || !std::isfinite(w)) {
        leaveOut(e, "a switch needs two points apart in \"v\"");
        return;
    }
    ForwardRefPtr<Switch> button = Switch::create();
    if (!button) {
        leaveOut(e, "its switch could not be made");
        return;
    }
    // A level with a switch does not count as all fixed, though the button itself is a static
    // body.
    allElementsFixed = false;
    button->drawnByOwner = true;
    button->openGLView = bodyLayer;
    button->element = e;
    button->elementIndex = e->index;
    button->bodyDescriptor = Box2DBodyDescriptor::staticBody();
    button->fixtureDescriptor = sensorFixturePreset->copy();
    button->position = at;

    // A button of length w and thickness h standing on the segment p0 → p1.
    const float h = std::ceil(0.4f * w);
    const float pi = static_cast<float>(M_PI);
    button->addVertex(p0);
    button->addVertex(p1);
    // Goes back h from p1 along the segment and turns that point a quarter round p1; the next line
    // mirrors this at p0. For p0 (0, 0) and p1 (50, 0), h is 20: (30, 0) turns to (50, 20) and
    // (20, 0) to (0, 20), which closes the rectangle.
    button->addVertex(Utils::rotatePointAroundPointRadians(Utils::barycenter(p0, p1, 1.0f - h / w), p1, -0.5f * pi));
    button->addVertex(Utils::rotatePointAroundPointRadians(Utils::barycenter(p1, p0, 1.0f - h / w), p0, 0.5f * pi));
    const eng::Rect box = button->containingBox();
    // The middle of a rectangle's bounding box is the rectangle's own middle at any angle. The
    // picture, painted w by h and unturned, can therefore be placed here and rotated to the
    // segment afterwards.
    const eng::Vec2 place = at + Utils::centerOfRect(box);

    SwitchTheme* look = theme ? theme->switchThemeForIndex(e->switchColourIndex) : nullptr;
    auto picture = [this, look, w, h, place](bool raised) {
        ForwardRefPtr<OpenGLPolygonTexture> texture = OpenGLPolygonTexture::create();
        if (!texture) return texture;
        texture->parent = bodyLayer;
        texture->createPolygonAndTextureWithSize(
            eng::Size(w, h), true, [&texture, look, raised](ForwardRefPtr<Utils::UCGContext> context) {
                // Without a theme the picture stays empty, but the switch is still built.
                if (!look) return;
                look->drawSwitchInContext(context,
                                          eng::Rect(0.0f, 0.0f, static_cast<float>(texture->textureImage->width),
                                                    static_cast<float>(texture->textureImage->height)),
                                          raised);
            });
        if (texture->polygon) texture->polygon->position = place;
        return texture;
    };
    button->normalTexture = picture(true);
    button->flippedTexture = picture(false);
    if (button->normalTexture && button->normalTexture->polygon) {
        button->normalTexture->polygon->rotation = Utils::angleRadianBetweenPoints(p0, p1);
        // Both pictures on one polygon: they always stand at the same place and angle.
        if (button->flippedTexture) button->flippedTexture->polygon = button->normalTexture->polygon;
    }
    if (!world->addShape(button.get())) leaveOut(e, "the world took no switch");
}

// Rebuilds the drawing order from the pins: a pin's shape A goes before its shape B, and pinned
// shapes move to the end of the list, behind which come those a pin asks to bring to the front.
void GameView::updateDrawablesForPins() {
    std::vector<Shapes::Shape*> order;
    for (CuttablePin* pin : pins) {
        // Done before the screen test below, so that motors pinned to the screen are updated too.
        if (auto* motor = dynamic_cast<MotorCuttablePin*>(pin)) motor->updateReferenceBody(screenRect.get());
        Shapes::Shape* a = pin->shapeA;
        Shapes::Shape* b = pin->shapeB;
        if (!a || !b || a == screenRect.get() || b == screenRect.get()) continue;
        auto listed = std::find_if(order.begin(), order.end(), [&](Shapes::Shape* s) { return s == a || s == b; });
        if (listed == order.end()) {
            // A pair not met before goes to the start; otherwise the new shape goes right beside
            // its listed partner. Pins (A, B), (B, C), (D, B) give A, B; then A, B, C; then A, D,
            // B, C.
            order.insert(order.begin(), {a, b});
        } else if (*listed == a) {
            order.insert(listed + 1, b);
        } else {
            order.insert(listed, a);
        }
    }
    for (Shapes::Shape* shape : order) {
        ForwardRefPtr<Shapes::Shape> kept = shape;
        RemoveMatching(drawableShapes, shape);
    }
    // Appended after all of them have been removed, so they end up in exactly this order, while
    // shapes without such a pin keep their order among themselves.
    for (Shapes::Shape* shape : order) drawableShapes.pushBack(shape);
    auto toFront = [this](Shapes::Shape* shape) {
        // Holds the shape between its removal and its return, when the list no longer does.
        ForwardRefPtr<Shapes::Shape> kept = shape;
        RemoveMatching(drawableShapes, shape);
        drawableShapes.pushBack(shape);
    };
    for (CuttablePin* pin : pins) {
        const bool a = pin->shapeA != nullptr, b = pin->shapeB != nullptr;
        // A pin that wants both in front cancels itself out, and the order found above stands. Of
        // several pins that bring a shape forward, the last one handled ends up at the very end.
        if (a && b && pin->bringsShapeAToFront && pin->bringsShapeBToFront) continue;
        if (a && pin->bringsShapeAToFront) {
            toFront(pin->shapeA);
        } else if (b && pin->bringsShapeBToFront) {
            toFront(pin->shapeB);
        }
    }
}
