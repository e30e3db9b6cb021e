/*
 * Builds the pictures of the flappy game, moves the bullet and judges what it meets. Layout sets
 * the sizes which the texture painters, spawning and collision tests read, so it has to come
 * before them; preparing a game then resets the motion state and empties the lists. The logic step
 * moves the bullet, shifts the world the opposite way, picks up coins, drops and adds elements,
 * and tests for contact last. Contact only starts the shake; the drawing step runs it down and
 * then ends the game. Pipes and coins are plain heap objects of the view, while their sprites hang
 * in the world node.
 */
#include "minigames/flappy/FlappyGameView.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "core/localization/LocalizationManager.h"
#include "core/shapes/Polygon.h"
#include "core/shapes/VertexArray.h"
#include "core/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "minigames/flappy/FlappyCoin.h"
#include "minigames/flappy/FlappyPipe.h"
#include "minigames/flappy/FlappyShakeAnimation.h"
#include "minigames/nophysics/MiniGamePictures.h"
#include "minigames/nophysics/RemovalList.h"
#include "themes/bodies/SolidBodyTheme.h"
#include "themes/level/Theme.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr float kPi = static_cast<float>(M_PI);
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kFieldRatio = 1.26f;
// Counts single pipes, so 8 means four pairs. Pipes are added two at a time and both of a pair
// leave together.
constexpr size_t kPipesShown = 8;
// Number of equal steps between the lowest and the highest gap position.
constexpr int kGapHeights = 15;
constexpr int kCoinValue = 5;
constexpr int kBlinkFrames = 5;
// Pipes and coins are added without a z order and so lie at 0: the bullet passes in front of them,
// and the ground covers the feet of the lower pipes.
constexpr int kBulletZ = 2;
constexpr int kGroundZ = 5;
constexpr float kShakeSeconds = 0.25f;
constexpr float kShakeStep = 1.0f / 60.0f;
constexpr float kLevelWidth = 440.0f;
constexpr float kLevelHeight = 568.0f;
constexpr int kCornerPoints = 16;

eng::Color4F colourOf(const Utils::ColorManagerColor& c) {
    return eng::Color4F(c.red, c.green, c.blue, c.alpha);
}

// One building of the skyline: x as a share of the width, height as a share of the texture's
// height, window rows.
struct Building {
    float x, height;
    int rows;
};
// Layers are painted in table order, so a later one covers those before it. A building is a tenth
// of the width wide; one at -0.025 or 0.93 is cut by the texture's edge.
struct SkylineLayer {
    float alpha;
    std::vector<Building> buildings;
};
const SkylineLayer kSkyline[] = {
    {0.10f, {{0.40f, 0.4f, 6}, {0.83f, 0.5f, 6}}},
    {0.14f, {{0.10f, 0.3f, 5}, {0.35f, 0.6f, 7}, {0.60f, 0.5f, 6}, {0.88f, 0.6f, 7}}},
    {0.22f, {{0.01f, 0.4f, 6}, {0.225f, 0.5f, 6}, {0.55f, 0.6f, 6}, {0.75f, 0.4f, 6}}},
    {0.30f,
     {{-0.025f, 0.5f, 6}, {0.15f, 0.6f, 7}, {0.30f, 0.4f, 6}, {0.50f, 0.5f, 6}, {0.70f, 0.6f, 7}, {0.93f, 0.5f, 6}}},
};

}  // namespace

FlappyGameView* FlappyGameView::create() {
    return eng::createAutoreleased<FlappyGameView>();
}

FlappyGameView::~FlappyGameView() {
    // The three loops delete without comparing, so an element must not be in toRemove and in its
    // own list at once here. That holds because gameLogic empties toRemove before it returns.
    for (FlappyPipe* pipe : pipes) delete pipe;
    for (FlappyCoin* coin : coinsList) delete coin;
    for (FlappyElement* element : toRemove) delete element;
}

bool FlappyGameView::init() {
    if (!NoPhysicsGameView::init()) return false;
    backgroundNode = addFullScreenLayer(-1);

    createTutorial(LocalizationManager::sharedInstance()->getLocalizedString("games.tutorial.flap"),
                   viewSize.width * 0.8f);

    listenForTaps([this](eng::Touch* touch) { return onTouchBegan(touch); });
    return true;
}

