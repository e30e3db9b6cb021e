#pragma once

class GameView;

// The level scene's side of the play view. Every call has an empty default.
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
