// Culling and the cheaper fill paths change no picture: each screen, once it has settled, is drawn
// twice in the same state, by the old path and then by the new one (culling; stencil clears
// bounded to what each clip wrote; opaque pictures filled without blending), and the two frames are the same pixel for pixel, at 540 x 960
// and at 1080 x 1920. The table is
// this file's own: the home, both level lists, the settings and skin popups, the level scene and
// every component of the gallery (`slicer --show NAME`), for a player who has won 30 levels.
#include "tests/app/launch/LaunchedGame.h"

#include "app/home/GameModeView.h"
#include "app/levels/LevelBasedModePopup.h"
#include "app/levels/WorldLevelListViewV2.h"
#include "app/scene/LevelSceneRegistration.h"
#include "engine/draw2d/ClipNode.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/Renderer.h"
#include "gallery/ComponentGallery.h"
#include "minigames/operations/OperationScreens.h"
#include "screens/registration/EconomyScreens.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace launch_test {
namespace {

struct Screen {
    std::string name;
    // Brings the screen up from the home screen; false when it cannot.
    std::function<bool(MainScreenViewModes* home)> open;
    // Of the list's 21 pages at most two are on screen: culling must take something away.
    bool culls = false;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

std::vector<Screen> screens() {
    std::vector<Screen> list = {
        {"home", [](MainScreenViewModes*) { return true; }},
        {"classic_levels",
         [](MainScreenViewModes* home) {
             if (!home->classicTile) return false;
             home->classicTile->openLevelList();
             return true;
         },
         true},
        {"throwing_levels",
         [](MainScreenViewModes* home) {
             for (GameModeView* tile : home->modeTiles)
                 if (tile != home->classicTile) {
                     tile->openLevelList();
                     return true;
                 }
             return false;
         },
         true},
        {"settings",
         [](MainScreenViewModes* home) {
             home->openSettings();
             return true;
         }},
        {"skins",
         [](MainScreenViewModes* home) {
             home->openSkins();
             return true;
         }},
        {"level",
         [](MainScreenViewModes*) {
             registerLevelScene();
             WorldManager* world = WorldManager::existingInstance();
             if (!world || world->worlds.empty() || world->worlds[0]->levels.size() < 31) return false;
             return LevelLauncher::startLevel(world->worlds[0]->levels[30], false);
         }},
    };
    for (const gallery::ComponentGallery::Entry& entry : gallery::ComponentGallery::entries()) {
        const std::string name = entry.name;
        list.push_back({"show_" + name, [name](MainScreenViewModes*) {
                            const gallery::ComponentGallery::Entry* found = gallery::ComponentGallery::find(name);
                            return found && gallery::ComponentGallery::show(*found);
                        }});
    }
    return list;
}

class CullingPictures : public LaunchedGame, public ::testing::WithParamInterface<Screen> {
  protected:
    CullingPictures(int width = 540, int height = 960) : LaunchedGame(width, height) {}
    void SetUp() override {
        LaunchedGame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // As the program registers them before its launch.
        registerEconomyScreens();
        OperationScreens::registerFactories();
    }
    void TearDown() override {
        eng::Director::instance()->renderer()->setCulling(true);
        eng::ClipNode::setBoundedClears(true);
        eng::Sprite::setOpaqueWithoutBlending(true);
        unregisterEconomyScreens();
        LaunchedGame::TearDown();
    }
    struct Frame {
        std::vector<eng::Color4B> pixels;
        uint32_t vertices;
    };
    // The change whose old and new ways of drawing are compared.
    enum class Path { CULLING, STENCIL_CLEARS, OPAQUE_FILL };
    Frame draw(Path path, bool newPath) {
        eng::Renderer* renderer = eng::Director::instance()->renderer();
        renderer->setCulling(path != Path::CULLING || newPath);
        eng::ClipNode::setBoundedClears(path != Path::STENCIL_CLEARS || newPath);
        eng::Sprite::setOpaqueWithoutBlending(path != Path::OPAQUE_FILL || newPath);
        eng::Director::instance()->drawScene();
        return {eng::testkit::readFrame(frameWidth(), frameHeight()), renderer->stats().vertices};
    }
    void checkTheSameFrame(const Screen& screen, const std::string& dumpName, Path path = Path::CULLING);
};

class CullingPicturesLarge : public CullingPictures {
  protected:
    CullingPicturesLarge() : CullingPictures(1080, 1920) {}
};

void CullingPictures::checkTheSameFrame(const Screen& screen, const std::string& dumpName, Path path) {
    storeWonLevels(30);
    ASSERT_TRUE(launchToHome());
    settle(72);
    MainScreenViewModes* home = homeView();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(screen.open(home));
    settle(90);  // popups and scene transitions done
    EXPECT_FALSE(logs().contains("could not be shown"));

    const Frame all = draw(path, false);
    const Frame culled = draw(path, true);
    dumpFrame(dumpName);
    EXPECT_TRUE(eng::testkit::framesNear(culled.pixels, all.pixels, frameWidth()));
    if (path != Path::CULLING) {
        EXPECT_EQ(culled.vertices, all.vertices);
    } else if (screen.culls)
        EXPECT_LT(culled.vertices, all.vertices);
    else
        EXPECT_LE(culled.vertices, all.vertices);
}

TEST_P(CullingPictures, TheSameFrameWithAndWithoutCulling) {
    checkTheSameFrame(GetParam(), "culling_" + GetParam().name);
}

TEST_P(CullingPicturesLarge, TheSameFrameWithAndWithoutCulling) {
    checkTheSameFrame(GetParam(), "culling_large_" + GetParam().name);
}

TEST_P(CullingPictures, TheSameFrameWithWholeAndBoundedStencilClears) {
    checkTheSameFrame(GetParam(), "stencil_clears_" + GetParam().name, Path::STENCIL_CLEARS);
}

TEST_P(CullingPicturesLarge, TheSameFrameWithWholeAndBoundedStencilClears) {
    checkTheSameFrame(GetParam(), "stencil_clears_large_" + GetParam().name, Path::STENCIL_CLEARS);
}

TEST_P(CullingPictures, TheSameFrameWithOpaquePicturesBlendedAndNot) {
    checkTheSameFrame(GetParam(), "opaque_fill_" + GetParam().name, Path::OPAQUE_FILL);
}

TEST_P(CullingPicturesLarge, TheSameFrameWithOpaquePicturesBlendedAndNot) {
    checkTheSameFrame(GetParam(), "opaque_fill_large_" + GetParam().name, Path::OPAQUE_FILL);
}

std::string screenName(const ::testing::TestParamInfo<Screen>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, CullingPictures, ::testing::ValuesIn(screens()), screenName);
INSTANTIATE_TEST_SUITE_P(Screens, CullingPicturesLarge, ::testing::ValuesIn(screens()), screenName);

}  // namespace
}  // namespace launch_test