void FlappyGameView::layoutElements() {
    NoPhysicsGameView::layoutElements();
    const float W = viewSize.width, H = viewSize.height;
    // 2-4. The field fits into 80 % of the play height and is centred in it.
    const float P = (H - topPadding - bottomPadding) * scale;
    const float bottom = bottomPadding * scale;
    playWidth = W;
    // Width limits the field unless its height would pass 80 % of P. With W = 400 and P = 600, 504
    // is more than 480, so U = 480 / 1.26, about 381, and the field is exactly 480 high.
    if (W * kFieldRatio > P * 0.8f) playWidth = P * 0.8f / kFieldRatio;
    const float U = playWidth;
    unit = U / 200.0f;
    fieldHeight = U * kFieldRatio;
    fieldBottom = bottom + (P - fieldHeight) * 0.5f;
    // 5.
    lowestGapBottom = fieldBottom + U * 0.178f;
    // Leaves the same 0.178 U above the highest gap as below the lowest. The gap's bottom thus
    // ranges from 0.178 U to 0.732 U above the field's bottom.
    highestGapBottom = fieldBottom + fieldHeight - U * 0.178f - U * 0.35f;
    gapSize = U * 0.35f;
    // 6.
    bulletSize = eng::Size(U * 0.12f, U * 0.084f);
    // Both radii come from the bullet's height, not its longer width, so nose and tail reach past
    // the tested circle. The smaller hit radius (0.0336 U against 0.042 U) makes coins easier to
    // take than pipes are to touch.
    pickupRadius = bulletSize.height * 0.5f;
    hitRadius = pickupRadius * 0.8f;
    screenAnchorX = W * 0.5f;
    // 7.
    pipeSize = eng::Size(U * 0.184f, H * 0.8f);
    coinRadius = pipeSize.width * 0.25f;
    pipeSpacing = U * 0.38f;
}

// Skyline, ground and pipe texture are rebuilt on each call, so they follow a changed theme. The
// coin texture and the two bullet sprites do not depend on the theme and are made once, with the
// sizes of that moment.
void FlappyGameView::createThemeTextures() {
    createSkyline();
    createGroundBlock();
    createPipeTexture();
    if (!coinTexture) {
        const float side = 2.0f * coinRadius;
        coinTexture = MiniGamePictures::painted(eng::Size(side, side), [side](Utils::UCGContext* context) {
            eng::Sprite* coin = eng::Sprite::create("Misc/coin.png");
            if (coin) Utils::UCGContextDrawImageScaled(context, eng::Rect(0, 0, side, side), coin);
        });
    }
    if (!bulletSprite) {
        bulletSprite = eng::Sprite::create("Misc/flappy_bullet.png");
        secondBulletSprite = eng::Sprite::create("Misc/flappy_bullet_2.png");
        for (eng::Sprite* s : {bulletSprite, secondBulletSprite}) {
            s->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            s->setContentSize(bulletSize);
            worldNode->addChild(s, kBulletZ);
        }
    }
}

void FlappyGameView::createSkyline() {
    const float W = viewSize.width;
    // The old skyline goes before the theme is checked, so without a painter the background stays
    // empty instead of showing the previous theme.
    if (skylineSprite) skylineSprite->removeFromParent();
    skylineSprite = nullptr;
    if (!theme || !theme->physicsBodyTheme) {
        eng::log("FlappyGameView: the theme has no physics painter; no skyline");
        return;
    }
    const eng::Color4F main = colourOf(theme->physicsBodyTheme->mainColor);
    const float T = std::floor(W / 2.0f);
    ForwardRefPtr<OpenGL2TextureImage> skyline =
        MiniGamePictures::painted(eng::Size(W, T), [&](Utils::UCGContext* context) {
            for (const SkylineLayer& layer : kSkyline) {
                Utils::UCGContextSetFillColorWithColor(
                    context, Utils::ColorManager::addUIColorToUIColorWithAlpha(eng::Color4F(0, 0, 0, 1), main, layer.alpha));
                for (const Building& b : layer.buildings) {
                    // For W = 400 and T = 200 the entry {0.40, 0.4, 6} becomes a block 40 wide and
                    // 80 high at x = 160, with 3 columns and 6 rows of windows.
                    drawBuilding(context, eng::Rect(b.x * W, 0.0f, W * 0.1f, b.height * T), 3, b.rows);
                }
            }
        });
    skylineSprite = MiniGamePictures::spriteOf(skyline.get(), true);
    skylineSprite->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    skylineSprite->setPosition(eng::Vec2(W * 0.5f, fieldBottom));
    backgroundNode->addChild(skylineSprite);
}

