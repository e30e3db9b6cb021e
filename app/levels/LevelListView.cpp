#include "app/levels/LevelListView.h"

#include "app/common/DrawnPictures.h"
#include "app/levels/LevelDrawing.h"
#include "app/levels/LevelLauncher.h"
#include "core/colors/ColorManager.h"
#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/input/InteractionsManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/porting/QuarixSdk.h"
#include "themes/level/Theme.h"
#include "ui/buttons/ButtonLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char kNumberFont[] = "fonts/hanzi2.TTF";
// The angle between neighbouring stars above a circle (32.4°).
constexpr float kStarStep = 0.5654867f;

bool holds(const std::vector<LevelDescriptor*>& levels, const LevelDescriptor* level) {
    return level && std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

LevelListView* LevelListView::create() {
    return eng::createAutoreleased<LevelListView>();
}

LevelListView::~LevelListView() = default;

bool LevelListView::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(true);
    addClickEventListener([this](eng::Ref* sender) { tap(sender); });
    notifications.listen([this](const LevelDescriptor* level) { return holds(levels, level); },
                         [this] { needsUpdate = true; });
    return true;
}

void LevelListView::addLevels(const std::vector<LevelDescriptor*>& list) {
    for (LevelDescriptor* level : list) {
        if (!level) continue;
        if (theme) level->themeType = theme->type;
        levels.push_back(level);
    }
}

float LevelListView::layout(float width) {
    columns = 4;
    rows = levelsPerPage / 4;
    cellSize = width * 0.75f * 0.25f;
    gap = ScreenManager::sharedInstance()->convertFloat(6, 1.0f);
    topMargin = cellSize;
    height = 2 * cellSize + rows * cellSize + (rows - 1) * gap;
    return height;
}

void LevelListView::setNeedsUpdate(LevelDescriptor* level) {
    if (holds(levels, level)) needsUpdate = true;
}

void LevelListView::update() {
    needsUpdate = false;
    if (!theme || levels.empty()) return;
    const float W = contentSize().width, H = contentSize().height;
    const float x0 = (W - (4 * cellSize + 3 * gap)) / 2;
    for (size_t i = 0; i < levels.size(); ++i) {
        const int column = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
        const float x = x0 + column * (cellSize + gap);
        const float rowTop = H - topMargin - row * (cellSize + gap);
        levels[i]->listFrame = eng::Rect(x, rowTop - cellSize, cellSize, cellSize);
    }
    if (levelsContext) levelsContext->removeFromParent();
    levelsContext = nullptr;

    if (bakesLevels) {
        // Baked when it is first drawn in or next to the screen (see `visit`).
        dropBake();
        return;
    }

    if (backgroundSprite && backgroundHoldsLevels_) {
        backgroundSprite->removeFromParent();
        backgroundSprite = nullptr;
    }
    backgroundHoldsLevels_ = false;
    if (!backgroundSprite) {
        backgroundSprite = LevelDrawing::background(*theme, W, H, cornerRadius, true);
        addChild(backgroundSprite);
    }
    levelsContext = Utils::UCGContext::createWithParent(this);
    if (!levelsContext) return;
    levelsContext->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    levelsContext->setPosition(eng::Vec2(W / 2, H / 2));
    levelsContext->setSize(eng::Size(W, H));
    drawLevels(levelsContext);
}

void LevelListView::drawLevels(Utils::UCGContext* context) {
    WorldManager* manager = WorldManager::existingInstance();
    LevelDescriptor* lastLevel = manager ? manager->lastLevel : nullptr;
    for (LevelDescriptor* level : levels) drawLevel(context, level, level->listFrame, lastLevel);
}

bool LevelListView::onBakedGrid(const eng::Mat4& toScreen) const {
    // The same linear part, moved by whole pixels.
    const float scale = eng::Director::instance()->contentScaleFactor();
    const eng::Mat4& b = bakedFor_;
    for (int k : {0, 1, 4, 5})
        if (std::fabs(toScreen.m[k] - b.m[k]) > 1e-5f) return false;
    for (int k : {12, 13}) {
        const float pixels = (toScreen.m[k] - b.m[k]) * scale;
        if (std::fabs(pixels - std::round(pixels)) > 1e-3f) return false;
    }
    return true;
}

void LevelListView::dropBake() {
    if (backgroundSprite) backgroundSprite->removeFromParent();
    backgroundSprite = nullptr;
    backgroundHoldsLevels_ = false;
    bakeDue_ = true;
}

void LevelListView::bake(const eng::Mat4& toScreen) {
    bakeDue_ = false;
    const float W = contentSize().width, H = contentSize().height;
    // The texture lies on the pixel grid of the place the page is drawn at, so that it shows its
    // drawing texel for pixel: `phase` is how far the page's corner lies past a pixel's corner.
    const float scale = eng::Director::instance()->contentScaleFactor();
    const eng::Vec2 origin = toScreen.transformPoint(eng::Vec2(0, 0));
    const eng::Vec2 phase((origin.x * scale - std::floor(origin.x * scale)) / scale,
                          (origin.y * scale - std::floor(origin.y * scale)) / scale);
    bakedFor_ = toScreen;
    if (backgroundSprite) backgroundSprite->removeFromParent();
    backgroundHoldsLevels_ = true;

    // The background's own texture as the unbaked page shows it, then the levels, drawn once into
    // the page's texture; both go with the image, at once rather than with the frame (a list bakes
    // all its pages in one frame).
    eng::AutoreleasePool::Scope transient;
    eng::Sprite* background = LevelDrawing::background(*theme, W, H, cornerRadius, true);
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    ForwardRefPtr<Utils::UCGContext> context;
    if (image) {
        image->width = static_cast<int>(std::ceil(W + phase.x));
        image->height = static_cast<int>(std::ceil(H + phase.y));
        context = image->getContextToDrawTexture();
    }
    Utils::UCGContext* drawing = context ? Utils::UCGContext::createWithParent(context.get()) : nullptr;
    if (!drawing) {
        // No texture: the background alone, as the page would show it without its levels.
        eng::log("LevelListView: page %d drawn without its levels (no texture)", pageIndex);
        backgroundSprite = background;
        addChild(backgroundSprite);
        return;
    }
    background->setPosition(background->position() + phase);
    context->addChild(background, -1);
    drawing->setPosition(phase);
    drawing->setSize(eng::Size(W, H));
    drawLevels(drawing);
    image->createTexture();
    backgroundSprite = DrawnPictures::spriteOf(image.get());
    backgroundSprite->setAnchorPoint(eng::Vec2(0, 0));
    backgroundSprite->setPosition(eng::Vec2(-phase.x, -phase.y));
    addChild(backgroundSprite);
}

