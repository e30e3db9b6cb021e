#pragma once

#include "minigames/flip/FlipKiller.h"
#include "minigames/nophysics/NoPhysicsGameView.h"

#include <cstdint>
#include <list>
#include <vector>

namespace eng {
class Touch;
}
class Cloud;
class FlipBullet;
class FlipElement;
class FlipSensor;

// The flip mini game: the hero hangs in the air turning slowly; each tap fires a bullet out of its
// feet, which throws it towards where its head points and changes its spin. The player climbs,
// picking coins and bullet pickups off a grid of seven columns; the hero wraps round the left and
// right edges; the run ends when it falls two hero heights below the screen. The bullets are the
// lives: 10 at the start, one a shot, a pickup gives back up to 5 (never more than 10).
//
// Units: u = W / 200 points a frame is the velocity unit; cell = W / 7. Positions are world-node
// coordinates; the camera is the world node's vertical offset (0 or negative), the parallax layer
// (background picture, ground, clouds) moves at 0.75 of it.
class FlipGameView : public NoPhysicsGameView {
  public:
    // Autoreleased, or null.
    static FlipGameView* create();
    ~FlipGameView() override;

    bool init() override;
    void createThemeTextures() override;
    void prepareNewGame() override;
    void gameLogic() override;
    void layoutElements() override;
    bool showLifeCount() override { return false; }
    void drawGame() override;
    bool createLifeCount() override { return true; }
    bool createScore() override { return true; }

    // The tap; always claims the touch.
    bool onTouchBegan(eng::Touch* touch);

    void updateShootAngle();
    void updateKillerCenter();
    void addHeightToScore();
    void resetXsArray();
    void removeXsFromArray(int column);
    // The pickup grid up to a screen above the highest point reached.
    void addNewElements();
    void addCoinSensor(eng::Vec2 point);
    void addBulletSensor(eng::Vec2 point);
    void addOutOfScreenElementsToRemove();
    // Takes every element of the removal list out of the lists, then frees it.
    void clearToRemove();
    void addCloud(eng::Vec2 point, bool faint);
    void shootBullet(eng::Vec2 from, float angle);

    std::list<Cloud*> clouds;
    std::list<FlipSensor*> sensors;
    std::list<FlipBullet*> shots;
    // Dropped this frame; freed by clearToRemove once out of the lists.
    std::vector<FlipElement*> toRemove;
    std::vector<int> freeColumns;
    eng::Node* parallaxLayer = nullptr;
    eng::Sprite* backgroundSprite = nullptr;
    eng::Sprite* groundSprite = nullptr;
    ForwardRefPtr<OpenGL2TextureImage> cloudTexture;
    ForwardRefPtr<OpenGL2TextureImage> coinTexture;
    ForwardRefPtr<OpenGL2TextureImage> bulletPickupTexture;
    FlipKiller hero;
    ForwardRefPtr<eng::Sprite> trailSprite;
    float shotSpeed = 0.0f;
    float wrapMargin = 0.0f;
    float shotRadius = 0.0f;
    float cell = 0.0f;
    float pickupSide = 0.0f;
    float spinDamping = 0.99f;
    float spin = 0.0f;
    float spinStep = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float fallLimit = -6.0f;
    float vxMin = -8.0f;
    float vxMax = 8.0f;
    float unit = 0.0f;
    float gravity = -0.3f;
    float shotKick = 12.0f;
    float shootAngle = 0.0f;
    float camera = 0.0f;
    float cameraThreshold = 0.0f;
    float parallaxOffset = 0.0f;
    float wrapLeft = 0.0f;
    float wrapRight = 0.0f;
    float wrapToRight = 0.0f;
    float wrapToLeft = 0.0f;
    float highestY = 0.0f;
    float ghostOffset = 0.0f;
    float screenHeight = 0.0f;
    int32_t columnCount = 7;
    int32_t nextRow = 0;
    int32_t rowsUntilPickupRow = 0;
    float heightScored = 0.0f;
    float scoreStartHeight = 0.0f;
    float heroHeight = 0.0f;
    bool waiting = true;
    float groundHideHeight = 0.0f;
    float cloudHeightReached = 0.0f;
    float nextCloudY = 0.0f;
    eng::Size cloudSize;

  private:
    void addSensor(eng::Vec2 point, int32_t kind, OpenGL2TextureImage* texture);
    void createHeroSprites();
};