void FlappyGameView::drawBuilding(Utils::UCGContext* context, eng::Rect rect, int columns, int rows) {
    // The windows change the fill colour. Without the save and restore, the next building of the
    // layer would be filled with the window colour.
    Utils::UCGContextSaveGState(context);
    Utils::UCGContextFillRect(context, rect);
    if (theme && theme->physicsBodyTheme) {
        Utils::UCGContextSetFillColorWithColor(
            context, Utils::ColorManager::UIColorWithAlpha(colourOf(theme->physicsBodyTheme->mainColor), 0.3f));
    }
    // Gaps are a tenth of the building's width and the margin is one and a half gaps. A 40 × 80
    // block with 3 columns and 6 rows gets gaps of 4, margins of 6 and windows of 6.67 × 8: 12 +
    // 20 + 8 = 40 across, 12 + 48 + 20 = 80 up.
    const float g = rect.size.width * 0.1f;
    const float margin = 1.5f * g;
    const float ww = (rect.size.width - 2.0f * margin - static_cast<float>(columns - 1) * g) / static_cast<float>(columns);
    const float wh = (rect.size.height - 2.0f * margin - static_cast<float>(rows - 1) * g) / static_cast<float>(rows);
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            Utils::UCGContextFillRect(context, eng::Rect(rect.origin.x + margin + static_cast<float>(i) * (ww + g),
                                                         rect.origin.y + margin + static_cast<float>(j) * (wh + g), ww, wh));
        }
    }
    Utils::UCGContextRestoreGState(context);
}

void FlappyGameView::createGroundBlock() {
    const float W = viewSize.width, H = viewSize.height;
    const float s = std::min(W / kLevelWidth, H / kLevelHeight);
    // Five whole-point cells of 32 level units. W = 400 and H = 600 give s = 0.909, cells of 29
    // and a tile 145 wide.
    groundTileWidth = std::floor(32.0f * s) * 5.0f;
    // The copies made by drawGame show the old texture, so all tiles go; drawGame fills the row
    // again from the new first tile.
    for (eng::Sprite* tile : groundTiles) tile->removeFromParent();
    groundTiles.clear();
    firstGroundTile = nullptr;
    const float tw = groundTileWidth;
    // The tile's top edge sits at fieldBottom, so this height carries it one tile width below the
    // screen's bottom edge.
    const eng::Size size(tw, fieldBottom + tw);
    ForwardRefPtr<OpenGL2TextureImage> block;
    if (theme && theme->groundBodyTheme && s > 0.0f) {
        const SolidBodyTheme* ground = theme->groundBodyTheme.get();
        block = MiniGamePictures::painted(size, [&](Utils::UCGContext* context) {
            const eng::Vec2 all[4] = {eng::Vec2(0, 0), eng::Vec2(size.width, 0), eng::Vec2(size.width, size.height),
                                      eng::Vec2(0, size.height)};
            context->getStencil()->drawSolidPoly(all, 4, eng::Color4F(1, 1, 1, 1));
            // A painter of its own takes the theme's three ground colours but a fixed pattern,
            // which leaves the shared theme object unchanged.
            auto painter = std::make_unique<SolidBodyTheme>();
            painter->patternKind = 4;
            painter->mainColor = ground->mainColor;
            painter->secondColor = ground->secondColor;
            painter->thirdColor = ground->thirdColor;
            ForwardRefPtr<Shapes::Polygon> box = Shapes::Polygon::create();
            ForwardRefPtr<VertexArray> vertices = VertexArray::create();
            if (!box || !vertices) return;
            // The size is divided by s because the painter is given s as its scale. The box is 64
            // level units wider than the tile, so that its side edges fall outside the texture and
            // neighbouring tiles join without a seam.
            box->setAsBoxOfSize(eng::Size((2.0f * 32.0f * s + tw) / s, (fieldBottom + tw) / s));
            for (const eng::Vec2& vertex : box->vertices) vertices->addVertex(vertex);
            painter->drawEnvelop(vertices.get(), ForwardRefPtr<Utils::UCGContext>(context), VertexHoles(),
                                 eng::Vec2(size.width / 2.0f, size.height / 2.0f), s,
                                 eng::Rect(0, 0, size.width, size.height));
        });
    } else {
        eng::log("FlappyGameView: the theme has no ground painter; the ground is left empty");
    }
    firstGroundTile = MiniGamePictures::spriteOf(block.get(), false);
    firstGroundTile->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    worldNode->addChild(firstGroundTile, kGroundZ);
    groundTiles.push_back(firstGroundTile);
}

