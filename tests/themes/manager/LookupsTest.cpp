/*
 * Checks how callers reach catalogue entries and what they get when nothing matches. Lookups by
 * type or index do not answer null: characters fall back to the first hero skin and themes to
 * Japan, so callers have to compare the result's type to notice a miss. Further tests cover the
 * add operations, the editor theme that lives outside the lists, and the shared instance. The
 * CountryRule tests rebuild the catalogue for other countries and follow the change of blood
 * colour through characters and themes.
 */
#include "CatalogueTestSupport.h"

#include <vector>

namespace {

using catalogue_test::Catalogue;
using catalogue_test::hex;
using catalogue_test::sameColor;

TEST_F(Catalogue, CharacterForTypeMatchesTheWholeTypeOrAnswersTheFirst) {
    const CharacterTheme* first = manager().characters.front().get();
    const CharacterTheme* gangster = manager().characterForType("gangster");
    // Two characters have this type, at 58 and 63, and the search stops at the first one.
    EXPECT_EQ(gangster, manager().characters[58].get());
    EXPECT_EQ(gangster->weaponPicture, "pipe.png");
    EXPECT_EQ(manager().characterForType("rick"), manager().characters.back().get());

    // A match needs the whole text: a change of case, a missing last letter or a trailing space
    // all count as unknown. The editor's killer is unknown too, since it is not part of the list.
    for (const char* unknown : {"", "GANGSTER", "gangste", "gangster ", "killer_editor", "nobody"}) {
        EXPECT_EQ(manager().characterForType(unknown), first) << '"' << unknown << '"';
    }
    EXPECT_EQ(first->type, "killer_normal");
}

TEST_F(Catalogue, CharacterForIndexInsideAndOutsideTheList) {
    const CharacterTheme* first = manager().characters.front().get();
    EXPECT_EQ(manager().characterForIndex(0), first);
    // The second gangster can be reached by index only. It is the one with the sword, while the
    // lookup by type gives the one with the pipe.
    EXPECT_EQ(manager().characterForIndex(63)->type, "gangster");
    EXPECT_EQ(manager().characterForIndex(63)->weaponPicture, "katana.png");
    EXPECT_EQ(manager().characterForIndex(86)->type, "rick");
    // Valid indexes run from 0 to 86, so 87 is the first one past the end. Negative values have to
    // be caught as well, because a plain conversion to an unsigned subscript would turn them into
    // huge positions.
    for (int32_t outside : {87, 1000, -1, INT32_MIN}) {
        EXPECT_EQ(manager().characterForIndex(outside), first) << outside;
    }
}

TEST_F(Catalogue, ThemeForTypeAndIndexFallBackToJapan) {
    const Theme* japan = manager().themes.front().get();
    EXPECT_EQ(japan->name, "Japan");
    // Type 0 is a real theme and must not be treated as meaning no theme.
    EXPECT_EQ(manager().themeForType(0)->name, "City ||");
    EXPECT_EQ(manager().themeForType(2)->name, "Easter");
    EXPECT_EQ(manager().themeForType(24)->name, "Laboratory");
    // Numbers 3, 4, 6 and 19 are gaps within the range of types, and 25 and -1 lie outside it.
    // Both kinds get the fallback.
    for (ThemeType unknown : {3, 4, 6, 19, 25, -1}) {
        EXPECT_EQ(manager().themeForType(unknown), japan) << unknown;
    }
    EXPECT_EQ(manager().themeForIndex(20)->name, "Easter");
    EXPECT_EQ(manager().themeForIndex(5)->name, "City ||");
    // With 21 themes the last valid index is 20. Position and type are separate: index 20 and type
    // 2 both lead to Easter.
    for (int32_t outside : {21, -1, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(manager().themeForIndex(outside), japan) << outside;
    }
}

TEST_F(Catalogue, PageThemeTablesNameExistingThemes) {
    for (const ThemeType* table : {ThemeManager::levelThemes, ThemeManager::shurikenThemes}) {
        EXPECT_EQ(table[0], 1);
        EXPECT_EQ(table[20], 1);
        for (int page = 0; page < ThemeManager::kPageThemeCount; ++page) {
            // Comparing the found type with the requested one exposes a table entry that has no
            // theme. The lookup would answer Japan, whose type 1 differs from the missing number,
            // so a check for null would prove nothing.
            EXPECT_EQ(manager().themeForType(table[page])->type, table[page]) << "page " << page;
        }
    }
    EXPECT_EQ(manager().themeForType(ThemeManager::levelThemes[1])->name, "City ||");
    EXPECT_EQ(manager().themeForType(ThemeManager::levelThemes[19])->name, "Laboratory");
}

TEST_F(Catalogue, AddOperationsAppendAndFillTheNewTheme) {
    const size_t before = manager().characters.size();

    CharacterTheme* skin = manager().addKillerThemeWithType("killer_new", "new_body.png", "", "00ff00");
    // The returned pointer is the list entry itself. The list keeps ownership, so callers must not
    // delete it.
    EXPECT_EQ(manager().characters.back().get(), skin);
    // Here the head picture name is built from the type: killer_new gives killer_new_head.png.
    EXPECT_EQ(skin->headPicture, "killer_new_head.png");
    EXPECT_EQ(skin->deadHeadPicture, "");
    EXPECT_TRUE(skin->killer);
    EXPECT_TRUE(sameColor(skin->bloodColor, hex("00ff00")));

    CharacterTheme* based = manager().addKillerThemeWithType("killer_based", "base");
    // The two-argument form builds the picture names from the base and not from the type, so
    // killer_based gets base_body.png. The blood colour falls back to the standard red.
    EXPECT_EQ(based->bodyPicture, "base_body.png");
    EXPECT_EQ(based->headPicture, "base_head.png");
    EXPECT_TRUE(sameColor(based->bloodColor, hex("da1c24")));

    CharacterTheme* bloodless = manager().addCharacterThemeWithType("ghost", "g.png", "h.png", "d.png", "");
    EXPECT_EQ(bloodless->bodyPicture, "g.png");
    EXPECT_EQ(bloodless->deadHeadPicture, "d.png");
    EXPECT_FALSE(bloodless->killer);
    EXPECT_TRUE(sameColor(bloodless->bloodColor, Utils::ColorManagerColor{}));

    CharacterTheme* fromBase = manager().addCharacterThemeWithType("ninja", "ninja", "123456");
    // The base name gives ninja_head.png and ninja_head_dead.png, so the pictures must follow this
    // naming to be found.
    EXPECT_EQ(fromBase->headPicture, "ninja_head.png");
    EXPECT_EQ(fromBase->deadHeadPicture, "ninja_head_dead.png");

    // Four characters have been added up to here. The hostage below comes after the count on
    // purpose, as a duplicate type is accepted too.
    EXPECT_EQ(manager().characters.size(), before + 4);
    // A type already in the list is still found at its first position.
    manager().addCharacterThemeWithType("hostage", "other", "da1c24");
    // Adding a duplicate neither replaces the old entry nor moves hostageTheme, so the new one is
    // hidden from lookups by type.
    EXPECT_EQ(manager().characterForType("hostage"), manager().hostageTheme);
}

TEST_F(Catalogue, EditorThemeIsBuiltOnceOutsideTheLists) {
    manager().createEditorTheme();
    ASSERT_NE(manager().editorTheme, nullptr);
    // Plain pointers are kept so that the end of the test can tell whether a second call made new
    // objects.
    const Theme* editor = manager().editorTheme.get();
    const CharacterTheme* killer = manager().editorKillerTheme.get();
    const CharacterTheme* hostage = manager().editorHostageTheme.get();
    ASSERT_NE(killer, nullptr);
    ASSERT_NE(hostage, nullptr);
    EXPECT_EQ(killer->type, "killer_editor");
    EXPECT_EQ(hostage->type, "hostage_editor");
    EXPECT_TRUE(sameColor(killer->editorColor, hex("0000ff")));
    EXPECT_TRUE(sameColor(hostage->editorColor, hex("ff76f4")));
    EXPECT_EQ(manager().characters.size(), 87u);
    // The editor characters are owned apart from the list, so looking one up by type gives the
    // first hero skin. Code that needs them has to go through editorKillerTheme and
    // editorHostageTheme.
    EXPECT_EQ(manager().characterForType("killer_editor"), manager().characters.front().get());
    EXPECT_EQ(manager().themes.size(), 21u);

    ASSERT_NE(editor->character, nullptr);
    EXPECT_TRUE(sameColor(editor->character->editorColor, hex("9d0bc2")));
    EXPECT_TRUE(sameColor(editor->backgroundColor, hex("8ed434")));
    EXPECT_TRUE(sameColor(editor->ropeColor, hex("333333")));
    EXPECT_TRUE(sameColor(editor->pinColor, hex("333333")));
    EXPECT_TRUE(sameColor(editor->shootIndicatorColor, hex("fff000")));

    // Painters of different classes are viewed through their common base, since only the main
    // colour is compared. Poison and crate expect the same colour, so the failure text alone does
    // not tell those two apart.
    struct Slot {
        const BodyTheme* painter;
        const char* main;
    };
    for (const Slot& slot :
         {Slot{editor->bombBodyTheme.get(), "ff0000"}, Slot{editor->balloonBodyTheme.get(), "00ff00"},
          Slot{editor->poisonBodyTheme.get(), "fff000"}, Slot{editor->crateBodyTheme.get(), "fff000"},
          Slot{editor->groundBodyTheme.get(), "333333"}, Slot{editor->physicsBodyTheme.get(), "aaaaaa"},
          Slot{editor->cuttablePhysicsBodyTheme.get(), "bf9142"}}) {
        ASSERT_NE(slot.painter, nullptr) << slot.main;
        EXPECT_TRUE(sameColor(slot.painter->mainColor, hex(slot.main))) << slot.main;
    }
    // The editor's bomb painter is not marked explosive, unlike the bomb painters of the level
    // themes, so isExplosive does not identify a bomb in the editor.
    EXPECT_FALSE(editor->bombBodyTheme->isExplosive);
    EXPECT_EQ(editor->groundBodyTheme->patternKind, 0);
    EXPECT_EQ(editor->groundBodyTheme->borderStyle, 0);
    // These two slots stay null in the editor theme although every level theme fills them. Code
    // that handles both kinds has to check before using them.
    EXPECT_EQ(editor->cuttableBombBodyTheme, nullptr);
    EXPECT_EQ(editor->heavyPhysicsBodyTheme, nullptr);

    ASSERT_EQ(editor->switchThemes.size(), 4u);
    const char* switchColors[] = {"ff0000", "0000ff", "a426fd", "00ff00"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(sameColor(editor->switchThemes[i]->switchColor, hex(switchColors[i])));
        EXPECT_TRUE(sameColor(editor->switchThemes[i]->baseColor, hex("000000")));
    }

    // A second call must leave everything alone: the same three objects, and still four switch
    // themes rather than eight.
    manager().createEditorTheme();
    EXPECT_EQ(manager().editorTheme.get(), editor);
    EXPECT_EQ(manager().editorKillerTheme.get(), killer);
    EXPECT_EQ(manager().editorHostageTheme.get(), hostage);
    EXPECT_EQ(editor->switchThemes.size(), 4u);
}

TEST_F(Catalogue, SharedInstanceIsBuiltOnce) {
    // Only the identity of the instance and its default hero are checked, not the country it is
    // built for.
    ThemeManager* shared = ThemeManager::sharedInstance();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(ThemeManager::sharedInstance(), shared);
    EXPECT_EQ(shared->killerTheme->type, "killer_normal");
}

// The blood colour of every character as built for one country.
class CountryRule : public Catalogue {};

TEST_F(CountryRule, OnlyChinaTurnsOrdinaryBloodGreen) {
    struct Case {
        const char* country;
        bool green;
    };
    const Utils::ColorManagerColor green = hex("32da1c");
    // The country must be exactly "CN". Lower case and a trailing space do not count, so callers
    // have to pass the code in that form.
    for (const Case& c :
         {Case{"", false}, Case{"US", false}, Case{"cn", false}, Case{"CN ", false}, Case{"CN", true}}) {
        SCOPED_TRACE(std::string("country \"") + c.country + "\"");
        // Replaces the manager that SetUp made, so characters must be read through manager() again
        // after this call.
        build(c.country);
        for (const auto& character : manager().characters) {
            SCOPED_TRACE(character->type);
            // The country alone is not enough, because characters that do not bleed keep their own
            // colour even in China.
            const bool turned = c.green && character->bleeds;
            if (turned) {
                EXPECT_TRUE(sameColor(character->bloodColor, green));
                EXPECT_EQ(character->bloodGradient, nullptr);
                // The saved colour holds the one from before the rule. Finding green there would
                // mean it was stored after the change and the original was lost.
                EXPECT_FALSE(sameColor(character->savedBloodColor, green));
            } else {
                // Without the change the saved colour equals the current one, so savedBloodColor
                // can be read whichever country is set.
                EXPECT_TRUE(sameColor(character->savedBloodColor, character->bloodColor));
            }
        }
    }
}

TEST_F(CountryRule, ChinaKeepsTheSavedColoursAndTheDryCharacters) {
    // The two martians share a blood colour but differ in bleeding. The ordinary one turns from
    // ad28b2 to 32da1c and keeps the old value saved, while the dry hero skin stays at ad28b2.
    build("CN");
    const CharacterTheme* martian = manager().characterForType("martian");
    EXPECT_TRUE(sameColor(martian->bloodColor, hex("32da1c")));
    EXPECT_TRUE(sameColor(martian->savedBloodColor, hex("ad28b2")));
    const CharacterTheme* martianSkin = manager().characterForType("killer_martian");
    EXPECT_TRUE(sameColor(martianSkin->bloodColor, hex("ad28b2")));
    const CharacterTheme* clown = manager().characterForType("clown");
    // The clown does not bleed, so the rule leaves it alone and it keeps both its rainbow gradient
    // and its red.
    EXPECT_NE(clown->bloodGradient, nullptr);
    EXPECT_TRUE(sameColor(clown->bloodColor, hex("da1c24")));
    EXPECT_TRUE(sameColor(manager().characterForType("minimalist_white")->savedBloodColor, hex("fff000")));
    // The level themes are built after the rule and point at the recoloured characters.
    EXPECT_TRUE(sameColor(manager().themes[0]->character->bloodColor, hex("32da1c")));
    EXPECT_TRUE(sameColor(manager().themes[0]->character->savedBloodColor, hex("da1c24")));
}

}  // namespace
