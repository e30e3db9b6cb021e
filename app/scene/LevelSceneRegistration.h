#pragma once

// Makes the level scene the one the level launcher starts (`LevelLauncher::setSceneFactory`) and
// the tutorial card the one the play view's help button opens (`GameView::tutorialPresenter`).
// Called once by the launch sequence before the first level can start, and by the tests; calling
// it again changes nothing.
void registerLevelScene();
