/*
 * Paints a theme's picture and ground band off screen into one texture, shows it as a sprite and
 * adds characters as separate drawing contexts. `geometryFor` supplies the measures:
 * `updateForTheme` stores them in fields and `addCharacter` reads them from there, so the scenery
 * has to be built before a character is added; until then the height is 0. A later rebuild with
 * another size changes the fields but does not move characters already drawn.
 */
#include "app/preview/ThemeView.h"

#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/shapes/Polygon.h"
#include "core/shapes/VertexArray.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/swords/SwordTheme.h"
#include "ui/views/SpriteWithRatio.h"

#include <cmath>

ThemeView* ThemeView::create() {
    return eng::createAutoreleased<ThemeView>();
}

bool ThemeView::init() {
    return eng::Widget::init();
}

ThemeView::Geometry ThemeView::geometryFor(float W, float H, float scale, float bottomInset) {
    Geometry geometry;
    // With W = 440, H = 800, scale 1 and an inset of 90, u is 1 and the step 8: 710 / 8 = 88.75
    // rounds to 89, so the ground line is 712 and characterY 616. A zero width makes the step 0,
    // which is kept out of the division.
    const float u = W * scale / 440.0f;
    const float step = 8 * u;
    // std::round takes halves away from zero.
    geometry.groundLine = step > 0 ? step * std::round((H - bottomInset) / step) : 0.0f;
    geometry.characterHeight = 96 * u;
    geometry.characterY = geometry.groundLine - geometry.characterHeight;
    return geometry;
}

void ThemeView::updateForTheme(Theme* theme) {
    // The old scenery goes first and the measures are stored before any early return, so a failed
    // rebuild leaves no stale picture and `addCharacter` still has current values.
    if (backgroundSprite) backgroundSprite->removeFromParent();
    backgroundSprite = nullptr;
    const float W = contentSize().width, H = contentSize().height;
    const Geometry geometry = geometryFor(W, H, scale, bottomInset);
    groundLine = geometry.groundLine;
    characterHeight = geometry.characterHeight;
    characterY = geometry.characterY;
    const float u = W * scale / 440.0f;

    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return;
    image->width = static_cast<int>(W);
    image->height = static_cast<int>(H);
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context) return;

    // The texture is shown without flipping it back: y grows downwards on screen, so the picture
    // is drawn flipped above the ground line and the band below it fills the view's lower part.
    if (theme) {
        if (eng::Sprite* picture = theme->backgroundImageOfWidth(static_cast<int>(W * scale))) {
            SpriteWithRatio::fitSpriteWidth(picture, W * scale);
            picture->setFlippedY(true);
            // Anchored by its edge of largest y, the picture extends from the ground line towards
            // smaller y, which is up on screen.
            picture->setAnchorPoint(eng::Vec2(0, 1));
            picture->setPosition(eng::Vec2(0, groundLine));
            context->getDrawable()->addChild(picture);
        }
    }

    if (theme && theme->groundBodyTheme && u > 0) {
        // The box overhangs the view by 16u at the left, right and bottom, so only its upper edge,
        // on the ground line, falls inside. For W = 440, H = 800, u = 1 and a ground line of 712
        // it is 472 × 104 around (220, 764), reaching from y = 712 to 816.
        const float bandHeight = H - groundLine + 16 * u;
        ForwardRefPtr<Shapes::Polygon> box = Shapes::Polygon::create();
        ForwardRefPtr<VertexArray> vertices = VertexArray::create();
        if (box && vertices) {
            // Built in units of u, hence the division; `drawEnvelop` is handed u as well. This is
            // why the block requires u > 0.
            box->setAsBoxOfSize(eng::Size((W + 32 * u) / u, bandHeight / u));
            for (const eng::Vec2& vertex : box->vertices) vertices->addVertex(vertex);
            const eng::Vec2 band[4] = {eng::Vec2(0, groundLine), eng::Vec2(W, groundLine), eng::Vec2(W, H),
                                       eng::Vec2(0, H)};
            context->getStencil()->drawSolidPoly(band, 4, eng::Color4F(1, 1, 1, 1));
            theme->groundBodyTheme->drawEnvelop(vertices.get(), context, VertexHoles(),
                                                eng::Vec2(W / 2, groundLine + bandHeight / 2), u,
                                                eng::Rect(0, 0, W, H));
        }
    }

    // Has to follow all the drawing above, which goes into the image's context.
    image->createTexture();
    if (!image->renderTarget) return;
    backgroundSprite = eng::Sprite::createWithTexture(image->renderTarget->texture());
    // Colours in the render target are already multiplied by their alpha; ordinary blending would
    // multiply them again and darken translucent edges.
    backgroundSprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    // The whole-number size of the texture, not W × H: a width of 375.5 gives 375, centred with a
    // quarter point free on each side.
    backgroundSprite->setContentSize(
        eng::Size(static_cast<float>(image->width), static_cast<float>(image->height)));
    backgroundSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    backgroundSprite->setPosition(eng::Vec2(W / 2, H / 2));
    addChild(backgroundSprite, -10);
}

Utils::UCGContext* ThemeView::addCharacter(CharacterTheme* character, SwordTheme* sword, float x,
                                           bool mirrored) {
    if (!character) return nullptr;
    Utils::UCGContext* context = Utils::UCGContext::createWithParent(this);
    if (!context) return nullptr;
    character->updateSizes(characterHeight);
    character->loadSprites();
    // The width is read only after `updateSizes` has been given the height. A character 60 wide at
    // x = 100 starts at 70.
    const eng::Vec2 point(x - character->width / 2, characterY);
    character->drawStandingInContext(context, point, mirrored, true,
                                     sword ? sword->swordPicture : std::string());
    return context;
}
