// The focus mask's fade out.
#include "play/view/GameView.h"

#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"

// Waits `delay` seconds, fades the focus mask to nothing over 0.2 s, then hides it; before
// createBackgroundTexture has made a mask it does nothing.
void GameView::hideFocusMask(float delay) {
    if (!focusMask) return;
    BackgroundColorView* mask = focusMask.get();
    mask->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeTo::create(0.2f, 0),
                                           eng::CallFunc::create([mask] { mask->setVisible(false); })}));
}
