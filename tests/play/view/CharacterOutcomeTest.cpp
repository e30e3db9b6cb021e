// The outcome and the destruction effects with characters: a character leaving the level, a dead
// hostage, blasts on ragdolls, the hero's slash lines and its weapon with the lives.
#include "CharacterFixture.h"

#include "core/colors/ColorByte.h"
#include "core/colors/ColorManager.h"
#include "core/settings/SettingsManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "play/animations/SwordSliceAnimation.h"
#include "play/characters/KillablePartBlood.h"

#include <cmath>
#include <string>

namespace {

using namespace character_test;
using Call = GameViewDelegate::Call;

// The view reports its outcome through these two calls; counting them shows a repeated report as
// well as a missing one.
class CountingDelegate : public GameViewDelegate {
  public:
    void gameViewLevelComplete(GameView*) override { ++complete; }
    void gameViewNeedsReset(GameView*) override { ++needsReset; }
    int complete = 0, needsReset = 0;
};

// The view only borrows the delegate, which is a member of the test, so it is taken away again
// before the base teardown.
class CharacterOutcome : public Characters {
  protected:
    void SetUp() override {
        Characters::SetUp();
        view->delegate = &delegate;
        view->par = 3;
    }
    void TearDown() override {
        view->delegate = nullptr;
        // The settings are shared by the whole process, so a test that turned blood off must not
        // leave it off for the next.
        SettingsManager::sharedInstance()->bloodDisabled = false;
        Characters::TearDown();
    }
    CountingDelegate delegate;
};

// A fixed block on the right with a character ("hs" or "vi") standing on it, and an enemy in the
// air on the left.
std::string blockStandingAndFalling(const char* standing) {
    // The block's centre is at y 70 and its half height is 20, so its top is at 50, where the
    // standing character's lower point is. The standing one comes first in the view's victims and
    // the falling one second.
    return std::string(R"({"poly": [
        {"t": 0, "f": true, "ce": [100, 70], "p": [[-60, -20, -60, 20, 60, 20, 60, -20]], "v": [0, 0], "i": 0},
        {"t": 0, ")") +
           standing + R"(": true, "sc": true, "ce": [100, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 1},
        {"t": 0, "vi": true, "sc": true, "ce": [-100, -100], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 2}]})";
}

// Nothing holds the enemy up, so it falls until it is out of the level. The win must come in the
// very step that kills it, not a frame sooner or later.
TEST_F(CharacterOutcome, ALevelWhoseOnlyEnemyFallsOutIsWonAtTheEndOfThatFrame) {
    load(
        R"({"poly": [{"t": 0, "vi": true, "sc": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 1}]})");
    Victim* enemy = view->victims.at(0);
    int frames = 0;
    // The limit of 200 frames ends the loop if the enemy never leaves; the assertion after it then
    // reports the failure.
    while (!enemy->killed && frames < 200) {
        step();
        ++frames;
        if (!enemy->killed) EXPECT_FALSE(view->levelDone);
    }
    ASSERT_TRUE(enemy->killed);
    EXPECT_TRUE(view->allVictimsKilled);
    EXPECT_TRUE(view->levelDone);
    EXPECT_EQ(delegate.complete, 1);
    EXPECT_EQ(view->killCount, 0) << "leaving the level is no kill of the contact rules";
}

// The hostage rests on its block while the enemy falls out, so the level is decided by the checks
// made during the removal and not by the frame loop's countdown.
TEST_F(CharacterOutcome, InAHostageLevelTheRemovalLoopMakesTwoEndChecksForEveryPartItRemoves) {
    load(blockStandingAndFalling("hs"));
    ASSERT_TRUE(view->hostageLevel);
    EXPECT_EQ(view->requiredHostages, 1);
    Victim* enemy = view->victims.at(1);
    int frames = 0;
    while (!enemy->killed && frames < 200) {
        step();
        ++frames;
    }
    ASSERT_TRUE(enemy->killed);
    // Twelve parts leave, each tested twice: the 20 checks refused at once are used up in that
    // one removal step, the next three find parts still to leave falling, and the last one, made
    // once the twelfth part has left, finds every watched body (the hostage on its block) at rest.
    EXPECT_EQ(view->endWaitChecks, 20 - 2 * static_cast<int>(kPartCount));
    EXPECT_TRUE(view->levelDone);
    EXPECT_EQ(view->endCountdown, 240) << "won before the frame loop's first try";
    // One more frame must neither report the win again nor ask for a reset.
    step();
    EXPECT_EQ(delegate.complete, 1);
    EXPECT_EQ(delegate.needsReset, 0);
}

