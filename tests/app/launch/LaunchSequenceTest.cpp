/*
 * Drives GameApplication through its launch, background and foreground callbacks and checks what
 * each leaves behind: GL and director settings, search paths, the splash, the managers'
 * configuration, the home scene and the music. The fixture adds to LaunchedGame a record of
 * notifications by name, with the frame each came in, and counts of music starts and stops from
 * the recording audio back end. Listeners have to be added before the callback whose posts they
 * should catch.
 */
#include "tests/app/launch/LaunchedGame.h"

#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/platform/GLView.h"
#include "services/conditions/ContentManager.h"
#include "services/conditions/ContentManagerCondition.h"
#include "services/conditions/ContentManagerConditionList.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/PublisherKeys.h"

#include <map>

namespace launch_test {
namespace {

// The dispatcher outlives the test while the listeners capture the fixture, so each listener added
// here has to be removed again.
class LaunchSequence : public LaunchedGame {
  protected:
    // Every post of `name` from now on, counted with the frame it came in.
    void listen(const std::string& name) {
        listeners.push_back(eng::EventDispatcher::instance()->addCustomEventListener(
            name, [this, name](eng::EventCustom*) { heard[name].push_back(eng::Director::instance()->frameCount()); }));
    }
    // The listeners go first, so nothing posted while the base fixture closes the game is
    // recorded. The list is not emptied here: code that removes the listeners itself must also
    // clear it, or they would be removed twice.
    void TearDown() override {
        for (eng::EventListenerCustom* listener : listeners) eng::EventDispatcher::instance()->removeEventListener(listener);
        LaunchedGame::TearDown();
    }
    size_t musicStarts() const { return audio->count("music "); }
    // Matches the recorded call by its first word; the trailing space keeps out longer words that
    // begin the same way.
    size_t musicStops() const {
        size_t stops = 0;
        for (const std::string& call : audio->calls())
            if (call.rfind("stop ", 0) == 0) ++stops;
        return stops;
    }