void FlappyGameView::createPipeTexture() {
    pipeTexture.reset();
    if (!theme || !theme->physicsBodyTheme) return;
    const SolidBodyTheme* painter = theme->physicsBodyTheme.get();
    const float W = viewSize.width, H = viewSize.height;
    const float s = std::min(W / kLevelWidth, H / kLevelHeight);
    const float b = BodyTheme::borderSize(s);
    const float w = pipeSize.width;
    const float tw = std::floor(pipeSize.width), th = std::floor(pipeSize.height);
    // The body is inset by 0.07 w on both sides, so the cap juts out over it. One texture serves
    // both pipes of a pair: its cap end is the top of the lower pipe, and addPipe flips it for the
    // upper one.
    const eng::Rect body(0.07f * w, 0.0f, tw - 0.14f * w, th);
    const eng::Rect cap(0.0f, 0.0f, tw, 0.4f * w);
    const eng::Color4F main = colourOf(painter->mainColor), third = colourOf(painter->thirdColor),
                       fourth = colourOf(painter->fourthColor);
    // Body and cap share these x positions, so the stripes run on through the cap. For w = 100
    // they cover 27 to 47 and 52 to 62.
    auto stripes = [w, body](Utils::UCGContext* context, float y, float height) {
        Utils::UCGContextFillRect(context, eng::Rect(body.origin.x + 0.2f * w, y, 0.2f * w, height));
        Utils::UCGContextFillRect(context, eng::Rect(body.origin.x + 0.45f * w, y, 0.1f * w, height));
    };
    pipeTexture = MiniGamePictures::painted(eng::Size(tw, th), [&](Utils::UCGContext* context) {
        // The body: a border of the third colour round the main colour, and two stripes.
        Utils::UCGContextSetFillColorWithColor(context, third);
        Utils::UCGContextFillRect(context, body);
        Utils::UCGContextSetFillColorWithColor(context, main);
        Utils::UCGContextFillRect(context, Utils::rectWithPadding(b / 2.0f, body));
        Utils::UCGContextSetFillColorWithColor(context, fourth);
        stripes(context, body.origin.y, body.size.height);
        // The cap at the gap end, in a context of its own clipped to its rounded outline.
        Utils::UCGContext* capContext = Utils::UCGContext::createWithParent(context->getDrawable());
        // Without the second context the pipe keeps its body and just lacks the cap.
        if (!capContext) return;
        capContext->setSize(eng::Size(tw, th));
        const std::vector<eng::Vec2> outline = MiniGamePictures::roundedOutline(cap, 0.2f * cap.size.height, kCornerPoints);
        capContext->getStencil()->drawSolidPoly(outline.data(), outline.size(), eng::Color4F(1, 1, 1, 1));
        Utils::UCGContextSetFillColorWithColor(capContext, main);
        Utils::UCGContextFillRect(capContext, cap);
        Utils::UCGContextSetFillColorWithColor(capContext, fourth);
        stripes(capContext, cap.origin.y, cap.size.height);
        Utils::UCGContextSetStrokeColorWithColor(capContext, third);
        Utils::UCGContextSetLineWidth(capContext, b);
        Utils::UCGContextBeginPath(capContext);
        // One step more than there are points: the modulo leads the last line back to the first
        // point and closes the outline. The stroke is centred on the outline, so its outer half is
        // clipped and b / 2 stays visible, as on the body.
        for (size_t i = 0; i <= outline.size(); ++i) {
            const eng::Vec2& point = outline[i % outline.size()];
            if (i == 0) {
                Utils::UCGContextMoveToPoint(capContext, point.x, point.y);
            } else {
                Utils::UCGContextAddLineToPoint(capContext, point.x, point.y);
            }
        }
        Utils::UCGContextStrokePathRounded(capContext);
    });
}