void LevelListView::visit(eng::Renderer* renderer, const eng::Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    const eng::Mat4 toScreen = parentTransform * nodeToParentTransform();
    const float W = contentSize().width, H = contentSize().height;
    // Only the pages in sight or a page's length from it keep their texture, so that a long list
    // holds a few pages' pictures and a scroll finds the next page drawn.
    if (bakesLevels && theme && !levels.empty()) {
        const bool near = !renderer->isOutside(toScreen, eng::Rect(-W, -H, 3 * W, 3 * H));
        if (!near && !bakeDue_) dropBake();
        if (near && bakeDue_) bake(toScreen);
    }
    // Everything a page draws lies inside its box: a page out of sight is not visited at all.
    if (renderer->isOutside(toScreen, eng::Rect(0, 0, W, H))) return;
    // Moved off the pixel grid its texture was drawn for (by a part of a pixel, or scaled): drawn
    // again once it rests, not while it moves.
    if (backgroundHoldsLevels_ && bakesLevels && theme && !levels.empty() && toScreen == lastDrawnAt_ &&
        !onBakedGrid(toScreen))
        bake(toScreen);
    lastDrawnAt_ = toScreen;
    eng::Widget::visit(renderer, parentTransform, parentFlags);
}

void LevelListView::drawLevel(Utils::UCGContext* context, LevelDescriptor* level, const eng::Rect& cell,
                              LevelDescriptor* lastLevel) {
    const eng::Vec2 centre(cell.midX(), cell.midY());

    eng::Color4F fill = LevelDrawing::circleColour(*theme, *level);
    if (level->locked) fill = Utils::ColorManager::UIColorWithAlpha(theme->menuTextColor, 0.2f);
    Utils::UCGContextSetFillColorWithColor(context, fill);
    Utils::UCGContextFillEllipseInRect(context, cell);

    if (!level->locked) {
        const float lineWidth = 0.05f * cellSize;
        const float inset = lineWidth / 2 - 1;
        Utils::UCGContextSetLineWidth(context, lineWidth);
        Utils::UCGContextSetStrokeColorWithColor(
            context, level == lastLevel ? theme->buttonColor : LevelDrawing::outlineColour(*theme));
        Utils::UCGContextStrokeEllipseInRect(
            context, eng::Rect(cell.origin.x + inset, cell.origin.y + inset, cell.size.width - 2 * inset,
                               cell.size.height - 2 * inset));
    }

    if (!(hideLockedNumbers && level->locked)) {
        char number[16];
        std::snprintf(number, sizeof number, "%i", level->position + 1);
        eng::Label* label =
            ApplicationUtils::createLabel(number, kNumberFont, 0.5f * cell.size.height, eng::Size(0, 0),
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Top);
        if (label) {
            const eng::Color4F colour = level->locked
                                            ? Utils::ColorManager::colorForColorStruct(theme->backgroundColor)
                                            : theme->buttonColor;
            label->setTextColor(ButtonLabels::bytes(colour));
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            label->setPosition(centre);
            context->getDrawable()->addChild(label);
        }
    }

    for (const eng::Vec2& star : starCentres(cell, level->stars))
        LevelDrawing::drawStar(context, *theme, star, 0.25f * 0.4f * cellSize);
}

std::vector<eng::Vec2> LevelListView::starCentres(const eng::Rect& cell, int stars) {
    std::vector<eng::Vec2> centres;
    const float size = cell.size.width;
    const float radius = size / 2 - 1.5f * 0.25f * 0.4f * size;
    const float first = (static_cast<float>(M_PI) - (stars - 1) * kStarStep) / 2;
    for (int i = 0; i < stars; ++i) {
        const float angle = first + i * kStarStep;
        centres.emplace_back(cell.midX() + radius * std::cos(angle), cell.midY() + radius * std::sin(angle));
    }
    return centres;
}

LevelDescriptor* LevelListView::levelAt(const eng::Vec2& point) const {
    for (LevelDescriptor* level : levels)
        if (level->listFrame.containsPoint(point)) return level;
    return nullptr;
}

void LevelListView::tap(eng::Ref* sender) {
    (void)sender;
    LevelDescriptor* level = levelAt(convertToNodeSpace(touchEndPosition()));
    if (!level || level->locked) return;
    // A level passed before: the publisher may show its interstitial first. A world's last level
    // has no next level and asks nothing.
    if (level->nextLevel && !level->nextLevel->locked) {
        QuarixSdk* sdk = QuarixSdk::sharedInstance();
        if (sdk->isAdBeOpenInLevel("activity_win", level->position + 1)) sdk->openAd("activity_win");
    }
    if (!InteractionsManager::sharedInstance()->acceptsInteractions()) return;
    LevelLauncher::startLevel(level, false);
}
