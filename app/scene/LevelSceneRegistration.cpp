/*
 * Plugs the level scene into the launcher as a factory that answers null when the scene cannot be
 * created or loaded, and gives the play view the shared tutorial presenter.
 */
#include "app/scene/LevelSceneRegistration.h"

#include "app/levels/LevelLauncher.h"
#include "app/scene/GameScene.h"
#include "app/scene/LevelTutorialPresenter.h"
#include "play/view/GameView.h"

void registerLevelScene() {
    LevelLauncher::setSceneFactory([](LevelDescriptor* level, bool mission) -> eng::Scene* {
        GameScene* scene = GameScene::create();
        if (!scene) return nullptr;
        scene->missionFlag = mission;
        return scene->loadLevel(level, true) ? scene : nullptr;
    });
    GameView::tutorialPresenter = LevelTutorialPresenter::shared();
}
