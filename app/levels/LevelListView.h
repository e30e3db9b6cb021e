#pragma once

#include "app/levels/LevelNotifications.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace eng {
class Sprite;
}
namespace Utils {
class UCGContext;
}
class LevelDescriptor;
class Theme;

// One page of a world's levels: four numbered circles to a row over the theme's veiled
// background, each with its stars, its lock shade and a ring (the level played last in the
// theme's button text colour). A tap on an open level starts it in a new level scene.
//
// The owner sets the fields, adds the levels, sizes the page from `layout` and calls `update`,
// which alone redraws: the level notifications only mark the page (`needsUpdate`). Each level's
// circle rectangle is kept on the level itself (`LevelDescriptor::listFrame`, page coordinates),
// where the tap looks for it. Main thread only.
class LevelListView : public eng::Widget {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static LevelListView* create();
    ~LevelListView() override;
    bool init() override;

    // Appends the levels (not owned) and gives each the page theme's type.
    void addLevels(const std::vector<LevelDescriptor*>& list);
    // The geometry for a page `width` wide; answers its height.
    float layout(float width);
    // Clears `needsUpdate` and redraws (the background once); nothing without a theme or levels.
    using eng::Node::update;
    void update();
    void setNeedsUpdate(LevelDescriptor* level);
    // The level under the touch's end point: the "activity_win" ad when the level was passed
    // before and the porting bridge allows it, then, unless touches are blocked, the level.
    void tap(eng::Ref* sender);
    // Where the stars of a circle in `cell` stand: on a circle of cellSize / 2 − 1.5 × 0.1 × cellSize
    // around its centre, 0.5654867 rad apart and symmetric about the upward direction.
    static std::vector<eng::Vec2> starCentres(const eng::Rect& cell, int stars);
    // The page's first level whose circle contains the point (page coordinates), or null.
    LevelDescriptor* levelAt(const eng::Vec2& point) const;
    // Nothing when the page lies wholly outside what the renderer shows.
    using eng::Node::visit;
    void visit(eng::Renderer* renderer, const eng::Mat4& parentTransform, uint32_t parentFlags) override;

    // Read by nothing.
    int pageIndex = 0;
    // Not owned.
    Theme* theme = nullptr;
    std::vector<LevelDescriptor*> levels;
    bool hideLockedNumbers = false;
    int levelsPerPage = 0;
    float cornerRadius = 0.0f;
    bool needsUpdate = false;
    int columns = 4;
    int rows = 0;
    float cellSize = 0.0f;
    float gap = 0.0f;
    float height = 0.0f;
    float topMargin = 0.0f;
    // With it, `update` renders the levels into the page's texture together with its background;
    // without, they stay vector drawing over the background's texture (the same picture).
    bool bakesLevels = true;
    // Children, or null: the page's texture, and the levels' drawing when not baked.
    eng::Sprite* backgroundSprite = nullptr;
    Utils::UCGContext* levelsContext = nullptr;
    // The level and last-level notifications, which mark the view.
    LevelNotifications notifications;

  private:
    // Renders the background and the levels into a new texture on the pixel grid of `toScreen`.
    void bake(const eng::Mat4& toScreen);
    // Lets the texture go; the page is baked again before it is next drawn.
    void dropBake();
    bool onBakedGrid(const eng::Mat4& toScreen) const;
    void drawLevels(Utils::UCGContext* context);
    void drawLevel(Utils::UCGContext* context, LevelDescriptor* level, const eng::Rect& cell,
                   LevelDescriptor* lastLevel);
    eng::EventDispatcher* listenerDispatcher_ = nullptr;
    bool backgroundHoldsLevels_ = false;
    bool bakeDue_ = false;
    eng::Mat4 bakedFor_;
    eng::Mat4 lastDrawnAt_;
};
