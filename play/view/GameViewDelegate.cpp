/*
 * Turns a Call value into its method name or into the matching virtual call through two parallel
 * switches, so a new value needs a case in both.
 */
#include "play/view/GameViewDelegate.h"

const char* GameViewDelegate::nameOf(Call call) {
    switch (call) {
        case Call::DidLayout: return "gameViewDidLayout";
        case Call::DidSlice: return "gameViewDidSlice";
        case Call::LevelComplete: return "gameViewLevelComplete";
        case Call::Quit: return "gameViewQuit";
        case Call::Reset: return "gameViewReset";
        case Call::DidReset: return "gameViewDidReset";
        case Call::GameOver: return "gameViewGameOver";
        case Call::NeedsReset: return "gameViewNeedsReset";
    }
    // Reached just for a value outside the enum. With no default label, a compiler can warn about
    // a Call left out.
    return "";
}

void GameViewDelegate::receive(Call call, GameView* view) {
    switch (call) {
        case Call::DidLayout: gameViewDidLayout(view); break;
        case Call::DidSlice: gameViewDidSlice(view); break;
        case Call::LevelComplete: gameViewLevelComplete(view); break;
        case Call::Quit: gameViewQuit(view); break;
        case Call::Reset: gameViewReset(view); break;
        case Call::DidReset: gameViewDidReset(view); break;
        case Call::GameOver: gameViewGameOver(view); break;
        case Call::NeedsReset: gameViewNeedsReset(view); break;
    }
}
