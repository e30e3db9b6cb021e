// A play view with characters (the fixture skins) on a world manager of its own: a progress
// database in the test's folder, the player's record and the two power-up records the test owns,
// an English string table of the test's own, and the analytics reports recorded.
#pragma once

#include "CharacterFixture.h"

#include "core/input/InteractionsManager.h"
#include "core/localization/LocalizationManager.h"
#include "model/records/PowerUpDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/analytics/RecordingAnalyticsSink.h"
#include "services/publisher/VaroManager.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace stores_test {

using namespace character_test;

template <int W, int H>
class LevelStoresOf : public CharactersOf<W, H> {
  protected:
    void SetUp() override {
        // The shipped database, found before the fixture narrows the search to the test's folder.
        const std::string built = eng::Files::shared().fullPathForFilename("database.sqlite");
        CharactersOf<W, H>::SetUp();
        ASSERT_FALSE(built.empty()) << "resources/database.sqlite is not built";
        std::filesystem::create_directories(this->tempPath("progress"));
        std::filesystem::copy_file(built, this->tempPath("database.sqlite"));
        savedTexts_ = LocalizationManager::_instance;
        LocalizationManager::_instance = new LocalizationManager("en", "");
        InteractionsManager::sharedInstance()->ignoreCount = 0;

        ProgressDatabase::Options options;
        options.path = this->tempPath("progress/database.sqlite");
        manager = std::make_unique<WorldManager>(options);
        manager->runMigrations();
        manager->user = &user;
        for (PowerUpDescriptor* record : {&katana, &star}) manager->powerUps.push_back(record);
        katana.type = PowerUpTypeGoldenKatana;
        star.type = PowerUpTypeGoldenShuriken;
        WorldManager::setSharedInstance(manager.get());
        sink.attach(VaroManager::sharedInstance());
        // Colours the store cards show: dark text and backgrounds, white button text, red accent.
        this->theme->menuTextColor = Color4F(0.15f, 0.15f, 0.2f, 1);
        this->theme->buttonColor = Color4F(1, 1, 1, 1);
        this->enemy.savedBloodColor = Utils::ColorManagerColor{0.8f, 0.1f, 0.1f, 1};
    }
    void TearDown() override {
        sink.detach();
        // Popups and views go with the scene, before the world they read.
        this->view->removeFromParent();
        this->scene()->removeAllChildren();
        CharactersOf<W, H>::TearDown();
        WorldManager::setSharedInstance(nullptr);
        manager->powerUps.clear();
        manager->user = nullptr;
        manager.reset();
        delete LocalizationManager::_instance;
        LocalizationManager::_instance = savedTexts_;
        InteractionsManager::sharedInstance()->ignoreCount = 0;
    }

    // The main string table in English from now on.
    void writeStrings(const std::string& json) {
        if (!this->ownRoot_) this->useOwnResourceRoot();
        std::filesystem::create_directories(this->tempPath("i18n"));
        std::ofstream(this->tempPath("i18n/en.json")) << json;
        delete LocalizationManager::_instance;
        LocalizationManager::_instance = new LocalizationManager("en", "");
    }
    // A second play view on the scene, laid out first with the power-up button shown and the skip
    // button as asked (the scale is the last layout's; the fixture's view keeps its own values).
    ForwardRefPtr<GameView> freshLaidOutView(bool skipShown) {
        ForwardRefPtr<GameView> fresh = GameView::create();
        fresh->showPowerUpButton = true;
        fresh->hideSkipButton = !skipShown;
        fresh->updateButtonVisibility();
        this->scene()->addChild(fresh.get());
        GameView::finalScale = 1.0f;
        fresh->setCurrentTheme(this->theme.get());
        fresh->layout();
        return fresh;
    }
    // The stock as stored in the database, read back by a fresh look-up of its row.
    int storedCount(PowerUpType type) {
        ProgressDatabase::Options options;
        options.path = this->tempPath("progress/database.sqlite");
        WorldManager reader(options);
        PowerUpDescriptor probe;
        probe.type = type;
        reader.powerUps.push_back(&probe);
        reader.loadPowerUpRows();
        reader.powerUps.clear();
        return probe.count;
    }

    UserDescriptor user;
    PowerUpDescriptor katana, star;
    std::unique_ptr<WorldManager> manager;
    RecordingAnalyticsSink sink;

  private:
    LocalizationManager* savedTexts_ = nullptr;
};

}  // namespace stores_test
