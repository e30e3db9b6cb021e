#pragma once

class GameView;

// The level scene's side of the play view. Every call has an empty default.
//
// The outcome calls (gameViewLevelComplete, gameViewNeedsReset) can come from inside a world step:
// a kill by a contact is booked, and the level may end, while Box2D is stepping. An answer may
// record, persist and open panels, but must not add, remove or destroy bodies, joints or the
// world (the world refuses an add during a step and logs a destroy).
class GameViewDelegate {
  public:
    virtual ~GameViewDelegate() = default;

    virtual void gameViewDidLayout(GameView*) {}
    virtual void gameViewDidSlice(GameView*) {}
    virtual void gameViewLevelComplete(GameView*) {}
    virtual void gameViewQuit(GameView*) {}
    virtual void gameViewReset(GameView*) {}
    virtual void gameViewDidReset(GameView*) {}
    virtual void gameViewGameOver(GameView*) {}
    virtual void gameViewNeedsReset(GameView*) {}

    // The calls in slot order, as the view makes them through GameView::tellDelegate.
    enum class Call { DidLayout, DidSlice, LevelComplete, Quit, Reset, DidReset, GameOver, NeedsReset };
    // "gameViewLevelComplete" and so on.
    static const char* nameOf(Call call);
    // Calls the delegate's operation for `call`.
    void receive(Call call, GameView* view);
};