    std::map<std::string, std::vector<uint64_t>> heard;
    std::vector<eng::EventListenerCustom*> listeners;
};

TEST_F(LaunchSequence, TheLaunchCallbackSetsUpTheHostsViewAndShowsTheSplash) {
    // Values unlike those expected later, so the checks cannot pass on what was there before the
    // launch. The display stats and the interval of 1/30 below serve the same end.
    eng::GLContextAttrs other;
    other.red = other.green = other.blue = other.alpha = 5;
    other.depth = 16;
    other.stencil = 0;
    other.multisamplingCount = 4;
    eng::GLView::setGLContextAttrs(other);
    eng::GLView* host = director()->view();
    director()->setDisplayStats(true);
    director()->setAnimationInterval(1.0 / 30.0);
    // Empties the log, so the exact comparison after the launch sees the launch's calls alone.
    javaCalls();

    ASSERT_TRUE(app->launch());
    const eng::GLContextAttrs attrs = eng::GLView::glContextAttrs();
    EXPECT_EQ(std::vector<int>({attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil,
                                attrs.multisamplingCount}),
              std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
    EXPECT_EQ(director()->view(), host);  // kept: none made
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_DOUBLE_EQ(director()->animationInterval(), 1.0 / 60.0);
    EXPECT_EQ(host->designResolutionSize().width, 540.0f);
    EXPECT_EQ(host->designResolutionSize().height, 960.0f);
    EXPECT_EQ(DeviceInfo::getInstance()->screenSize.width, 540.0f * director()->contentScaleFactor());
    EXPECT_EQ(DeviceInfo::getInstance()->screenSize.height, 960.0f * director()->contentScaleFactor());
    // The ten folders come after the paths already there, in order.
    const std::vector<std::string> paths = eng::Files::shared().searchPaths();
    ASSERT_EQ(paths.size(), searchPathsBefore.size() + kResourceSearchPaths.size());
    // This form of equal reads as many entries from `paths` as searchPathsBefore has; the size
    // assertion above makes sure they exist.
    EXPECT_TRUE(std::equal(searchPathsBefore.begin(), searchPathsBefore.end(), paths.begin()));
    for (size_t i = 0; i < kResourceSearchPaths.size(); ++i) {
        // Only the end of each path is compared, which leaves the part in front of the folder
        // open. The slash is appended because the search path is kept with one.
        const std::string& path = paths[searchPathsBefore.size() + i];
        const std::string folder = std::string(kResourceSearchPaths[i]) + "/";
        EXPECT_EQ(path.substr(path.size() - folder.size()), folder);
    }
    // "app_loading_show" goes out before the splash has run a frame; nothing else yet.
    EXPECT_EQ(javaCalls(), Calls({bridgeCall("TJCustomEvent", "\"app_loading_show\", \"1\"")}));

    // One frame is enough to have the splash running, and `launching` is still true after it: the
    // launch sequence has yet to finish.
    step();
    eng::Scene* splashScene = director()->runningScene();
    ASSERT_NE(splashScene, nullptr);
    ASSERT_EQ(splashScene->children().size(), 1u);
    EXPECT_NE(dynamic_cast<SplashScene*>(splashScene->children()[0]), nullptr);
    EXPECT_TRUE(InitializationManager::sharedInstance()->launching);
    dumpFrame("launch_splash");
}

TEST_F(LaunchSequence, TheLaunchSequenceBringsUpTheManagersAndTheHomeSceneRunsTheNextFrame) {
    listen(InitializationManager::DID_BECOME_ACTIVE_NOTIFICATION);
    eng::Scene* seen = nullptr;
    bool transitionSeen = false;
    ASSERT_TRUE(app->launch());
    step();
    // Drops the calls made up to the splash, so that calls.front() below is the first one made on
    // the way home.
    javaCalls();
    uint64_t homeFrame = 0;
    // Runs at most 60 frames and ends with the first one in which the home scene runs. homeFrame
    // doubles as the found flag, with 0 for not yet.
    for (int frame = 0; frame < 60 && !homeFrame; ++frame) {
        step();
        seen = director()->runningScene();
        if (seen && seen->isTransition()) transitionSeen = true;
        if (dynamic_cast<MainScreenScene*>(seen)) homeFrame = director()->frameCount();
    }
    ASSERT_NE(homeFrame, 0u);
    // Exactly one post, which also makes the [0] below valid. The difference taken there is
    // unsigned, so a home scene that came before the notification would wrap to a huge number and
    // fail too.
    ASSERT_EQ(heard[InitializationManager::DID_BECOME_ACTIVE_NOTIFICATION].size(), 1u);
    // The replacement waits for the end of the frame that went active, and no transition runs.
    EXPECT_LE(homeFrame - heard[InitializationManager::DID_BECOME_ACTIVE_NOTIFICATION][0], 1u);
    EXPECT_FALSE(transitionSeen);
    // One scene on the stack: the splash was replaced and not left beneath home.
    EXPECT_EQ(director()->sceneStack().size(), 1u);
    const Calls calls = javaCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), bridgeCall("TJCustomEvent", "\"app_home_show\", \"1\""));
    EXPECT_EQ(VaroManager::sharedInstance()->delegate, nullptr);

    InitializationManager* launchState = InitializationManager::sharedInstance();
    EXPECT_FALSE(launchState->launching);
    EXPECT_FALSE(launchState->firstActivation);
    // The world manager copied the database into the fresh folder and loaded both worlds.
    EXPECT_TRUE(std::filesystem::exists(tempPath("database.sqlite")));
    ASSERT_NE(world(), nullptr);
    EXPECT_EQ(world()->worlds.size(), 2u);

