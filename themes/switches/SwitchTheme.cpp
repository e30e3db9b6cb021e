/*
 * Derives the looks of a switch and its linked bodies from two colours, and draws the switch
 * itself. The builders copy colours into a fresh painter, so a later change of `switchColor` or
 * `baseColor` shows in a painter only after its builder runs again. `drawSwitchInContext` uses no
 * painter: it reads the two colours directly and paints first the button, then the plate that
 * covers its foot.
 */
#include "themes/switches/SwitchTheme.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"

#include <cmath>

using Utils::ColorManager;

SwitchTheme::SwitchTheme() = default;

void SwitchTheme::createDottedBodyFromSwitchColors() {
    auto painter = std::make_unique<DottedBodyTheme>();
    const Utils::ColorManagerColor color = ColorManager::colorStructForColor(switchColor);
    painter->secondColor = color;
    painter->thirdColor = ColorManager::addOffsetToComponentsOfColorStruct(-0.2f, color);
    dottedBodyTheme = std::move(painter);
}

// The switch colour goes only into the main colour; the second, third and fifth are the base
// colour lightened by 0.08, unchanged and darkened by 0.1.
void SwitchTheme::createSwitchBombThemeFromSwitchColors() {
    auto painter = std::make_unique<CrateBodyTheme>();
    painter->darkeningFactor = 0.2f;
    painter->isExplosive = true;
    const Utils::ColorManagerColor base = ColorManager::colorStructForColor(baseColor);
    painter->fourthColor = ColorManager::colorStructForHex("ffffff");
    painter->mainColor = ColorManager::colorStructForColor(switchColor);
    painter->secondColor = ColorManager::addOffsetToComponentsOfColorStruct(0.08f, base);
    painter->thirdColor = base;
    painter->fifthColor = ColorManager::addOffsetToComponentsOfColorStruct(-0.1f, base);
    bombBodyTheme = std::move(painter);
}

void SwitchTheme::createPlimoBodyThemeFromSwitchColors() {
    auto painter = std::make_unique<SolidBodyTheme>();
    painter->hasOuterBorder = false;
    painter->borderStyle = 2;
    painter->patternKind = 6;
    painter->omitsInnerLine = true;
    const Utils::ColorManagerColor color = ColorManager::colorStructForColor(switchColor);
    // Only the main colour gets the alpha of 0.6; the darker second colour comes from the switch
    // colour as it stands.
    painter->mainColor = ColorManager::colorStructForColorWithAlpha(switchColor, 0.6f);
    painter->secondColor = ColorManager::addOffsetToComponentsOfColorStruct(-0.2f, color);
    painter->fourthColor = Utils::ColorManagerColor{1.0f, 1.0f, 1.0f, 0.2f};
    plimoBodyTheme = std::move(painter);
}

void SwitchTheme::drawSwitchInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect,
                                      bool raised) {
    using namespace Utils;
    if (!context) return;
    const float w = rect.size.width;
    const float h = rect.size.height;

    // Each part draws in a child context so that its clip ends with this call.
    ForwardRefPtr<UCGContext> button = UCGContext::createWithParent(context->getDrawable());
    if (!button) return;
    UCGContextSetFillColorWithColor(button.get(), switchColor);
    // For a height of 40 a pressed button starts at -26, so 14 remain above y 0, and the plate
    // drawn later hides the lowest 8 of those.
    const float d = raised ? 0.0f : -0.65f * h;
    const eng::Rect buttonRect(0.08f * w, d, 0.84f * w, h);
    UCGContextCreateSquirclePath(button.get(), buttonRect, 0.2f * h);
    UCGContextFillPath(button.get());
    // Keeps the two light stripes below, which are plain rectangles, within the button's rounded
    // corners.
    UCGContextClip(button.get());
    UCGContextSetFillColorWithColor(button.get(), eng::Color4F(1.0f, 1.0f, 1.0f, 0.25f));
    UCGContextFillRect(button.get(), eng::Rect(0.2f * w, d, 0.2f * w, h));
    UCGContextFillRect(button.get(), eng::Rect(0.45f * w, d, 0.1f * w, h));
    // Only the inner half of the line shows inside the clip.
    UCGContextSetStrokeColorWithColor(button.get(),
                                      ColorManager::addOffsetToComponentsOfColor(-0.2f, switchColor));
    UCGContextSetLineWidth(button.get(), 0.2f * h);
    UCGContextCreateSquirclePath(button.get(), buttonRect, 0.2f * h);
    UCGContextStrokePathRounded(button.get());

    ForwardRefPtr<UCGContext> plate = UCGContext::createWithParent(context->getDrawable());
    if (!plate) return;
    // Rounding up keeps the plate's edges on whole units: a height of 42 gives 8.4, hence 9, and a
    // plate from -9 to 9. Its line is then 7.2 wide, of which the clip leaves 3.6.
    const float b = std::ceil(0.2f * h);
    const eng::Rect plateRect(0.0f, -b, w, 2.0f * b);
    UCGContextCreateSquirclePath(plate.get(), plateRect, 0.6f * b);
    UCGContextClip(plate.get());
    UCGContextSetFillColorWithColor(plate.get(), baseColor);
    UCGContextSetStrokeColorWithColor(plate.get(),
                                      ColorManager::addOffsetToComponentsOfColor(-0.1f, baseColor));
    UCGContextFillRect(plate.get(), plateRect);
    UCGContextSetLineWidth(plate.get(), 0.8f * b);
    UCGContextCreateSquirclePath(plate.get(), plateRect, 0.6f * b);
    UCGContextStrokePathRounded(plate.get());
}