// Puts the view back to its state before the first tap. Deleting a coin also takes its sprite out
// of the world node, so the old coins vanish here too.
void FlappyGameView::prepareNewGame() {
    const float W = viewSize.width;
    // 1.
    clearShakeAnimation();
    for (eng::Sprite* s : {bulletSprite, secondBulletSprite}) {
        if (s) s->setRotation(0.0f);
    }
    waiting = true;
    hit = false;
    blinkCounter = 0;
    blink = true;
    if (tutorialLabel) tutorialLabel->setVisible(true);
    score = 0;
    updateScore();
    // 2.
    for (FlappyCoin* coin : coinsList) delete coin;
    for (FlappyPipe* pipe : pipes) delete pipe;
    for (FlappyElement* element : toRemove) delete element;
    coinsList.clear();
    pipes.clear();
    toRemove.clear();
    // 3.
    gravity = -0.5f;
    flapSpeed = 6.2f;
    fallLimit = -9.0f;
    xSpeed = 1.8f;
    vy = 0.0f;
    // 27 degrees up and 72 degrees down.
    noseUpAngle = 3.0f * kPi / 20.0f;
    noseDownAngle = -2.0f * kPi / 5.0f;
    diveSpeed = -8.0f;
    // 4.
    bulletX = W * 0.5f;
    bulletY = fieldBottom + fieldHeight * 0.5f;
    // Spawning first adds a pipe width and a spacing, so the first pair begins at 1.5 W plus one
    // pipe width, more than half a screen beyond the right edge.
    nextPipeX = W * 0.5f + W - pipeSpacing;
    bulletAngle = 0.0f;
    worldOffset = W * 0.5f - bulletX;
    updateBulletCenter();
}

bool FlappyGameView::onTouchBegan(eng::Touch*) {
    SoundManager::sharedInstance()->playThrow();
    if (tutorialLabel) tutorialLabel->setVisible(false);
    waiting = false;
    // The speed is replaced, not added to, so a tap gives the same lift in a fast fall as in a
    // climb, and quick taps do not pile up.
    vy = flapSpeed;
    return true;
}

// Sprites rotate clockwise in degrees, hence the minus sign. Both pictures are turned because they
// take turns being visible.
void FlappyGameView::setBulletAngle(float radians) {
    bulletAngle = radians;
    for (eng::Sprite* s : {bulletSprite, secondBulletSprite}) {
        if (s) s->setRotation(-radians * kDegreesPerRadian);
    }
}

void FlappyGameView::updateBulletCenter() {
    for (eng::Sprite* s : {bulletSprite, secondBulletSprite}) {
        if (s) s->setPosition(eng::Vec2(bulletX, bulletY));
    }
}

void FlappyGameView::setBulletDidTouchSomething() {
    // Only the first contact of a run counts; a further one would restart the sound and the shake
    // and put off the end.
    if (hit) return;
    SoundManager::sharedInstance()->playShoot();
    hit = true;
    shake();
}

void FlappyGameView::shake() {
    clearShakeAnimation();
    // A quarter of a second in steps of 1/60 s makes 15 steps. The starting offset is a fifth of
    // the bullet's width, 0.024 U.
    shakeAnimation = FlappyShakeAnimation::create();
    if (!shakeAnimation) return;
    shakeAnimation->initWithDuration(kShakeSeconds, kShakeStep);
    shakeAnimation->offset = bulletSize.width * 0.2f;
}

void FlappyGameView::clearShakeAnimation() {
    shakeAnimation.reset();
}

void FlappyGameView::didEndShakeAnimation() {
    if (hit && !gameOverFlag) gameOver();
}

