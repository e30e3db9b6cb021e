/*
 * Runs an endless climb in which a shot both spends a life and throws the hero. A tap sets
 * velocity and spin and adds a shot; gameLogic then moves the hero and camera, tests pickups and
 * refills the world above, while drawGame moves the shots. The element lists own their raw
 * pointers, and elements dropped during play leave through toRemove, which is emptied before
 * gameLogic ends. layoutElements must have set the sizes, and createThemeTextures the pictures and
 * hero sprites, before a game is prepared and run.
 */
#include "minigames/flip/FlipGameView.h"

#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "core/localization/LocalizationManager.h"
#include "core/shapes/Polygon.h"
#include "core/shapes/VertexArray.h"
#include "core/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "engine/text/Label.h"
#include "minigames/flip/Cloud.h"
#include "minigames/flip/FlipBullet.h"
#include "minigames/flip/FlipSensor.h"
#include "minigames/nophysics/MiniGamePictures.h"
#include "minigames/nophysics/RemovalList.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/views/SpriteWithRatio.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = static_cast<float>(M_PI);
constexpr int kStartLives = 10;
constexpr int kMaxLives = 10;
constexpr int kPickupLives = 5;
constexpr int kTrailPoints = 20;
constexpr int kGroupRows = 5;
constexpr int kBackgroundZ = -10;
constexpr int kGroundZ = -9;
// Level documents are made for a screen of 440 × 568 level points; the ground painter's scale.
constexpr float kLevelWidth = 440.0f;
constexpr float kLevelHeight = 568.0f;

int randomInt(int lo, int hi) {
    return eng::SharedRandom::intInRange(lo, hi);
}

using MiniGamePictures::painted;

eng::Sprite* spriteOf(OpenGL2TextureImage* image) {
    return MiniGamePictures::spriteOf(image, true);
}