TEST_F(CharacterOutcome, ADeadHostageBringsTheBarAtTheNextResetBarStepWithStrokesLeft) {
    load(blockStandingAndFalling("hs"));
    // Two frames with the hostage alive show that the bar does not come by itself; the death below
    // is then its only cause.
    step(2);
    ASSERT_FALSE(view->resetBarShown);
    EXPECT_EQ(view->aliveHostageCount(), 1);
    // The hostage is killed directly, without a stroke, so all six lives are left and the bar
    // cannot come from having run out of them.
    view->victims.at(0)->setKilled(true);
    EXPECT_EQ(view->aliveHostageCount(), 0);
    step();
    EXPECT_TRUE(view->resetBarShown);
    EXPECT_EQ(view->livesLeft(), 6);
    EXPECT_EQ(delegate.needsReset, 1);
    // The enemies' deaths still count: every enemy dead is not every hostage alive.
    view->updateAllVictimsAreKilled();
    // The enemy is still in the air and alive. If the dead hostage were counted among the enemies'
    // deaths, this could wrongly turn true.
    EXPECT_FALSE(view->allVictimsKilled);
}

// The hostage is alive throughout. The flag is false while the enemy lives and true once it dies,
// so the living hostage does not hold it back.
TEST_F(CharacterOutcome, OnlyEnemiesCountForTheAllKilledFlag) {
    load(blockStandingAndFalling("hs"));
    view->updateAllVictimsAreKilled();
    EXPECT_FALSE(view->allVictimsKilled);
    view->victims.at(1)->setKilled(true);
    view->updateAllVictimsAreKilled();
    EXPECT_TRUE(view->allVictimsKilled);
    // Setting the flag does not start the countdown by itself; no frame has been stepped, so it is
    // still full.
    EXPECT_EQ(view->endCountdown, 240);
}

// An enemy standing on a floor, and a small bomb moved onto one of its parts.
class Blast : public CharacterOutcome {
  protected:
    void SetUp() override {
        CharacterOutcome::SetUp();
        loadFloorEnemyAndBombs();
    }
    // Loading is kept apart from SetUp so that a test can start afresh for each of its cases. Each
    // load replaces the enemy, and the pointer is renewed with it.
    void loadFloorEnemyAndBombs() {
        // The floor's top is at y 70 − 20 = 50, right under the enemy's lower point. The two bombs
        // are 4 × 4 and wait far up at either side, out of reach until a test moves one.
        load(R"({"poly": [
            {"t": 0, "f": true, "ce": [0, 70], "p": [[-220, -20, -220, 20, 220, 20, 220, -20]], "v": [0, 0], "i": 0},
            {"t": 0, "vi": true, "sc": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 1},
            {"t": 0, "bo": true, "ce": [150, -150], "p": [[-2, -2, -2, 2, 2, 2, 2, -2]],
             "tp": {"p": [-2, -2, -2, 2, 2, 2, 2, -2]}, "v": [0, 0], "i": 2},
            {"t": 0, "bo": true, "ce": [-150, -150], "p": [[-2, -2, -2, 2, 2, 2, 2, -2]],
             "tp": {"p": [-2, -2, -2, 2, 2, 2, 2, -2]}, "v": [0, 0], "i": 3}]})");
        enemy = view->victims.at(0);
        ASSERT_EQ(enemy->parts.size(), static_cast<size_t>(kPartCount));
    }
    // Bomb `index` explodes at the part's place (radius 1.5 × 4 = 6 level points).
    void explodeAt(int index, KillablePart* part) {
        // The index is the element's "i", so the bombs are 2 and 3. Each can be used once per
        // load.
        CuttableComposedShape* bomb = body(index);
        ASSERT_TRUE(bomb);
        // The bomb is put on the part and removed by hand as a triggered one, so the blast happens
        // within this call. No frame passes in which the ragdoll could move.
        bomb->position = part->position;
        bomb->isTriggered = true;
        view->queueShapeForRemoval(bomb);
        view->cleanPolygonsToRemove();
    }
    // This hides the fixture's skin of the same name; here it is the character in the level, owned
    // by the view.
    Victim* enemy = nullptr;
};