// The order matters: the bullet moves first, then the world follows it, and the tests below use
// the new position. Pipes are spawned while the game still waits for the first tap, too.
void FlappyGameView::gameLogic() {
    const float W = viewSize.width, H = viewSize.height;
    // 1.
    NoPhysicsGameView::gameLogic();
    // 2.
    if (!waiting && !gameOverFlag && !resetting && !hit) {
        vy = std::max(fallLimit, vy + gravity);
        bulletX += xSpeed * unit;
        bulletY += vy * unit;
        // Stops the bullet at the top of the view; its speed is kept.
        bulletY = std::min(bulletY, H);
    }
    // 3.
    float angle;
    // A rising bullet has one fixed tilt; a falling one tips down in proportion to its speed until
    // diveSpeed. At vy = -4 the angle is half of -72, so -36 degrees; at 0 it is level.
    if (vy > 0.0f) {
        angle = noseUpAngle;
    } else if (vy < diveSpeed) {
        angle = noseDownAngle;
    } else {
        angle = noseDownAngle * std::fabs(vy / diveSpeed);
    }
    setBulletAngle(angle);
    updateBulletCenter();
    // 4.
    worldOffset = W * 0.5f - bulletX;
    worldNode->setPosition(eng::Vec2(worldOffset + (shakeAnimation ? shakeAnimation->offset : 0.0f), 0.0f));
    // 5.
    const eng::Vec2 at = bulletSprite ? bulletSprite->position() : eng::Vec2(bulletX, bulletY);
    for (FlappyCoin* coin : coinsList) {
        if (!coin->sprite) continue;
        const eng::Vec2 d = coin->sprite->position() - at;
        const float reach = pickupRadius + coinRadius;
        // Compares squares, which saves the root. The reach is 0.042 U + 0.046 U = 0.088 U, and
        // circles that just touch count as taken.
        if (d.x * d.x + d.y * d.y > reach * reach) continue;
        coin->sprite->removeFromParent();
        // The world node held the sprite, so the pointer must not be used again; null keeps the
        // coin's destructor from doing so.
        coin->sprite = nullptr;
        // Queued instead of erased, as erasing here would invalidate the loop's iterator.
        toRemove.push_back(coin);
        coins += kCoinValue;
        SoundManager::sharedInstance()->playTakeCoin();
    }
    // 6.
    clearToRemove();
    addOutOfScreenElementsToRemove();
    // 7. One pair a frame, counted on its lower pipe.
    for (FlappyPipe* pipe : pipes) {
        // The point falls when the bullet's centre reaches the pipe's middle; the flag keeps the
        // pair from counting again in later frames.
        if (pipe->lower && !pipe->passed && bulletX >= pipe->leftX + pipeSize.width * 0.5f) {
            score += 1;
            updateScore();
            pipe->passed = true;
            break;
        }
    }
    // 8.
    while (pipes.size() < kPipesShown) {
        nextPipeX += pipeSize.width + pipeSpacing;
        // A draw of 0 gives the lowest gap; each step up adds 1/15 of the range, about 0.037 U.
        const float gapBottom = lowestGapBottom + (highestGapBottom - lowestGapBottom) / static_cast<float>(kGapHeights) *
                                                      static_cast<float>(eng::SharedRandom::intInRange(0, kGapHeights));
        addPipe(nextPipeX, gapBottom, true);
        addPipe(nextPipeX, gapBottom + gapSize, false);
        // The coin hangs midway between this pair and the next, at a height within this pair's
        // gap.
        addCoin(eng::Vec2(nextPipeX + pipeSize.width + pipeSpacing * 0.5f, gapBottom + randomPercent() * gapSize));
    }
    // 9.
    if (hit) return;
    const float r = hitRadius;
    // Only a falling bullet can hit the ground.
    if (vy < 0.0f && bulletY - r < fieldBottom) {
        setBulletDidTouchSomething();
        return;
    }
    for (FlappyPipe* pipe : pipes) {
        if (!(bulletX + r > pipe->leftX && bulletX - r < pipe->rightX)) continue;
        // The bullet is tested as a square of half side r, and a pipe as endless beyond its edge,
        // so it cannot be passed above or below. With r = 13.4 and a lower edge at 200, a bullet
        // at 213 hits and one at 214 passes.
        if ((pipe->lower && bulletY - r < pipe->edgeY) || (!pipe->lower && bulletY + r > pipe->edgeY)) {
            setBulletDidTouchSomething();
            return;
        }
    }
}