float squaredDistance(eng::Vec2 a, eng::Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

FlipGameView* FlipGameView::create() {
    return eng::createAutoreleased<FlipGameView>();
}

FlipGameView::~FlipGameView() {
    for (Cloud* cloud : clouds) delete cloud;
    for (FlipSensor* sensor : sensors) delete sensor;
    for (FlipBullet* shot : shots) delete shot;
    // Elements on the removal list are out of the lists already.
    for (FlipElement* element : toRemove) delete element;
}

bool FlipGameView::init() {
    if (!NoPhysicsGameView::init()) return false;
    parallaxLayer = addFullScreenLayer(-1);

    createTutorial(LocalizationManager::sharedInstance()->getLocalizedStringUpperCase("games.tutorial.shoot"),
                   viewSize.width * 0.8f);

    listenForTaps([this](eng::Touch* touch) { return onTouchBegan(touch); });
    return true;
}

void FlipGameView::layoutElements() {
    NoPhysicsGameView::layoutElements();
    const float W = viewSize.width, H = viewSize.height;
    // Seven columns span the width: at W = 350 a cell is 50 points and a velocity of 1 is 1.75
    // points a frame.
    cell = W / 7.0f;
    unit = W / 200.0f;
    cameraThreshold = H * 0.65f;
    columnCount = 7;
    scoreStartHeight = H * 0.8f;
    screenHeight = H;
    pickupSide = cell * 0.8f;
    shotRadius = cell * 0.08f;
    trailSprite = eng::Sprite::create("Misc/bullet_trail.png");
    // The bullet row sits one bar lower than the base puts it.
    lifeRowY -= lifeBarSize();
}

void FlipGameView::createThemeTextures() {
    const float W = viewSize.width, H = viewSize.height;

    // 1. The theme's picture, fitted to the width, its bottom edge at the hero's feet.
    if (backgroundSprite) backgroundSprite->removeFromParent();
    backgroundSprite = theme ? theme->backgroundImageOfWidth(static_cast<int>(W)) : nullptr;
    groundHideHeight = 0.0f;
    if (backgroundSprite) {
        SpriteWithRatio::fitSpriteWidth(backgroundSprite, W);
        // Anchored at its bottom, as the ground is at its top, so one point at the hero's feet
        // makes the two meet there.
        backgroundSprite->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        parallaxLayer->addChild(backgroundSprite, kBackgroundZ);
        groundHideHeight = 2.0f * backgroundSprite->contentSize().height;
    } else {
        eng::log("FlipGameView: the theme has no background picture; the background colour shows alone");
    }

    // 2. The ground: the theme's solid painter over half a screen.
    if (groundSprite) groundSprite->removeFromParent();
    // Cleared at once: a theme without a painter makes no new ground, and prepareNewGame must not
    // find the detached sprite.
    groundSprite = nullptr;
    if (theme && theme->groundBodyTheme) {
        // The smaller ratio keeps the level's proportions. The box is sized in level points and
        // drawn at s, so it covers W + 32s by H / 2, and the texture cuts off the 16s past each
        // side. At 440 × 852, s = min(1, 1.5) = 1 and the box is 472 × 426.
        const float s = std::min(W / kLevelWidth, H / kLevelHeight);
        SolidBodyTheme* painter = theme->groundBodyTheme.get();
        ForwardRefPtr<OpenGL2TextureImage> ground =
            painted(eng::Size(W, H / 2.0f), [&](Utils::UCGContext* context) {
                const eng::Vec2 all[4] = {eng::Vec2(0, 0), eng::Vec2(W, 0), eng::Vec2(W, H / 2.0f),
                                          eng::Vec2(0, H / 2.0f)};
                context->getStencil()->drawSolidPoly(all, 4, eng::Color4F(1, 1, 1, 1));
                ForwardRefPtr<Shapes::Polygon> box = Shapes::Polygon::create();
                ForwardRefPtr<VertexArray> vertices = VertexArray::create();
                if (!box || !vertices) return;
                box->setAsBoxOfSize(eng::Size((W + 32.0f * s) / s, H / (2.0f * s)));
                for (const eng::Vec2& vertex : box->vertices) vertices->addVertex(vertex);
                painter->drawEnvelop(vertices.get(), ForwardRefPtr<Utils::UCGContext>(context), VertexHoles(),
                                     eng::Vec2(W / 2.0f, H / 4.0f), s, eng::Rect(0, 0, W, H / 2.0f));
            });
        if (ground) {
            groundSprite = MiniGamePictures::spriteOf(ground.get(), false);
            groundSprite->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
            parallaxLayer->addChild(groundSprite, kGroundZ);
        }
    }

    // 3, 4. Clouds, pickups and coins: the same pictures in every theme, made once.
    cloudSize = eng::Size(W * 0.5f, W * 0.14f);
    if (!cloudTexture) {
        const eng::Size size = cloudSize;
        cloudTexture = painted(size, [size](Utils::UCGContext* context) {
            Utils::UCGContextSetFillColorWithColor(context, eng::Color4F(1, 1, 1, 1));
            MiniGamePictures::fillOutline(context, MiniGamePictures::roundedOutline(
                                                       eng::Rect(0, 0, size.width, size.height), 0.49f * size.height, 16));
        });
    }
    const float p = pickupSide;
    if (!bulletPickupTexture) {
        bulletPickupTexture = painted(eng::Size(p, p), [p](Utils::UCGContext* context) {
            ThemeManager::drawBulletInContext(context, p, eng::Rect(0, 0, p, p), eng::Color4F(0, 0, 0, 1),
                                              eng::Color4F(1, 1, 1, 1));
        });
    }
    if (!coinTexture) {
        coinTexture = painted(eng::Size(p, p), [p](Utils::UCGContext* context) {
            eng::Sprite* coin = eng::Sprite::create("Misc/coin.png");
            if (coin) Utils::UCGContextDrawImageScaled(context, eng::Rect(0, 0, p, p), coin);
        });
    }

    // 5, 6. The hero, one and a half cells tall, drawn once in the current skin.
    heroHeight = std::round(cell * 1.5f);
    // The height must be set before this call, which derives the contact circles, wrap margin and
    // picture from it. At W = 350 it is 75.
    if (!hero.sprite) createHeroSprites();
}

void FlipGameView::createHeroSprites() {
    const float h = heroHeight;
    // The two end circles reach exactly half a height from the centre: 0.275 + 0.225 = 0.5. At h =
    // 75 the radius is 16.875 and the offset 20.625.
    hero.contactRadius = 0.225f * h;
    hero.contactOffset = eng::Vec2(0.0f, 0.275f * h);
    // Half the width of the skin's torso, which is 0.36 of the height.
    hero.shootOffset = eng::Vec2(-0.18f * h, 0.0f);
    wrapMargin = h * 0.5f;
    CharacterTheme* skin = ThemeManager::sharedInstance()->killerTheme;
    if (!skin) eng::log("FlipGameView: no current hero skin; the hero is drawn empty");
    ForwardRefPtr<OpenGL2TextureImage> picture =
        painted(eng::Size(std::floor(0.9f * h), std::floor(1.45f * h)), [&](Utils::UCGContext* context) {
            if (!skin) return;
            skin->updateSizes(h);
            skin->loadSprites();
            skin->drawStandingInContext(ForwardRefPtr<Utils::UCGContext>(context), eng::Vec2(0.225f * h, 0.225f * h),
                                        false, false, "");
        });
    hero.sprite = spriteOf(picture.get());
    hero.ghostSprite = spriteOf(picture.get());
    for (eng::Sprite* s : {hero.sprite, hero.ghostSprite}) {
        s->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        worldNode->addChild(s);
    }
}

void FlipGameView::prepareNewGame() {
    const float W = viewSize.width, H = viewSize.height;
    // 1.
    worldNode->setPosition(eng::Vec2(0, 0));
    parallaxLayer->setPosition(eng::Vec2(0, 0));
    score = 0;
    waiting = true;
    // Counted down before each row is filled, so the eighth row made carries the first pickup.
    rowsUntilPickupRow = 8;
    heightScored = 0.0f;
    updateScore();
    if (tutorialLabel) tutorialLabel->setVisible(true);
    if (backgroundSprite) backgroundSprite->setVisible(true);
    if (groundSprite) groundSprite->setVisible(true);
    // 2.
    for (Cloud* cloud : clouds) delete cloud;
    for (FlipSensor* sensor : sensors) delete sensor;
    for (FlipBullet* shot : shots) delete shot;
    for (FlipElement* element : toRemove) delete element;
    clouds.clear();
    sensors.clear();
    shots.clear();
    toRemove.clear();
    // 3.
    gravity = -0.3f;
    // Velocities are scaled by the unit only when the hero moves, so these numbers don't depend on
    // the screen width. A straight upward kick of 12 against a gravity of 0.3 rises for about 40
    // frames.
    shotKick = 12.0f;
    spinDamping = 0.99f;
    spin = 0.0f;
    spinStep = kPi / 20.0f;
    vx = 0.0f;
    vy = 0.0f;
    fallLimit = -6.0f;
    vxMin = -8.0f;
    vxMax = 8.0f;
    hero.angle = 0.0f;
    shotSpeed = unit * 10.0f;
    // The angle is 0 again, but the sprites keep the last run's rotation until this call.
    hero.updateRepresentation();
    // 4.
    wrapLeft = -wrapMargin;
    // A wrap lands where the ghost stands. With W = 350 and a margin of 37.5, passing 387.5 puts
    // the hero at 37.5, which is 387.5 − 350.
    wrapRight = W + wrapMargin;
    wrapToLeft = W - wrapMargin;
    wrapToRight = wrapMargin;
    camera = 0.0f;
    cloudHeightReached = 0.0f;
    // 5.
    hero.position = eng::Vec2(W * 0.5f, H * 0.4f);
    // Back to the starting height, or the last run's peak would count for the score and the grid.
    highestY = H * 0.4f;
    const eng::Vec2 feet(W * 0.5f, H * 0.4f - heroHeight * 0.5f);
    if (groundSprite) groundSprite->setPosition(feet);
    if (backgroundSprite) backgroundSprite->setPosition(feet);
    // 6.
    const float pictureHeight = backgroundSprite ? backgroundSprite->contentSize().height : 0.0f;
    nextCloudY = feet.y + pictureHeight + cloudSize.height * 3.0f;
    // 7.
    resetLives(kStartLives);
    // 8.
    nextRow = static_cast<int32_t>((H * 0.4f + heroHeight + cell * 5.0f) / cell);
    updateShootAngle();
    updateKillerCenter();
}

bool FlipGameView::onTouchBegan(eng::Touch*) {
    waiting = false;
    if (tutorialLabel) tutorialLabel->setVisible(false);
    // Without a bullet there is no kick either: the hero keeps its motion, and a pickup met on the
    // way can still save the run.
    if (lives.empty()) {
        SoundManager::sharedInstance()->playEmpty();
        return true;
    }
    removeOneLife();
    // The spin is set afresh, not added to: a head pointing left turns counter-clockwise, any
    // other clockwise, starting at π / 20 or 9° a frame.
    spin = std::fabs(shootAngle) > kPi / 2.0f ? spinStep : -spinStep;
    // The old velocity is replaced, so a tap stops even a full-speed fall. At π / 2 this gives vx
    // = 0 and vy = 12; a sideways 12 is cut to 8 by the next gameLogic.
    vx = shotKick * std::cos(shootAngle);
    vy = shotKick * std::sin(shootAngle);
    // The shoot point isn't refreshed each frame, so it must be worked out before the shot starts
    // from it.
    hero.updateShootCenter();
    shootBullet(hero.shootPoint, shootAngle + kPi);
    return true;
}

void FlipGameView::shootBullet(eng::Vec2 from, float angle) {
    SoundManager::sharedInstance()->playShoot();
    auto* shot = new FlipBullet();
    shot->owner = worldNode;
    if (theme) shot->colour = theme->bulletColor;
    shot->leftBound = 0.0f;
    shot->rightBound = viewSize.width;
    shot->radius = cell * 0.08f;
    shot->position = from;
    shot->trail = RibbonTrail::createType(kTrailPoints);
    if (shot->trail) {
        // As wide as the dot it follows.
        shot->trail->halfWidth = cell * 0.08f;
        shot->trail->textureSprite = trailSprite.get();
    }
    shot->velocity = eng::Vec2(shotSpeed * std::cos(angle), shotSpeed * std::sin(angle));
    shots.push_back(shot);
}

void FlipGameView::gameLogic() {
    const float W = viewSize.width;
    // 1.
    NoPhysicsGameView::gameLogic();
    // 2.
    if (!waiting && !gameOverFlag && !resetting) {
        // Gravity acts before the move, and the fall is capped but the climb is not: after a kick
        // of 12 the first step uses 11.7, or 20.475 points at a unit of 1.75.
        vy = std::max(fallLimit, vy + gravity);
        vx = std::min(vxMax, std::max(vxMin, vx));
        float x = hero.position.x + vx * unit;
        const float y = hero.position.y + vy * unit;
        if (vx > 0.0f && x > wrapRight) {
            x = wrapToRight;
        } else if (vx < 0.0f && x < wrapLeft) {
            x = wrapToLeft;
        }
        hero.position = eng::Vec2(x, y);
    }
    // 3.
    highestY = std::max(highestY, hero.position.y);
    addHeightToScore();
    // 4.
    spin *= spinDamping;
    // Outside the test above, so the hero goes on turning after the game is over. A damping of
    // 0.99 halves the spin in about 69 frames.
    hero.angle += spin;
    hero.updateRepresentation();
    updateShootAngle();
    // 5.
    updateKillerCenter();
    // The ghost stands beyond the edge opposite the nearer one: a hero at x = 20 of 350 has it at
    // 370, ready to show as the hero leaves on the left.
    ghostOffset = hero.position.x < W / 2.0f ? W : -W;
    // 6.
    if (vy > 0.0f && hero.position.y + camera >= cameraThreshold) camera = cameraThreshold - hero.position.y;
    // The camera value only falls during a run, so what has dropped below the screen can be freed
    // for good. With H = 600 the threshold is 390: a hero rising to 500 gives a camera of −110 and
    // is shown at 390.
    worldNode->setPosition(eng::Vec2(0.0f, camera));
    // 7.
    hero.updateContactCenters();
    // 8.
    const eng::Vec2 ghost(ghostOffset, 0.0f);
    const eng::Vec2 points[3] = {hero.contactPoints[0], hero.contactPoints[1], hero.centre};
    for (FlipSensor* sensor : sensors) {
        if (sensor->taken) continue;
        // Squares are compared to spare the root: radii of 20 and 16.875 meet at 36.875, so a
        // squared distance up to about 1359.77 hits.
        const float r = sensor->radius + hero.contactRadius;
        const eng::Vec2 at = sensor->sprite ? sensor->sprite->position() : eng::Vec2();
        bool hit = false;
        for (const eng::Vec2& point : points) {
            if (squaredDistance(at, point) <= r * r || squaredDistance(at, point + ghost) <= r * r) {
                hit = true;
                break;
            }
        }
        if (!hit) continue;
        sensor->taken = true;
        if (sensor->kind == FlipSensor::kCoin) {
            coins += 1;
            SoundManager::sharedInstance()->playTakeCoin();
        } else {
            // Stops at whichever limit comes first: with 7 bullets left 3 are added, with 2 all 5.
            for (int i = 0; i < kPickupLives && lifeCount() < kMaxLives; ++i) addOneLife();
            SoundManager::sharedInstance()->playTakeBullet();
        }
        if (sensor->sprite) sensor->sprite->removeFromParent();
        // Nulled so that the sensor's destructor doesn't touch a sprite its parent may have
        // released.
        sensor->sprite = nullptr;
        // Queued, not erased, because the loop is still walking this list.
        toRemove.push_back(sensor);
    }
    // 9.
    clearToRemove();
    // Taken sensors must be freed before this call, which ignores the taken flag: one that has
    // also left the screen would be queued, and deleted, twice.
    addOutOfScreenElementsToRemove();
    addNewElements();
    // 10.
    parallaxOffset = camera * 0.75f;
    cloudHeightReached = std::max(cloudHeightReached, -camera * 0.75f);
    parallaxLayer->setPosition(eng::Vec2(0.0f, camera * 0.75f));
    // 11.
    if (cloudHeightReached + screenHeight >= nextCloudY) {
        // The cloud's lower edge lies at nextCloudY, which the top of the view has reached, so it
        // scrolls in from above. With a cloud height of 49 and nextCloudY = 700, y is 724.5 and
        // the next start lies between 871.5 and 1018.5.
        const float y = nextCloudY + cloudSize.height * 0.5f;
        const float x = (W / 10.0f) * static_cast<float>(randomInt(0, 9));
        const bool faint = randomInt(0, 2) == 0;
        addCloud(eng::Vec2(x, y), faint);
        nextCloudY = y + cloudSize.height * static_cast<float>(randomInt(0, 3) + 3);
    }
    // 12.
    if (groundHideHeight < -(camera * 0.75f)) {
        if (backgroundSprite) backgroundSprite->setVisible(false);
        if (groundSprite) groundSprite->setVisible(false);
    }
    // 13.
    if (!gameOverFlag && vy < 0.0f && hero.position.y + 2.0f * heroHeight < -camera) gameOver();
}

void FlipGameView::updateShootAngle() {
    // Angle 0 is upright, with the head at π / 2. onTouchBegan needs the bounded result to tell
    // left from right by its size.
    shootAngle = Utils::boundAngleRadians(hero.angle + kPi / 2.0f);
}

void FlipGameView::updateKillerCenter() {
    if (hero.sprite) hero.sprite->setPosition(hero.position);
    if (hero.ghostSprite) hero.ghostSprite->setPosition(hero.position + eng::Vec2(ghostOffset, 0.0f));
}

void FlipGameView::addHeightToScore() {
    // Only whole hero heights are paid. From a start of 480 with a hero of 75, a peak of 640 gains
    // 160: n is 2, the score grows by 4, heightScored becomes 150 and the other 10 points wait.
    const float gained = highestY - scoreStartHeight - heightScored;
    // The negated form also returns on NaN, and a zero hero height must not reach the division.
    if (!(gained > 0.0f) || !(heroHeight > 0.0f)) return;
    const int n = static_cast<int>(gained / heroHeight);
    if (n < 1) return;
    heightScored += static_cast<float>(n) * heroHeight;
    score += 2 * n;
    updateScore();
}

void FlipGameView::resetXsArray() {
    freeColumns.clear();
    for (int c = 0; c < columnCount; ++c) freeColumns.push_back(c);
}

void FlipGameView::removeXsFromArray(int column) {
    auto it = std::find(freeColumns.begin(), freeColumns.end(), column);
    if (it != freeColumns.end()) freeColumns.erase(it);
}

void FlipGameView::addNewElements() {
    // Whole groups are made, so the grid can run past one screen. With a cell of 50, nextRow 11,
    // highestY 240 and a screen of 600, groups start at 550 and 800, and the loop ends at 1050.
    float y = static_cast<float>(nextRow) * cell;
    while (y - highestY < screenHeight) {
        const int pattern = randomInt(0, 5);
        // Drawn once for the group: pattern 1 keeps this column in all its rows, and pattern 5
        // starts at 3 at most, so its third coin stays within column 6.
        const int c = pattern == 1 ? randomInt(0, 6) : pattern == 5 ? randomInt(0, 3) : 0;
        for (int k = kGroupRows; k >= 1; --k) {
            bool pickupRow = false;
            // Later pickup rows come 15 to 34 rows apart, whatever the group. freeColumns is
            // refilled just for such a row and is stale in between.
            if (--rowsUntilPickupRow == 0) {
                pickupRow = true;
                rowsUntilPickupRow = randomInt(0, 19) + 15;
                resetXsArray();
            }
            const bool evenRow = nextRow % 2 == 0;
            auto coinAt = [&](int column) {
                addCoinSensor(eng::Vec2(static_cast<float>(column) * cell + cell / 2.0f, y + cell / 2.0f));
            };
            std::vector<int> taken;
            switch (pattern) {
                case 1:
                    coinAt(c);
                    taken.push_back(c);
                    break;
                case 2: {
                    const int column = randomInt(0, 6);
                    coinAt(column);
                    taken.push_back(column);
                    break;
                }
                case 3:
                    // Odd rows get no coin, yet the column counts as taken, so no pickup lands in
                    // the line of coins.
                    if (evenRow) coinAt(0);
                    taken.push_back(0);
                    break;
                case 4: {
                    const int column = randomInt(0, 6);
                    if (evenRow) coinAt(column);
                    taken.push_back(column);
                    break;
                }
                case 5:
                    // k counts down as the rows go up: the two lowest rows stay empty and a 3 × 3
                    // block fills the rest.
                    if (k <= 3) {
                        for (int i = 0; i < 3; ++i) {
                            coinAt(c + i);
                            taken.push_back(c + i);
                        }
                    }
                    break;
                default:
                    break;
            }
            if (pickupRow) {
                for (int column : taken) removeXsFromArray(column);
                if (!freeColumns.empty()) {
                    const int column = freeColumns[static_cast<size_t>(randomInt(0, static_cast<int>(freeColumns.size()) - 1))];
                    addBulletSensor(eng::Vec2(static_cast<float>(column) * cell + cell / 2.0f, y + cell / 2.0f));
                }
            }
            nextRow += 1;
            y += cell;
        }
    }
}

void FlipGameView::addSensor(eng::Vec2 point, int32_t kind, OpenGL2TextureImage* texture) {
    auto* sensor = new FlipSensor();
    sensor->kind = kind;
    sensor->radius = pickupSide * 0.5f;
    sensor->top = point.y - cell / 2.0f + cell;
    sensor->sprite = spriteOf(texture);
    sensor->sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sensor->sprite->setPosition(point);
    worldNode->addChild(sensor->sprite);
    sensors.push_back(sensor);
}

void FlipGameView::addCoinSensor(eng::Vec2 point) {
    addSensor(point, FlipSensor::kCoin, coinTexture.get());
}

void FlipGameView::addBulletSensor(eng::Vec2 point) {
    addSensor(point, FlipSensor::kBulletPickup, bulletPickupTexture.get());
}

void FlipGameView::addOutOfScreenElementsToRemove() {
    const float H = viewSize.height;
    for (FlipBullet* shot : shots) {
        // The visible band in world coordinates runs from −camera to H − camera, so 110 to 710 for
        // a camera of −110 and H = 600. Sideways the shot bounces, so x needs no test.
        if (shot->position.y < -camera || shot->position.y > H - camera) toRemove.push_back(shot);
    }
    for (FlipSensor* sensor : sensors) {
        // No test against the top, since rows are made ahead and wait above the screen.
        if (sensor->top < -camera) toRemove.push_back(sensor);
    }
    for (Cloud* cloud : clouds) {
        if (cloud->topY < -parallaxOffset) toRemove.push_back(cloud);
    }
    clearToRemove();
}

void FlipGameView::clearToRemove() {
    if (toRemove.empty()) return;
    // The queue mixes shots, sensors and clouds, so all three lists are searched, and before the
    // deletes, or a list would keep a freed pointer.
    RemovalList::eraseAll(clouds, toRemove);
    RemovalList::eraseAll(shots, toRemove);
    RemovalList::eraseAll(sensors, toRemove);
    for (FlipElement* element : toRemove) delete element;
    toRemove.clear();
}

void FlipGameView::addCloud(eng::Vec2 point, bool faint) {
    auto* cloud = new Cloud();
    cloud->sprite = spriteOf(cloudTexture.get());
    cloud->sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    cloud->sprite->setPosition(point);
    cloud->sprite->setOpacity(faint ? 64 : 127);
    parallaxLayer->addChild(cloud->sprite);
    // The upper edge, so a cloud isn't dropped while part of it still shows.
    cloud->topY = point.y + cloudSize.height * 0.5f;
    clouds.push_back(cloud);
}

void FlipGameView::drawGame() {
    // Shots move here, not in gameLogic, so their speed follows the calls to drawGame.
    for (FlipBullet* shot : shots) shot->draw();
}
