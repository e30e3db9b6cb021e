#pragma once

class Theme;

// Opens a level's tutorial popup (a popup of the scenes' library, which play/ cannot reach): the
// scenes' library sets an implementation at launch (`GameView::tutorialPresenter`) and the play
// view's help button calls it. Main thread only.
class TutorialPresenter {
  public:
    virtual ~TutorialPresenter() = default;
    // Shows the tutorial popup of that tutorial type in the level theme's colours.
    virtual void showTutorial(Theme* theme, int tutorialType) = 0;
};
