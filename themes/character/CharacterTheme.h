#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "engine/base/Types.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"

#include <string>
#include <vector>

namespace Utils {
class GradientManager;
class UCGContext;
}  // namespace Utils

// The look of one character (a hero skin, a victim or a hostage): its pictures, blood and flags, and
// the part sizes and body-template positions derived from one character height. One object is
// shared by every view that draws the character: a view calls `updateSizes` with its own height
// and `loadSprites` right before it draws, so sizes and textures always belong to the last caller.
class CharacterTheme {
  public:
    CharacterTheme();
    ~CharacterTheme();
    CharacterTheme(const CharacterTheme&) = delete;
    CharacterTheme& operator=(const CharacterTheme&) = delete;

    // A fresh theme with the defaults that carries over only `killer` and the three body pictures.
    // The caller owns it.
    CharacterTheme* copy() const;

    // Part sizes, margins and template origins for a figure `height` points high.
    void updateSizes(float height);
    // Renders the body template into both body textures at the current sizes (main thread, with a
    // GL context). Without sizes or without the picture both textures are left empty, with a log
    // line, and the part drawings draw nothing.
    void loadSprites();

    // A sprite of the target's texture cut at origin × `textureScale` with the rectangle's size ×
    // `textureScale`, premultiplied-alpha blending; autoreleased. Null without a target.
    eng::Sprite* createSprite(eng::RenderTarget* target, const eng::Vec2& origin,
                              const eng::Rect& rect) const;
    // That sprite drawn into the rectangle (nothing without a target).
    void drawSprite(eng::RenderTarget* target, const eng::Vec2& origin,
                    ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect) const;

    // --- Parts. Rectangles are image rectangles of the context (y down from its top). A part is cut
    // with the rectangle's size, so a caller that wants exactly one template region draws into the
    // part's rectangle grown by the part's margin. `front` picks the near limb, cut from
    // `bodyTexture`; far limbs come from `shadedBodyTexture`. Mirrored parts stay in their rectangle.
    void drawBodyInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect,
                           bool flipHorizontally);
    void drawArmInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect, bool front,
                          bool flipHorizontally, bool flipVertically);
    void drawForeArmInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect, bool front,
                              bool flipHorizontally, bool flipVertically);
    void drawLegInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect, bool front,
                          bool flipHorizontally);
    void drawBottomLegInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect, bool front,
                                bool flipHorizontally);
    // The head picture (the dead head when `dead` and the theme has one) at the rectangle's width,
    // proportions kept, centred on the rectangle.
    void drawHeadInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect, bool dead,
                           bool flipHorizontally);
    // The standing figure without legs and weapon, its column's top-left corner at the rectangle's
    // origin (the rectangle's size is not read).
    void drawPortraitInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect,
                               bool mirrored);
    // The named picture at the rectangle's width, proportions kept; the colour is not applied.
    void drawPDF(const std::string& picture, ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect,
                 const eng::Color4F& color);
    // Mirror the context's image transform; the caller saves and restores around them.
    void flipRectHorizontally(const eng::Rect& rect, ForwardRefPtr<Utils::UCGContext> context);
    void flipRectVertically(const eng::Rect& rect, ForwardRefPtr<Utils::UCGContext> context);
    // Does nothing.
    void rotateContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Vec2& point, float angle);

    // --- Weapons, sized by `armWidth`; the rectangles of the gun and the launcher are in the
    // context's own coordinates (y up).
    // In `gunColor`.
    void drawGunInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect);
    // Sets `gunOffset`.
    void drawGunInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect,
                          const eng::Color4F& color);
    // Sets `launcherOffset`.
    void drawRocketLauncherInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect);
    void drawGrenadeInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect);
    void drawSuperGrenadeInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect);
    void drawRocketInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect);

    // --- Poses. An empty weapon name stands for `weaponPicture`. Unmirrored, the near limbs are on
    // the left.
    // Flat art with the column's top-left corner at `point` (y down from the context's top).
    void drawStandingInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Vec2& point,
                               bool mirrored, bool withWeapon, const std::string& weapon);
    // A skeleton of part sprites in a new child context centred on `point` (y up), each limb hung
    // by its joint. Answers the weapon sprites, one per name in order (an empty sprite for a missing
    // picture), held by the scene graph.
    std::vector<eng::Sprite*> drawAttackingInContext(ForwardRefPtr<Utils::UCGContext> context,
                                                     const eng::Vec2& point, bool mirrored,
                                                     const std::vector<std::string>& weapons);
    void drawAttackingInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Vec2& point,
                                bool mirrored, const std::string& weapon);

    // Top-left corners of the part regions in the body template (y downward).
    eng::Vec2 bodyOrigin;
    eng::Vec2 frontLegOrigin;
    eng::Vec2 frontBottomLegOrigin;
    eng::Vec2 frontArmOrigin;
    eng::Vec2 frontForeArmOrigin;
    eng::Vec2 backLegOrigin;
    eng::Vec2 backBottomLegOrigin;
    eng::Vec2 backArmOrigin;
    eng::Vec2 backForeArmOrigin;

    // The key the theme manager finds the character by.
    std::string type;
    std::string bodyPicture = "character_body_base.png";
    std::string headPicture = "character_head_base.png";
    // Empty: the living head serves for the dead head too.
    std::string deadHeadPicture;
    std::string weaponPicture = "katana.png";
    // The template at atlas scale; front limbs and body are cut from it.
    ForwardRefPtr<eng::RenderTarget> bodyTexture;
    // The same, tinted grey when `shaded`; back limbs are cut from it.
    ForwardRefPtr<eng::RenderTarget> shadedBodyTexture;

    eng::Size throwingStarSize;
    // Results of the gun and rocket-launcher drawings.
    eng::Vec2 gunOffset;
    eng::Vec2 launcherOffset;
    eng::Color4F gunColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Only the alpha is read: the grey tint of the shaded body texture.
    eng::Color4F shadeColor{0.0f, 0.0f, 0.0f, 0.2f};

    // Transparent margins around the part regions of the template, and around the head picture.
    float headMargin = 0.0f;
    float legMargin = 0.0f;
    float bottomLegMargin = 0.0f;
    float armMargin = 0.0f;
    float foreArmMargin = 0.0f;
    float bodyMargin = 0.0f;
    // Every margin as a share of the height.
    float marginRatio = 1.0f / 12.0f;

    float height = 0.0f;
    // Width of the standing figure's column.
    float width = 0.0f;
    // Factor of every source rectangle cut from the body textures.
    float textureScale = 1.0f;
    // Unit of the weapon drawings and of the hand offset.
    float armWidth = 0.0f;
    float throwingStarMargin = 0.0f;

    bool killer = false;
    // Ordinary blood: the country rule recolours only such characters.
    bool bleeds = true;
    // False: body and head go between the back legs and the front legs.
    bool bodyOverFrontLeg = true;

    Utils::ColorManagerColor bloodColor;
    // The blood colour as the catalogue gave it, before the country rule.
    Utils::ColorManagerColor savedBloodColor;
    // Not owned. When set, blood particles take its step colours in turn.
    Utils::GradientManager* bloodGradient = nullptr;
    bool shaded = false;
    // The hero's vanishing effect.
    eng::Color4F effectColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Set only for the level editor's characters; nothing draws with it.
    eng::Color4F editorColor{0.0f, 0.0f, 0.0f, 0.0f};

    eng::Size headSize;
    eng::Size armSize;
    eng::Size foreArmSize;
    eng::Size legSize;
    eng::Size bottomLegSize;
    eng::Size bodySize;
    eng::Size weaponSize;
};