    // The placements, with their kinds, numbers, expiry and the disabled reset list.
    struct Placement {
        const char* name;
        int kind, counter, delay;
        bool disabled;
    };
    ContentManager* content = ContentManager::sharedInstance();
    SettingsManager* settings = SettingsManager::sharedInstance();
    for (const Placement& p : {Placement{"COMPLETE_PLACEMENT", ContentManagerCondition::Delay, 0, 30, false},
                               Placement{"GAMEOVER_PLACEMENT", ContentManagerCondition::CounterOrDelay, 2, 60, false},
                               Placement{"RESET_PLACEMENT", ContentManagerCondition::Delay, 0, 30, true}}) {
        SCOPED_TRACE(p.name);
        auto list = content->conditionListForPlacement(p.name);
        ASSERT_EQ(list->conditions.size(), 1u);
        EXPECT_EQ(list->conditions[0]->kind, p.kind);
        if (p.counter) EXPECT_EQ(list->conditions[0]->counter, p.counter);
        EXPECT_EQ(list->conditions[0]->delay, p.delay);
        EXPECT_EQ(list->expirationDelay, 3600);
        EXPECT_EQ(list->disabled, p.disabled);
        // The settings' look-up answers the content manager's own lists.
        ASSERT_TRUE(settings->placementConditions);
        // The same object and not an equal copy, so a waiting time restarted through the settings
        // also holds for the content manager.
        EXPECT_EQ(settings->placementConditions(p.name).get(), list.get());
    }
    EXPECT_FALSE(content->conditionListForPlacement("RESET_PLACEMENT")->shouldDisplayContent());
    // A finished interstitial restarts the placements' waiting times through that look-up.
    auto complete = content->conditionListForPlacement("COMPLETE_PLACEMENT");
    // Zero puts the date far in the past, so the check below can hold only if the waiting time was
    // restarted.
    complete->nextDate = 0;
    logs().clear();
    settings->didCloseAd(nullptr);
    EXPECT_FALSE(logs().contains("not connected"));
    // 29 against a delay of 30 leaves room for the clock: set at second 100, nextDate is 130, and
    // a check made at 101 asks for 130.
    EXPECT_GE(complete->nextDate, ApplicationUtils::getCurrentTime() + 29);
    EXPECT_EQ(settings->monetization, static_cast<MonetizationManager*>(VaroManager::sharedInstance()));

    GDPRManager* consent = GDPRManager::sharedInstance();
    EXPECT_EQ(consent->applicationName, "Slicer");
    EXPECT_EQ(consent->advertisingPartners,
              std::vector<std::string>({"AppLovin", "AdMob", "Ironsource", "Unity Ads", "Facebook", "InMobi", "Smaato",
                                        "Nend", "Tiktok", "Vungle", "Mintegral", "Fyber", "Verizon"}));
    EXPECT_EQ(consent->analyticsPartners, std::vector<std::string>({"Adjust", "Facebook", "Firebase", "GameAnalytics"}));
    EXPECT_TRUE(consent->privacyLinks.empty());  // none configured in this build

    VaroManager* bridge = VaroManager::sharedInstance();
    EXPECT_FALSE(bridge->crossPromoDisabled);
    // Checked against the configured keys and not literals, so the test holds whatever values a
    // build carries.
    const PublisherKeys& keys = PublisherKeys::configured();
    EXPECT_EQ(bridge->attributionAppToken, keys.attributionAppToken);
    EXPECT_EQ(bridge->analyticsGameKey, keys.analyticsGameKey);
    EXPECT_EQ(bridge->analyticsSecretKey, keys.analyticsSecretKey);
    EXPECT_EQ(bridge->otherAdUnit, keys.otherAdUnit);
    EXPECT_EQ(bridge->interstitialAdUnit, keys.interstitialAdUnit);
    EXPECT_EQ(bridge->rewardedAdUnit, keys.rewardedAdUnit);

    StoreReviewManager* review = StoreReviewManager::sharedInstance();
    EXPECT_EQ(review->mode, 2);
    EXPECT_EQ(review->applicationName, "Slicer");
    EXPECT_EQ(review->displayCheckpoints, std::vector<int32_t>({15, 45, 70, 150}));
    EXPECT_NE(review->alertPresenter, nullptr);
    EXPECT_NE(bridge->consentSettingsPresenter, nullptr);
    // A gift's popup is the economy screens' to register, before the launch; the launch sets none.
    EXPECT_EQ(GiftPresenter::shared(), nullptr);

