#pragma once

#include "play/view/TutorialPresenter.h"

class Theme;
class TutorialView;

// The play view's help button and the level scene's tutorial offer: the tutorial card of a type,
// in the level theme's colours, on the running scene. Main thread only.
class LevelTutorialPresenter : public TutorialPresenter {
  public:
    void showTutorial(Theme* theme, int tutorialType) override;

    // The card shown on the running scene; none without a running scene or a card.
    static TutorialView* present(Theme* theme, int tutorialType);
    // The presenter the play view calls; one for the program's life.
    static LevelTutorialPresenter* shared();
};