// A blast that touches one part reaches on to all parts with the same collision index. The leg is
// given another index to show where that stops.
TEST_F(Blast, ABlastReachingOneHandThrowsAndBleedsEveryPartStillPinnedToIt) {
    KillablePart* hand = enemy->parts[kRightForeArm];
    KillablePart* looseLeg = enemy->parts[kLeftBottomLeg];
    const int32_t pinned = hand->collisionIndex;
    looseLeg->collisionIndex = pinned + 100;  // as if cut loose
    // These two check the setup: the hand is within the 6 points and the leg is not, so the leg
    // could bleed only through its connection to the hand.
    ASSERT_TRUE(view->isCuttableTouchedByExplosionAtCenter(hand, hand->position, 6.0f));
    ASSERT_FALSE(view->isCuttableTouchedByExplosionAtCenter(looseLeg, hand->position, 6.0f));
    // The centre is copied before the blast, as the angles below are measured from where the bomb
    // went off.
    const eng::Vec2 centre = hand->position;
    explodeAt(2, hand);
    EXPECT_TRUE(enemy->killed);
    EXPECT_EQ(view->killCount, 1);
    for (KillablePart* part : enemy->parts) {
        if (part == looseLeg) {
            EXPECT_TRUE(part->bloods.empty()) << "cut loose and out of the blast";
            continue;
        }
        ASSERT_EQ(part->bloods.size(), 1u);
        const KillablePartBlood* blood = part->bloods.at(0);
        EXPECT_EQ(blood->totalFrames, 140);
        EXPECT_EQ(blood->emitOffset, eng::Vec2(0, 0));
        // The hand lies at the centre itself, so there is no direction away from it to compare.
        if (part != hand) {
            const eng::Vec2 away = part->position - centre;
            EXPECT_NEAR(blood->emitAngle, std::atan2(away.y, away.x), 1e-4);
        }
    }
    // Each emitter takes its frames from the victim's store. Twelve parts less the loose leg make
    // eleven: 3000 − 1540 = 1460.
    EXPECT_EQ(enemy->bloodBudget, 3000 - 11 * 140);
    EXPECT_TRUE(view->levelDone) << "the only enemy is dead";
    EXPECT_EQ(delegate.complete, 1);

    // The loose leg bleeds once a blast reaches it too; a dead victim is no second kill.
    explodeAt(3, looseLeg);
    EXPECT_EQ(looseLeg->bloods.size(), 1u);
    // The hand keeps its single emitter: the second blast touches the leg, whose index no longer
    // ties it to the rest.
    EXPECT_EQ(hand->bloods.size(), 1u);
    EXPECT_EQ(view->killCount, 1);
}

// Drops without a gradient take the colour the catalogue gives the victim's character; the
// clown's rainbow stays a gradient.
TEST_F(Blast, DropsTakeTheBloodColourOfTheVictimsCharacter) {
    struct Case {
        const char* type;
        const char* hex;
    };
    const Case cases[] = {{"normal", "da1c24"}, {"martian", "ad28b2"}, {"killer_robot", "201d1d"}};
    // This is the skin the enemy wears. Only its blood colour is replaced, so the fixture's
    // pictures stay in use.
    CharacterTheme& skin = *theme->character;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const CharacterTheme* catalogued = ThemeManager::sharedInstance()->characterForType(c.type);
        ASSERT_TRUE(catalogued);
        skin.bloodColor = catalogued->bloodColor;
        // A gradient would take the place of the plain colour, so it is cleared.
        skin.bloodGradient = nullptr;
        // The round before killed its enemy and used up a bomb, so each colour needs a new level.
        loadFloorEnemyAndBombs();
        explodeAt(2, enemy->parts[kRightForeArm]);
        ASSERT_TRUE(enemy->killed);
        step();
        // The expected colour goes from hex to bytes through the game's own conversion, so
        // rounding cannot make the two differ.
        const Utils::ColorManagerColor want = Utils::ColorManager::colorStructForHex(c.hex);
        const eng::Color3B bytes(Utils::colorByte(want.red), Utils::colorByte(want.green),
                                 Utils::colorByte(want.blue));
        // Without any drops the loop below would pass without checking anything.
        ASSERT_FALSE(view->bloodParticleManager.animations.empty());
        for (const auto& drop : view->bloodParticleManager.animations) EXPECT_EQ(drop->sprite->color(), bytes);
    }
}