// edgeY is the end facing the gap, so the sprite's centre lies half a pipe length away from it.
// With H = 600 a pipe is 480 long: a lower edge at 200 puts the centre at -40, an upper edge at
// 340 puts it at 580.
void FlappyGameView::addPipe(float x, float edgeY, bool lower) {
    auto* pipe = new FlappyPipe();
    pipe->lower = lower;
    pipe->leftX = x;
    pipe->rightX = x + pipeSize.width;
    pipe->edgeY = edgeY;
    pipe->sprite = MiniGamePictures::spriteOf(pipeTexture.get(), false);
    pipe->sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    if (lower) {
        pipe->sprite->setPosition(eng::Vec2(x + pipeSize.width * 0.5f, edgeY - pipeSize.height * 0.5f));
    } else {
        pipe->sprite->setPosition(eng::Vec2(x + pipeSize.width * 0.5f, edgeY + pipeSize.height * 0.5f));
        pipe->sprite->setFlippedY(true);
    }
    worldNode->addChild(pipe->sprite);
    pipes.push_back(pipe);
}

void FlappyGameView::addCoin(eng::Vec2 point) {
    auto* coin = new FlappyCoin();
    coin->radius = coinRadius;
    // Kept apart from the sprite, so the off-screen test needs no sprite.
    coin->rightX = point.x + coinRadius;
    coin->sprite = MiniGamePictures::spriteOf(coinTexture.get(), true);
    coin->sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    coin->sprite->setPosition(point);
    worldNode->addChild(coin->sprite);
    coinsList.push_back(coin);
}

void FlappyGameView::addOutOfScreenElementsToRemove() {
    for (FlappyPipe* pipe : pipes) {
        // -worldOffset is the world x of the screen's left edge, 800 in the example of bulletX =
        // 1000. Both pipes of a pair have the same rightX and are dropped together.
        if (pipe->rightX < -worldOffset) toRemove.push_back(pipe);
    }
    for (FlappyCoin* coin : coinsList) {
        if (coin->rightX < -worldOffset) toRemove.push_back(coin);
    }
    clearToRemove();
}

void FlappyGameView::clearToRemove() {
    if (toRemove.empty()) return;
    // The queue mixes pipes and coins, so both lists are searched. This must come before the
    // deletes, or the lists would keep dangling pointers; the virtual destructor of the base lets
    // one loop free both kinds.
    RemovalList::eraseAll(coinsList, toRemove);
    RemovalList::eraseAll(pipes, toRemove);
    for (FlappyElement* element : toRemove) delete element;
    toRemove.clear();
}

void FlappyGameView::drawGame() {
    // 1. The shake, then the game over once it has run.
    if (shakeAnimation) {
        shakeAnimation->nextStep();
        if (shakeAnimation->finished) {
            // Cleared before the game over is reported, so a finished shake is neither stepped nor
            // reported a second time and its offset no longer moves the world.
            clearShakeAnimation();
            didEndShakeAnimation();
        }
    }
    // 2.
    if (bulletSprite) bulletSprite->setVisible(blink);
    if (secondBulletSprite) secondBulletSprite->setVisible(!blink);
    // The two bullet pictures swap every 5 frames, a cycle of 10. After a hit the counter stops
    // and the current picture stays.
    if (!hit && ++blinkCounter == kBlinkFrames) {
        blinkCounter = 0;
        blink = !blink;
    }
    // 3.
    if (!firstGroundTile || !(groundTileWidth > 0.0f)) return;
    const float tw = groundTileWidth;
    // Enough tiles to cover the width plus two spare, so scrolling and the shake uncover no gap. W
    // = 400 and tw = 145 give 3 + 2 = 5.
    const size_t n = static_cast<size_t>(std::ceil(viewSize.width / tw)) + 2;
    while (groundTiles.size() < n) {
        eng::Sprite* tile = eng::Sprite::createWithTexture(firstGroundTile->texture());
        tile->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
        tile->setAnchorPoint(firstGroundTile->anchorPoint());
        worldNode->addChild(tile, kGroundZ);
        groundTiles.push_back(tile);
    }
    // Snaps the row to whole tile widths, so the tiles jump ahead unnoticed while the pattern
    // seems fixed to the world. With the screen's left edge at 800 and tw = 145, the first centre
    // is 725 - 72.5 = 652.5; five tiles then cover 580 to 1305 around the visible 800 to 1200.
    const float x0 = std::floor(-worldOffset / tw) * tw - tw * 0.5f;
    for (size_t i = 0; i < groundTiles.size(); ++i) {
        groundTiles[i]->setPosition(eng::Vec2(x0 + static_cast<float>(i) * tw, fieldBottom));
    }
}
