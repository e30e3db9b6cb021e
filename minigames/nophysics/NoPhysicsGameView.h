#pragma once

#include "core/base/ForwardRef.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/views/OpenGLES2ViewToExtend.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class ColorLayer;
class Label;
class Sprite;
class Touch;
}  // namespace eng
class IconSpriteButtonWithHighlightedAlpha;
class NoPhysicsGameViewDelegate;
class Theme;

// Base of the mini-game views that run without a physics world. A full-screen node (the visible
// screen size) holding, bottom up: the themed background layer (z -100), the world node (z 0,
// anchored bottom-left at the origin: games put their moving content there and move it to scroll),
// the life icons node, the HUD node (score label, life count, tutorial text, and the quit and reset
// buttons at z 1000) and the restart mask (z 10000).
//
// Every rule counts frames: `update` ignores the elapsed time and runs `gameLogic` then `drawGame`
// once per engine frame, and keeps doing so after a game over and during a masked restart (the
// games stand still on `gameOverFlag` and `resetting`). Random draws go through
// `eng::SharedRandom`, so a seed and the same taps at the same frames replay a run exactly.
//
// Subclassing: create through a `create()` that runs `init`; override `layoutElements` (calling
// this one first), `createThemeTextures` (pictures of the current theme, run by `newGame` after a
// theme change), `prepareNewGame` (reset the run), `gameLogic` (calling this one first) and
// `drawGame`; answer `createScore` / `createLifeCount` to get the score label and the life row.
// Units are points, y up, angles of the games in radians counter-clockwise.
//
// Ownership: children belong to the node tree; the delegate and the theme are not owned. Main
// thread only.
class NoPhysicsGameView : public OpenGLES2ViewToExtend {
  public:
    NoPhysicsGameView();
    ~NoPhysicsGameView() override;

    bool init() override;
    void update(float dt) override;
    // Releases the input blocks of a restart still running: its completions may never run now.
    void onExit() override;

    // ---- Overridden by the games ----------------------------------------------------------------
    virtual void createThemeTextures() {}
    virtual void prepareNewGame() {}
    // Starts a run: clears the flags and the coins, redraws the theme pictures after a theme change,
    // then `prepareNewGame`.
    virtual void newGame();
    // One frame of rules: counts the frame. Games call it first.
    virtual void gameLogic();
    // Paddings, the life row, the labels and the buttons.
    virtual void layoutElements();
    // True with more than 12 lives: one icon and "x<n>" instead of the row.
    virtual bool showLifeCount();
    virtual void drawGame() {}
    virtual bool createLifeCount() { return false; }
    virtual bool createScore() { return false; }
    // Recolours the view; the current theme again changes nothing.
    virtual void setTheme(Theme* theme);
    virtual bool secondChanceIsRelevant() { return false; }
    virtual void applySecondChance();
    virtual void cancelSecondChance();
    virtual float lifeBarSize();
    virtual float scoreSize();

    // ---- Actions ----------------------------------------------------------------------------------
    void drawOpenGL();
    void ButtonActionReset();
    void ButtonActionQuit();
    void resetAnimated();
    // Behind the mask: the new theme (when given) and a new run.
    void resetAnimated(Theme* theme);
    // Once a run (and never after a second chance was applied in it).
    void gameOver();
    void pauseDisplayStack();
    void resumeDisplayStack();
    // The score label shows `score` ("%i").
    void updateScore();
    void createTutorial(const std::string& text, float width);
    void showMask(std::function<void()> completion);
    void hideMask(std::function<void()> completion);
    void resetLives(int count);
    void addOneLife();
    // Nothing on an empty row.
    void removeOneLife();
    void layoutLives();
    void layoutLifeCount(int count, eng::Vec2 point);
    void createLifeTexture();
    int lifeCount() const { return static_cast<int>(lives.size()); }
    // 0 to 1 in steps of 0.001, from the shared random engine.
    static float randomPercent();

    // ---- Fields -----------------------------------------------------------------------------------
    NoPhysicsGameViewDelegate* delegate = nullptr;
    eng::ColorLayer* backgroundLayer = nullptr;
    eng::Size viewSize;
    float topPadding = 0.0f;
    float bottomPadding = 0.0f;
    eng::Node* worldNode = nullptr;
    eng::Node* hudNode = nullptr;
    eng::Node* lifeIconsNode = nullptr;
    IconSpriteButtonWithHighlightedAlpha* resetButton = nullptr;
    IconSpriteButtonWithHighlightedAlpha* quitButton = nullptr;
    eng::Label* tutorialLabel = nullptr;
    ForwardRefPtr<OpenGL2TextureImage> lifeTexture;
    float lifeRowY = 0.0f;
    float lifeSpacing = 0.0f;
    eng::Size lifeIconSize;
    // Owned by the life icons node.
    std::vector<eng::Sprite*> lives;
    eng::Sprite* singleLifeIcon = nullptr;
    eng::Label* lifeCountLabel = nullptr;
    eng::Label* scoreLabel = nullptr;
    bool themeChanged = false;
    int32_t score = 0;
    int32_t coins = 0;
    bool resetting = false;
    eng::ColorLayer* maskLayer = nullptr;
    bool secondChanceApplied = false;
    bool gameOverFlag = false;
    float frameCounter = 0.0f;
    Theme* theme = nullptr;

  protected:
    // A node of the view's size at z-order `z`, anchored bottom-left at the origin (a layer that
    // scrolls or stays behind the world).
    eng::Node* addFullScreenLayer(int z);
    // The game's tap: a one-by-one listener that swallows touches, at the view's scene-graph
    // priority, calling `began` on each touch down.
    void listenForTaps(std::function<bool(eng::Touch*)> began);

  private:
    void releaseResetBlocks();
    // Blocks raised by restarts whose end has not run yet.
    int32_t resetBlocksHeld_ = 0;
};