    // The settings started the music once; the first activation did not start it again.
    EXPECT_EQ(musicStarts(), 1u);
    EXPECT_EQ(musicStops(), 0u);
}

TEST_F(LaunchSequence, BackgroundStopsTheLoopAndMusicAndForegroundCountsAnOpeningAndRestartsThem) {
    struct Case {
        const char* name;
        bool muted;
    };
    // The muted case runs the same steps and expects no music starts or stops, while the posts,
    // the loop and the launch count behave as in the first.
    for (const Case& c : {Case{"music on", false}, Case{"music muted", true}}) {
        SCOPED_TRACE(c.name);
        // One launch per case, on the same process state: the second launch stands for a new run.
        if (c.muted) {
            // The order matters: TearDown would remove listeners added before it, and SetUp
            // deletes the stored switch, so the switch is set after SetUp and before the launch
            // that applies it.
            TearDown();
            SetUp();
            eng::SettingsStore::shared().setBool("MUSIC_KEY", true);
        }
        listen(InitializationManager::DID_ENTER_BACKGROUND_NOTIFICATION);
        listen(InitializationManager::WILL_ENTER_FOREGROUND_NOTIFICATION);
        listen(VaroManager::DID_UPDATE_LAUNCH_COUNT_NOTIFICATION);
        ASSERT_TRUE(launchToHome());
        EXPECT_EQ(musicStarts(), c.muted ? 0u : 1u);
        // Read after the launch, so the later check measures just the opening added by the
        // foreground.
        const int launches = eng::SettingsStore::shared().getInt(VaroManager::LAUNCH_COUNT_KEY, 0);

        app->enterBackground();
        EXPECT_FALSE(director()->isAnimating());
        EXPECT_EQ(musicStops(), c.muted ? 0u : 1u);
        EXPECT_EQ(heard[InitializationManager::DID_ENTER_BACKGROUND_NOTIFICATION].size(), 1u);

        app->enterForeground();
        EXPECT_TRUE(director()->isAnimating());
        EXPECT_EQ(eng::SettingsStore::shared().getInt(VaroManager::LAUNCH_COUNT_KEY, 0), launches + 1);
        EXPECT_EQ(heard[VaroManager::DID_UPDATE_LAUNCH_COUNT_NOTIFICATION].size(), 1u);
        EXPECT_EQ(heard[InitializationManager::WILL_ENTER_FOREGROUND_NOTIFICATION].size(), 1u);
        // From its beginning: a new track, not a resume.
        EXPECT_EQ(musicStarts(), c.muted ? 0u : 2u);
        EXPECT_EQ(audio->count("resume "), 0u);
        // Removing the listeners and clearing the list lets the next pass count from zero and
        // leaves TearDown nothing to remove twice.
        for (eng::EventListenerCustom* listener : listeners) eng::EventDispatcher::instance()->removeEventListener(listener);
        listeners.clear();
        heard.clear();
    }
}

TEST_F(LaunchSequence, ABackgroundBeforeTheLaunchSequenceStillStopsTheMusicAndPosts) {
    listen(InitializationManager::DID_ENTER_BACKGROUND_NOTIFICATION);
    listen(InitializationManager::DID_BECOME_ACTIVE_NOTIFICATION);
    ASSERT_TRUE(app->launch());
    step();
    // The sound manager starts muted until the settings apply the stored switch, which has not
    // happened yet, so the music is switched on by hand to have something to stop.
    SoundManager::sharedInstance()->musicMuted = false;
    SoundManager::sharedInstance()->startBackgroundMusic();
    ASSERT_EQ(musicStarts(), 1u);
    app->enterBackground();
    EXPECT_TRUE(InitializationManager::sharedInstance()->launching);
    EXPECT_EQ(musicStops(), 1u);
    EXPECT_EQ(heard[InitializationManager::DID_ENTER_BACKGROUND_NOTIFICATION].size(), 1u);
    // Nothing runs while the loop is stopped; once back, the launch goes on and goes home.
    app->enterForeground();
    // The limit of 60 frames makes a launch that stalled fail the next check instead of looping
    // for good.
    for (int frame = 0; frame < 60 && !home(); ++frame) step();
    EXPECT_NE(home(), nullptr);
    // One activation in all: the return to the foreground did not post a second.
    EXPECT_EQ(heard[InitializationManager::DID_BECOME_ACTIVE_NOTIFICATION].size(), 1u);
}

}  // namespace
}  // namespace launch_test