// The setting silences the blood but must not change the game: the kill still counts. The backend
// is given the sound file, so the silence comes from the setting and not from a missing sound.
TEST_F(Blast, BloodOffStillKillsAndThrowsButPlaysNoBloodSound) {
    SettingsManager::sharedInstance()->bloodDisabled = true;
    auto backend = std::make_unique<eng::RecordingAudioBackend>();
    eng::RecordingAudioBackend* audio = backend.get();
    audio->addSound("blood-01.ogg", 0.1f);
    eng::AudioEngine::useBackend(std::move(backend));
    explodeAt(2, enemy->parts[kLeftForeArm]);
    EXPECT_TRUE(enemy->killed);
    EXPECT_EQ(view->killCount, 1);
    // Both the start and the load are counted, so even preparing the sound would show.
    EXPECT_EQ(audio->count("start 1 blood-01.ogg") + audio->count("load blood-01.ogg"), 0u);
}

// The hero's slash lines, from a hero 100 high standing at the origin.
class SlashLines : public CharacterOutcome {
  protected:
    void SetUp() override {
        CharacterOutcome::SetUp();
        load(
            R"({"poly": [{"t": 0, "ki": true, "ce": [0, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0}]})");
        ASSERT_TRUE(view->hero);
        // The hero's width is 0.45 of its height, so dividing gives the height back in view
        // points, the unit in which the lines are measured.
        h = view->hero->bodyWidth / 0.45f;
        p = view->hero->bodyTexture->position;
        // Whatever building the hero put in the list is dropped, so that last() finds only the
        // lines a test asks for.
        view->animations.clear();
    }
    // The result is null when the list is empty and also when its newest animation is of another
    // kind.
    SwordSliceAnimation* last() const {
        return view->animations.empty() ? nullptr
                                        : dynamic_cast<SwordSliceAnimation*>(view->animations.back());
    }
    float h = 0.0f;
    eng::Vec2 p;
};

// A line runs the whole way to its target until it meets its limit: returning over 5 heights draws
// 3, leaving over 4 draws 2. A line of one height takes 0.07 s and the longer ones here 0.14 s.
TEST_F(SlashLines, TheReturnLineIsAtMostThreeHeroHeightsAndTheDashOffAtMostTwo) {
    struct Case {
        bool leaving;
        float distance;  // hero heights from the line's start to its target
        float length;    // hero heights drawn
        float seconds;
    } cases[] = {
        {false, 1.0f, 1.0f, 0.07f}, {false, 2.0f, 2.0f, 0.14f}, {false, 5.0f, 3.0f, 0.14f},
        {true, 1.0f, 1.0f, 0.07f},  {true, 1.5f, 1.5f, 0.14f},  {true, 4.0f, 2.0f, 0.14f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leaving ? "leaving " : "returning ") + std::to_string(c.distance));
        view->animations.clear();
        // Leaving starts a quarter of the height below the picture's position, returning out where
        // the stroke ended. The directions (0.6, 0.8) and (−0.8, 0.6) have length 1, so the
        // distance is exactly the row's number of heights.
        const eng::Vec2 start =
            c.leaving ? eng::Vec2(p.x, p.y - 0.25f * h) : p + eng::Vec2(0.6f, 0.8f) * (c.distance * h);
        const eng::Vec2 target = c.leaving ? start + eng::Vec2(-0.8f, 0.6f) * (c.distance * h) : p;
        // Leaving heads for the stroke's start, and returning comes from its end towards the hero.
        view->lastStrokeStart = target;
        view->lastStrokeEnd = start;
        // The sparks are counted from zero for each row, since a leaving row before would have
        // left its ten.
        view->particleManager.clearAnimations();
        view->addDisappearingAnimation(false, c.leaving);
        SwordSliceAnimation* line = last();
        ASSERT_TRUE(line);
        EXPECT_NEAR(line->startPoint.x, start.x, 1e-3);
        EXPECT_NEAR(line->startPoint.y, start.y, 1e-3);
        const eng::Vec2 d = line->endPoint - line->startPoint;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), c.length * h, 1e-2);
        // Towards the target.
        const eng::Vec2 t = target - start;
        // This is the cosine of the angle between the line and the way to the target; 1 means the
        // same direction, so a shortened line must still point at the target.
        EXPECT_NEAR(
            (d.x * t.x + d.y * t.y) / (std::sqrt(d.x * d.x + d.y * d.y) * std::sqrt(t.x * t.x + t.y * t.y)),
            1.0f, 1e-4);
        EXPECT_NEAR(line->duration, c.seconds, 1e-6);
        EXPECT_NEAR(line->lineWidth, 0.35f * view->hero->bodyWidth, 1e-4);
        EXPECT_EQ(view->particleManager.animations.size(), c.leaving ? 10u : 0u)
            << "sparks only when leaving";
    }
}

