#pragma once

#include "minigames/nophysics/NoPhysicsGameView.h"

#include <cstdint>
#include <list>
#include <vector>

namespace eng {
class Touch;
}
class FlappyCoin;
class FlappyElement;
class FlappyPipe;
class FlappyShakeAnimation;
namespace Utils {
class UCGContext;
}

// The flappy mini game: a bullet flies right at a constant speed, gravity pulls it down and each
// tap gives it a fixed upward speed; it must pass the gaps of pairs of pipes (1 point a pair) and
// may take the coin between two pairs (5 coins). A pipe or the ground stops it; the world shakes
// for 0.25 s and the run ends. The view keeps the bullet at the middle of the screen and scrolls
// the world node; the skyline (background node) does not scroll.
//
// Sizes follow the play width U (the field is U × 1.26 U, fitted into 80 % of the play height and
// centred); u = U / 200 is the velocity unit. Positions are world-node coordinates.
class FlappyGameView : public NoPhysicsGameView {
  public:
    // Autoreleased, or null.
    static FlappyGameView* create();
    ~FlappyGameView() override;

    bool init() override;
    void createThemeTextures() override;
    void prepareNewGame() override;
    void gameLogic() override;
    void layoutElements() override;
    void drawGame() override;
    bool createLifeCount() override { return false; }
    bool createScore() override { return true; }

    // The flap; always claims the touch.
    bool onTouchBegan(eng::Touch* touch);
    void setBulletAngle(float radians);
    void updateBulletCenter();
    void setBulletDidTouchSomething();
    void shake();
    void clearShakeAnimation();
    void didEndShakeAnimation();
    void addPipe(float x, float edgeY, bool lower);
    void addCoin(eng::Vec2 point);
    void addOutOfScreenElementsToRemove();
    // Takes every element of the removal list out of the lists, then frees it.
    void clearToRemove();
    // A building of the skyline in the current fill colour, with its windows.
    void drawBuilding(Utils::UCGContext* context, eng::Rect rect, int columns, int rows);

    eng::Sprite* bulletSprite = nullptr;
    eng::Sprite* secondBulletSprite = nullptr;
    eng::Sprite* skylineSprite = nullptr;
    eng::Sprite* firstGroundTile = nullptr;
    // Owned by the world node; the first tile included.
    std::vector<eng::Sprite*> groundTiles;
    ForwardRefPtr<FlappyShakeAnimation> shakeAnimation;
    ForwardRefPtr<OpenGL2TextureImage> coinTexture;
    ForwardRefPtr<OpenGL2TextureImage> pipeTexture;
    eng::Node* backgroundNode = nullptr;
    std::list<FlappyPipe*> pipes;
    std::list<FlappyCoin*> coinsList;
    // Dropped this frame; freed by clearToRemove once out of the lists.
    std::vector<FlappyElement*> toRemove;
    float xSpeed = 1.8f;
    float vy = 0.0f;
    float fallLimit = -9.0f;
    float unit = 0.0f;
    float gravity = -0.5f;
    float flapSpeed = 6.2f;
    float bulletX = 0.0f;
    float bulletY = 0.0f;
    float worldOffset = 0.0f;
    float screenAnchorX = 0.0f;
    // U, the play width.
    float playWidth = 0.0f;
    float fieldHeight = 0.0f;
    float fieldBottom = 0.0f;
    bool waiting = true;
    float noseUpAngle = 0.0f;
    float noseDownAngle = 0.0f;
    float diveSpeed = -8.0f;
    float pipeSpacing = 0.0f;
    float nextPipeX = 0.0f;
    float gapSize = 0.0f;
    float lowestGapBottom = 0.0f;
    float highestGapBottom = 0.0f;
    float groundTileWidth = 0.0f;
    bool blink = true;
    int32_t blinkCounter = 0;
    eng::Size bulletSize;
    eng::Size pipeSize;
    float pickupRadius = 0.0f;
    float hitRadius = 0.0f;
    float coinRadius = 0.0f;
    bool hit = false;
    // The current angle of the bullet (radians, counter-clockwise).
    float bulletAngle = 0.0f;

  private:
    void createSkyline();
    void createGroundBlock();
    void createPipeTexture();
};
