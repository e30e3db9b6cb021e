// A play view whose characters wear fixture skins: a body template whose nine regions are each one
// colour with a grey mark over the top-left third (TemplatePicture.h), heads with a dark band over
// their top, a weapon with an orange grip at its lower end, and a sword, a golden katana and a
// throwing star of one colour each, so that pixels show where and which way up a part lands.
// The theme manager's hero skin, hostage skin and sword are the fixture's during the test.
#pragma once

#include "LevelViewFixture.h"

#include "play/characters/RagdollPart.h"
#include "tests/themes/character/TemplatePicture.h"
#include "themes/character/CharacterTheme.h"
#include "themes/swords/SwordTheme.h"

#include <cmath>
#include <string>

namespace character_test {

using namespace level_test;

const Color4B kHeadBandPx(40, 40, 40, 255);
const Color4B kHeadPx(240, 200, 160, 255);
const Color4B kDeadHeadPx(90, 140, 90, 255);
const Color4B kWeaponPx(60, 60, 200, 255);
const Color4B kGripPx(250, 120, 0, 255);
const Color4B kSwordPx(200, 60, 200, 255);
const Color4B kGoldenKatanaPx(230, 200, 40, 255);
const Color4B kStarPx(120, 220, 120, 255);

// The ragdoll's parts in building order.
using namespace ragdoll;

const float kPi = static_cast<float>(M_PI);

template <int W, int H>
class CharactersOf : public LevelViewOf<W, H> {
  protected:
    void SetUp() override {
        LevelViewOf<W, H>::SetUp();
        ThemeManager* themes = ThemeManager::sharedInstance();
        savedKiller_ = themes->killerTheme;
        savedHostage_ = themes->hostageTheme;
        savedSword_ = themes->swordTheme;

        for (CharacterTheme* skin : {&enemy, &hostage, &hero}) {
            skin->bodyPicture = "fixture_body.png";
            skin->headPicture = "fixture_head.png";
            skin->deadHeadPicture = "fixture_head_dead.png";
            skin->weaponPicture = "fixture_weapon.png";
        }
        enemy.type = "fixture enemy";
        hostage.type = "fixture hostage";
        hero.type = "fixture hero";
        hero.killer = true;
        // Sizes scale with the height, so one template serves every height.
        enemy.updateSizes(100.0f);
        ASSERT_TRUE(template_picture::writeTemplate(this->tempPath(enemy.bodyPicture), enemy, 2.0f));
        // Heads fill the part's box inside the picture's margins (x 21–79, y 23–87 of 100 × 110),
        // the living one with a dark band over its top.
        auto head = [](Color4B face, Color4B band) {
            return [face, band](int x, int y) {
                if (x < 21 || x >= 79 || y < 23 || y >= 87) return Color4B(0, 0, 0, 0);
                return y < 36 ? band : face;
            };
        };
        ASSERT_TRUE(
            eng::testkit::writePng(this->tempPath(enemy.headPicture), 100, 110, head(kHeadPx, kHeadBandPx)));
        ASSERT_TRUE(eng::testkit::writePng(this->tempPath(enemy.deadHeadPicture), 100, 110,
                                           head(kDeadHeadPx, kDeadHeadPx)));
        ASSERT_TRUE(eng::testkit::writePng(this->tempPath(enemy.weaponPicture), 20, 60,
                                           [](int, int y) { return y >= 50 ? kGripPx : kWeaponPx; }));
        sword.swordPicture = "fixture_sword.png";
        sword.shurikenPicture = "fixture_star.png";
        ASSERT_TRUE(eng::testkit::writeSolidPng(this->tempPath(sword.swordPicture), 20, 60, kSwordPx));
        ASSERT_TRUE(
            eng::testkit::writeSolidPng(this->tempPath("golden_katana.png"), 20, 60, kGoldenKatanaPx));
        ASSERT_TRUE(eng::testkit::writeSolidPng(this->tempPath(sword.shurikenPicture), 20, 20, kStarPx));

        themes->killerTheme = &hero;
        themes->hostageTheme = &hostage;
        themes->swordTheme = &sword;
        theme = markedTheme();
        theme->character = &enemy;
        this->start(theme.get());
    }
    void TearDown() override {
        ThemeManager* themes = ThemeManager::sharedInstance();
        themes->killerTheme = savedKiller_;
        themes->hostageTheme = savedHostage_;
        themes->swordTheme = savedSword_;
        LevelViewOf<W, H>::TearDown();
    }

    // An empty level: a world to build characters into.
    void emptyLevel() { this->load(R"({"poly": []})"); }
    // A level point as a view point.
    Vec2 viewPoint(Vec2 level) const { return this->view->levelOrigin + level * GameView::finalScale; }
    Vec2 levelPoint(Vec2 viewPoint) const {
        return (viewPoint - this->view->levelOrigin) * (1.0f / GameView::finalScale);
    }
    // The ragdoll built straight by the builder, centred on the level point `centre`.
    Victim* ragdoll(float height, Vec2 centre, bool mirrored, bool cuttable, CharacterTheme* skin = nullptr) {
        return this->view->createVictim(height, viewPoint(centre), mirrored, skin ? skin : &enemy, cuttable);
    }
    // The frame pixel under a view point.
    ::testing::AssertionResult viewPixel(Vec2 p, const Color4B& expected, int tolerance = 3) const {
        return this->pixelNear(static_cast<int>(p.x), static_cast<int>(p.y), expected, tolerance);
    }

    CharacterTheme enemy, hostage, hero;
    SwordTheme sword;
    std::unique_ptr<Theme> theme;

  private:
    CharacterTheme* savedKiller_ = nullptr;
    CharacterTheme* savedHostage_ = nullptr;
    SwordTheme* savedSword_ = nullptr;
};

// Level scale 1, the origin at (220, 285).
using Characters = CharactersOf<440, 570>;

// The template's colour of a region.
inline Color4B regionColour(const CharacterTheme& skin, const char* name) {
    return template_picture::regionNamed(template_picture::regionsOf(skin), name).color;
}

}  // namespace character_test