// The line in place spans 0.25 below to 1.25 above the hero's position, 1.5 heights in all, which
// is why it takes the longer 0.14 s.
TEST_F(SlashLines, InPlaceLinesRunUpOrDownAtTheHeroAndWithoutAHeroThereAreNone) {
    view->addDisappearingAnimation(true, true);
    SwordSliceAnimation* up = last();
    ASSERT_TRUE(up);
    EXPECT_EQ(up->startPoint, eng::Vec2(p.x, p.y - 0.25f * h));
    EXPECT_EQ(up->endPoint, eng::Vec2(p.x, p.y + 1.25f * h));
    EXPECT_NEAR(up->duration, 0.14f, 1e-6);
    view->addDisappearingAnimation(true, false);
    SwordSliceAnimation* down = last();
    // The second call must add a line of its own and not reuse the first, which is still in the
    // list and is read below.
    ASSERT_TRUE(down && down != up);
    EXPECT_EQ(down->startPoint, up->endPoint);
    EXPECT_EQ(down->endPoint, up->startPoint);

    // Once gone, the hero does not leave again.
    view->animations.clear();
    // From state 0 the hero leaves with one line and the state becomes 1. A second call to leave
    // finds it gone and adds nothing. From state 2 the call with false draws another line and sets
    // the state to 1 as well.
    view->heroVanishState = 0;
    view->addDisappearingAnimationIfNecessary(true);
    EXPECT_EQ(view->heroVanishState, 1);
    EXPECT_EQ(view->animations.size(), 1u);
    view->addDisappearingAnimationIfNecessary(true);
    EXPECT_EQ(view->animations.size(), 1u);
    view->heroVanishState = 2;
    view->addDisappearingAnimationIfNecessary(false);
    EXPECT_EQ(view->heroVanishState, 1);
    EXPECT_EQ(view->animations.size(), 2u);

    // Without a hero there is no place or size to draw from, so both kinds of line must return
    // without adding anything.
    view->hero.reset();
    view->animations.clear();
    view->addDisappearingAnimation(false, true);
    view->addDisappearingAnimation(true, false);
    EXPECT_TRUE(view->animations.empty());
}

TEST_F(SlashLines, TheHerosWeaponShowsWhileAStrokeIsLeftOrTheLevelHasNoLimit) {
    Killer* hero = view->hero.get();
    EXPECT_EQ(view->livesLeft(), 6);
    EXPECT_TRUE(hero->weaponShown);
    // Five of the six lives go, and the weapon must still show for the last one; it disappears
    // only with the sixth.
    for (int i = 0; i < 5; ++i) view->removeOneLife();
    EXPECT_TRUE(hero->weaponShown);
    view->removeOneLife();
    EXPECT_FALSE(hero->weaponShown);
    // A limit of 0 means no limit, so the weapon returns although the lives are used up. Assigning
    // the field changes nothing on screen, hence the explicit update after it.
    view->strokeLimit = 0;
    view->updateDrawGun();
    EXPECT_TRUE(hero->weaponShown);
}

}  // namespace
