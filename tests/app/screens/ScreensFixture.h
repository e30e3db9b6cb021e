// The shell's result and story screens as a player meets them: the popups' fixture
// (tests/app/popups/ShellPopups.h) with the Java stand-ins, the item catalogue (characters and
// swords with their experience locks), and the game's built pictures and fonts searched after the
// test's own folder, so that what a test writes there (a tutorial picture, say) is the one found
// and the screens saved as pictures look as the game draws them.
#pragma once

#include "core/colors/ColorManager.h"
#include "core/resources/ResourceSearchPaths.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/core/ColorLayer.h"
#include "engine/testkit/ResourceRoot.h"
#include "model/database/Database.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "services/porting/QuarixSdk.h"
#include "tests/app/popups/ShellPopups.h"
#include "themes/manager/ThemeManager.h"

namespace screens_test {

using shell_test::bridgeCall;
using shell_test::Calls;

class Screens : public shell_test::ShellPopupsWithJava {
  protected:
    Screens(int width = 320, int height = 568) : ShellPopupsWithJava(width, height) {}

    void SetUp() override {
        ShellPopupsWithJava::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        eng::Files& files = eng::Files::shared();
        const std::string game = eng::testkit::gameResourceFolder();
        for (const char* folder : kResourceSearchPaths) files.addSearchPath(tempPath(folder));
        files.addSearchPath(game);
        for (const char* folder : kResourceSearchPaths) files.addSearchPath(game + folder);
        receiveVideoResults();
        if (HasFatalFailure()) return;
        manager->createCharacters();
        manager->createSwords();
        javaCalls();
    }
    void TearDown() override {
        QuarixSdk::sharedInstance()->clearVideoRequests();
        // The records outlive the manager and the screens that show them.
        std::vector<CharacterDescriptor*> characters;
        std::vector<SwordDescriptor*> swords;
        std::vector<ContentLockedDescriptor*> locks;
        if (manager) {
            characters = manager->characters;
            swords = manager->swords;
            locks = manager->contentLocks;
        }
        ShellPopupsWithJava::TearDown();
        for (CharacterDescriptor* item : characters) delete item;
        for (SwordDescriptor* item : swords) delete item;
        for (ContentLockedDescriptor* item : locks) delete item;
    }
    // Lets `seconds` of frames pass (60 a second, rounded up).
    void wait(float seconds) { step(static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f))); }
    static Theme* levelTheme(int type) { return ThemeManager::sharedInstance()->themeForType(type); }
    // The first character and the first sword behind an experience lock.
    CharacterDescriptor* lockedCharacter() const {
        for (CharacterDescriptor* item : manager->characters)
            if (item->lock) return item;
        return nullptr;
    }
    SwordDescriptor* lockedSword() const {
        for (SwordDescriptor* item : manager->swords)
            if (item->lock) return item;
        return nullptr;
    }
    int blocks() const { return InteractionsManager::sharedInstance()->ignoreCount; }
};

}  // namespace screens_test
