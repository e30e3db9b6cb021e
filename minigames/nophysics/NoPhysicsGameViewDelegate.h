#pragma once

class NoPhysicsGameView;

// The owner of a mini-game view (the mini-game scene): told when the player quits and when a run
// ends, and asked whether to offer a second chance. No default bodies.
class NoPhysicsGameViewDelegate {
  public:
    virtual ~NoPhysicsGameViewDelegate() = default;

    virtual void noPhysicsGameViewQuit(NoPhysicsGameView* view) = 0;
    virtual void noPhysicsGameViewGameOver(NoPhysicsGameView* view) = 0;
    // Asked only when the view's game makes a second chance relevant.
    virtual bool noPhysicsGameViewShouldDisplaySecondChance(NoPhysicsGameView* view) = 0;
};
