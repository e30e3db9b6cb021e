/*
 * Builds a tutorial card, gives it its theme and type, and only then shows it on the running
 * scene; the play view's calls arrive through the interface method, which drops the returned card.
 */
#include "app/scene/LevelTutorialPresenter.h"

#include "app/tutorial/TutorialView.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

void LevelTutorialPresenter::showTutorial(Theme* theme, int tutorialType) {
    present(theme, tutorialType);
}

TutorialView* LevelTutorialPresenter::present(Theme* theme, int tutorialType) {
    eng::Scene* scene = eng::Director::instance()->runningScene();
    if (!scene) {
        eng::log("LevelTutorialPresenter: no running scene; the tutorial %d is not shown", tutorialType);
        return nullptr;
    }
    TutorialView* view = TutorialView::create();
    if (!view) return nullptr;
    view->setTheme(theme);
    view->setType(static_cast<TutorialType>(tutorialType));
    view->show(scene);
    return view;
}

LevelTutorialPresenter* LevelTutorialPresenter::shared() {
    // Built on the first call and kept until the program exits, so the pointer handed out stays
    // valid.
    static LevelTutorialPresenter presenter;
    return &presenter;
}
