/*
 * Builds a ThemeManager through the shared Catalogue fixture and compares its sword and character
 * lists with tables written out by hand. The checks work by list position as much as by name,
 * because positions are part of what is pinned: 57 hero skins first, then the other characters,
 * and swords in an order that differs from their index. Colours are compared through sameColor and
 * hex, and gradients by asking for the colour at a given step. Inserting, removing or moving an
 * entry in a list therefore means updating the counts and positions here too.
 */
#include "CatalogueTestSupport.h"

#include <set>
#include <vector>

namespace {

using catalogue_test::Catalogue;
using catalogue_test::hex;
using catalogue_test::sameColor;

// Serves both as the number of hero skins and as the position of the first character after them,
// since the skins fill positions 0 to 56. The hostage at position 57 is found through it.
constexpr size_t kHeroSkins = 57;

// The default pointers are compared by address with list entries, so each must point at the
// catalogue's own object and not at an equal copy. The sizes are asserted first because the later
// lines index into characters, and a shorter list would be read out of range.
TEST_F(Catalogue, StartsWithTheDefaultHeroSwordAndHostage) {
    ASSERT_EQ(manager().swords.size(), 11u);
    ASSERT_EQ(manager().characters.size(), 87u);
    ASSERT_EQ(manager().themes.size(), 21u);

    // ASSERT stops the test on null here, since the next line dereferences the pointer; an EXPECT
    // would carry on into a crash.
    ASSERT_NE(manager().killerTheme, nullptr);
    EXPECT_EQ(manager().killerTheme->type, "killer_normal");
    EXPECT_EQ(manager().killerTheme, manager().characters[0].get());
    ASSERT_NE(manager().swordTheme, nullptr);
    EXPECT_EQ(manager().swordTheme->index, 0);
    EXPECT_EQ(manager().swordTheme->effectName, "normal");
    ASSERT_NE(manager().hostageTheme, nullptr);
    EXPECT_EQ(manager().hostageTheme->type, "hostage");
    EXPECT_EQ(manager().hostageTheme, manager().characters[kHeroSkins].get());
    ASSERT_NE(manager().footballerTheme, nullptr);
    EXPECT_EQ(manager().footballerTheme->type, "killer_footballer");
    EXPECT_EQ(manager().footballerTheme, manager().characters[25].get());

    // The editor objects do not come with the catalogue. They stay null until createEditorTheme is
    // called.
    EXPECT_EQ(manager().editorTheme, nullptr);
    EXPECT_EQ(manager().editorKillerTheme, nullptr);
    EXPECT_EQ(manager().editorHostageTheme, nullptr);
}

TEST_F(Catalogue, SharedColoursAndGradients) {
    EXPECT_TRUE(sameColor(manager().yellowColor, hex("ffc000")));
    EXPECT_TRUE(sameColor(manager().greenColor, hex("93bf36")));
    // Red and blue each exist as two members, and both are held to the same hex value. A change to
    // one without the other fails here.
    EXPECT_TRUE(sameColor(manager().redColorStruct, hex("f2232c")));
    EXPECT_TRUE(sameColor(manager().redColor, hex("f2232c")));
    EXPECT_TRUE(sameColor(manager().blueColorStruct, hex("2a4ac5")));
    EXPECT_TRUE(sameColor(manager().blueColor, hex("2a4ac5")));

    // The steps field is the number of steps from the first colour to the last, both included, so
    // the last colour sits at steps - 1. For the 50 step ramps that is step 49, and for the gold
    // one step 29.
    struct Ramp {
        const Utils::GradientManager* gradient;
        const char* from;
        const char* to;
        int steps;
    };
    for (const Ramp& ramp : {Ramp{manager().powerGradient.get(), "fed73a", "ff0000", 50},
                             Ramp{manager().orangeGradient.get(), "ff6c00", "ff0000", 50},
                             Ramp{manager().blueGradient.get(), "3cb8e1", "2a4ac5", 50},
                             Ramp{manager().goldGradient.get(), "d89407", "ffc000", 30}}) {
        SCOPED_TRACE(ramp.from);
        ASSERT_NE(ramp.gradient, nullptr);
        // These ramps blend between two colours, unlike gradients that hold an explicit list of
        // colours in their colors member.
        EXPECT_FALSE(ramp.gradient->usesColorList);
        EXPECT_TRUE(sameColor(ramp.gradient->colorStructForStep(0), hex(ramp.from)));
        EXPECT_TRUE(sameColor(ramp.gradient->colorStructForStep(ramp.steps - 1), hex(ramp.to)));
    }
}

TEST_F(Catalogue, SwordsInListOrder) {
    struct Row {
        // The index is not the position in the list. Blue fire has index 2 but stands fifth, and
        // purple fire has index 9 but stands sixth, so code holding an index must not use it to
        // subscript swords.
        int32_t index;
        const char* effect;
        const char* sword;
        const char* shuriken;
        // Together with linear this gives three cases: 0 and false means no gradient at all, 0 and
        // true a two-colour blend, and a count above 0 a gradient made from that many listed
        // colours.
        size_t listColours;  // 0: no list gradient
        bool linear;
    };
    const std::vector<Row> rows = {
        {0, "normal", "katana.png", "shuriken.png", 0, false},
        {1, "fire", "dragon.png", "dragon_shuriken.png", 0, true},
        {3, "dark", "dark.png", "dark_shuriken.png", 0, true},
        {6, "ice", "ice.png", "ice_shuriken.png", 0, true},
        {2, "blue fire", "blue.png", "blue_shuriken.png", 0, true},
        {9, "purple fire", "purple.png", "purple_shuriken.png", 0, true},
        {4, "sparks", "sparkly.png", "sparkly_shuriken.png", 0, false},
        {7, "poison", "sting.png", "sting_shuriken.png", 3, false},
        {8, "water", "trident.png", "trident_shuriken.png", 4, false},
        {5, "rainbow sparks", "rainbow.png", "rainbow_shuriken.png", 5, false},
        {10, "blood", "blood.png", "blood_shuriken.png", 0, false},
    };
    // Asserted before the loop because the loop subscripts swords with row positions. It also
    // makes a sword added without a row here fail the test.
    ASSERT_EQ(manager().swords.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const SwordTheme& sword = *manager().swords[i];
        SCOPED_TRACE(rows[i].effect);
        EXPECT_EQ(sword.index, rows[i].index);
        EXPECT_EQ(sword.effectName, rows[i].effect);
        EXPECT_EQ(sword.swordPicture, rows[i].sword);
        EXPECT_EQ(sword.shurikenPicture, rows[i].shuriken);
        const bool hasGradient = rows[i].linear || rows[i].listColours > 0;
        // Compares whether a gradient exists with whether the row wants one, so both a missing and
        // a surplus gradient fail. It has to be an ASSERT because the lines after the continue
        // dereference the gradient.
        ASSERT_EQ(sword.gradient != nullptr, hasGradient);
        if (!hasGradient) continue;
        EXPECT_EQ(sword.gradient->usesColorList, !rows[i].linear);
        if (rows[i].linear) {
            // A stepCount of 29 goes with an end colour at step 29, as the fire sword shows in the
            // next test, so the steps run from 0 to 29.
            EXPECT_EQ(sword.gradient->stepCount, 29);
        } else {
            EXPECT_EQ(sword.gradient->colors.size(), rows[i].listColours);
        }
    }
}

TEST_F(Catalogue, SwordEffectColours) {
    // Subscripts in this test are list positions, so swords[3] is ice although its index is 6.
    const SwordTheme& normal = *manager().swords[0];
    // The plain sword leaves both fire colours at the default value of the struct, while its slash
    // colour is set to opaque white.
    EXPECT_TRUE(sameColor(normal.firstFireColor, Utils::ColorManagerColor{}));
    EXPECT_TRUE(sameColor(normal.secondFireColor, Utils::ColorManagerColor{}));
    EXPECT_EQ(normal.slashColor, eng::Color4F(1.0f, 1.0f, 1.0f, 1.0f));

    const SwordTheme& fire = *manager().swords[1];
    EXPECT_TRUE(sameColor(fire.firstFireColor, hex("484848")));
    EXPECT_TRUE(sameColor(fire.gradient->colorStructForStep(0), hex("ff4014")));
    EXPECT_TRUE(sameColor(fire.gradient->colorStructForStep(29), hex("ffc000")));

    const SwordTheme& ice = *manager().swords[3];
    EXPECT_TRUE(sameColor(ice.firstFireColor, hex("e2fbff")));
    EXPECT_TRUE(sameColor(ice.secondFireColor, hex("e2fbff")));

    const SwordTheme& water = *manager().swords[8];
    EXPECT_TRUE(sameColor(water.gradient->colorStructForStep(0), hex("1698eb")));
    // Water has four listed colours, numbered 0 to 3, so step 3 is the last one.
    EXPECT_TRUE(sameColor(water.gradient->colorStructForStep(3), hex("9acdee")));

    const SwordTheme& blood = *manager().swords[10];
    EXPECT_TRUE(sameColor(blood.slashColor, hex("da1c24")));
}

TEST_F(Catalogue, HeroSkinsComeFirstThenTheCharacters) {
    for (size_t i = 0; i < manager().characters.size(); ++i) {
        const CharacterTheme& character = *manager().characters[i];
        SCOPED_TRACE(character.type);
        // The killer flag must change exactly once along the list, at position 57. A skin appended
        // after the ordinary characters would break this even if its own fields were right.
        EXPECT_EQ(character.killer, i < kHeroSkins);
        if (i < kHeroSkins) {
            // Calling rfind with start position 0 can only match at the very beginning, so this is
            // a prefix test: a type with "killer_" further in gives npos and fails.
            EXPECT_EQ(character.type.rfind("killer_", 0), 0u);
            // Hero skins carry no dead head picture, whereas every later character must have one.
            EXPECT_EQ(character.deadHeadPicture, "");
        } else {
            EXPECT_FALSE(character.deadHeadPicture.empty());
        }
    }
    EXPECT_EQ(manager().characters[kHeroSkins - 1]->type, "killer_duel_martian");
    EXPECT_EQ(manager().characters.back()->type, "rick");
}

// Picture names cannot be derived from the type in general. The type killer_normal wears
// tarvo_body2.png, and killer_duel_martian takes the head of killer_purple_martian, which is why
// body and head are listed for each row.
TEST_F(Catalogue, HeroSkinPictures) {
    struct Row {
        const char* type;
        const char* body;
        const char* head;
    };
    for (const Row& row :
         {Row{"killer_normal", "tarvo_body2.png", "killer_tarvo_head2.png"},
          Row{"killer_tarvo", "tarvo_body.png", "killer_tarvo_head.png"},
          Row{"killer_girl_old", "gray_girl_suit_body.png", "killer_girl_old_head.png"},
          Row{"killer_poop", "black_suit_body.png", "killer_poop_head.png"},
          Row{"killer_duel_martian", "duel_alien_body.png", "killer_purple_martian_head.png"}}) {
        SCOPED_TRACE(row.type);
        const CharacterTheme* skin = manager().characterForType(row.type);
        // Needed because characterForType answers the first character, not null, for a type it
        // does not find. Without this line a misspelt type would show up only as puzzling picture
        // mismatches.
        EXPECT_EQ(skin->type, row.type);
        EXPECT_EQ(skin->bodyPicture, row.body);
        EXPECT_EQ(skin->headPicture, row.head);
        EXPECT_EQ(skin->weaponPicture, "katana.png");
    }
}

TEST_F(Catalogue, HeroSkinEffectColours) {
    EXPECT_TRUE(sameColor(manager().characters[0]->effectColor, hex("0e65b6")));
    EXPECT_TRUE(sameColor(manager().characters[19]->effectColor, hex("000000")));  // killer_viking
    EXPECT_TRUE(sameColor(manager().characters[25]->effectColor, hex("e33b30")));  // killer_footballer
    // Position 25, the footballer, is the last skin with an effect colour of its own checked here.
    // Positions 26 to 56 must all be exactly opaque white, so a new skin in that range with
    // another colour fails.
    for (size_t i = 26; i < kHeroSkins; ++i) {
        SCOPED_TRACE(manager().characters[i]->type);
        EXPECT_EQ(manager().characters[i]->effectColor, eng::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

TEST_F(Catalogue, CharacterPicturesAndWeapons) {
    struct Row {
        // Rows are addressed by position because types are not unique: "gangster" stands at both
        // 58 and 63, with different bodies and weapons, and a lookup by type reaches only the
        // first.
        size_t position;
        const char* type;
        const char* body;
        const char* head;
        const char* deadHead;
        const char* weapon;
        const char* blood;
    };
    const std::vector<Row> rows = {
        {57, "hostage", "hostage_body.png", "hostage_head.png", "hostage_head_dead.png", "katana.png",
         "da1c24"},
        {58, "gangster", "black_suit_body.png", "gangster_head.png", "gangster_head_dead.png", "pipe.png",
         "da1c24"},
        {60, "normal", "t_shirt_body.png", "normal_head.png", "normal_head_dead.png", "katana.png", "da1c24"},
        {63, "gangster", "gangster_body.png", "gangster_head.png", "gangster_head_dead.png", "katana.png",
         "da1c24"},
        {70, "minimalist_black", "minimalist_black_body.png", "minimalist_black_head.png",
         "minimalist_black_head_dead.png", "katana.png", "fff000"},
        {71, "minimalist_white_2", "minimalist_white_body.png", "minimalist_white_head.png",
         "minimalist_white_head_dead.png", "katana.png", "da1c24"},
        {76, "mummy", "mummy_body.png", "mummy_head.png", "mummy_head_dead.png", "crook.png", "6c292c"},
        {86, "rick", "rick_body.png", "rick_head.png", "rick_head_dead.png", "spanner.png", "da1c24"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // The subscript is not range checked. It relies on the catalogue holding at least 87
        // characters, as the first test asserts.
        const CharacterTheme& character = *manager().characters[row.position];
        EXPECT_EQ(character.type, row.type);
        EXPECT_EQ(character.bodyPicture, row.body);
        EXPECT_EQ(character.headPicture, row.head);
        EXPECT_EQ(character.deadHeadPicture, row.deadHead);
        EXPECT_EQ(character.weaponPicture, row.weapon);
        EXPECT_TRUE(sameColor(character.bloodColor, hex(row.blood)));
    }
}

// The hero skin and the ordinary clown must refer to one gradient object, so a change to its
// colours shows on both. Five listed colours put the last one at step 4.
TEST_F(Catalogue, ClownsShareTheRainbowBloodGradient) {
    const CharacterTheme* skin = manager().characterForType("killer_clown");
    const CharacterTheme* clown = manager().characterForType("clown");
    ASSERT_NE(skin->bloodGradient, nullptr);
    EXPECT_EQ(skin->bloodGradient, clown->bloodGradient);
    EXPECT_TRUE(skin->bloodGradient->usesColorList);
    ASSERT_EQ(skin->bloodGradient->colors.size(), 5u);
    EXPECT_TRUE(sameColor(skin->bloodGradient->colorStructForStep(0), hex("fd08ff")));
    EXPECT_TRUE(sameColor(skin->bloodGradient->colorStructForStep(4), hex("08bcff")));
    EXPECT_EQ(clown->weaponPicture, "balloon.png");

    // Skips the two clowns by address and requires every other character to have no gradient, so
    // code drawing blood has to cope with null in the usual case.
    for (const auto& character : manager().characters) {
        if (character.get() == skin || character.get() == clown) continue;
        EXPECT_EQ(character->bloodGradient, nullptr) << character->type;
    }
}

TEST_F(Catalogue, OnlyTheListedCharactersDoNotBleed) {
    // Matching is on the whole type, so killer_martian is dry while the plain martian still
    // bleeds. The loop below checks both directions: a listed type that bleeds fails, and so does
    // an unlisted one that does not.
    const std::set<std::string> dry = {"killer_clown", "killer_martian",      "killer_robot", "killer_poop",
                                       "killer_devil", "killer_duel_martian", "clown"};
    for (const auto& character : manager().characters) {
        EXPECT_EQ(character->bleeds, dry.count(character->type) == 0) << character->type;
    }
    // Being dry does not clear the blood colour: these three keep one although they never bleed.
    // The last line is the contrast, a skin that does bleed.
    EXPECT_TRUE(sameColor(manager().characterForType("killer_martian")->bloodColor, hex("ad28b2")));
    EXPECT_TRUE(sameColor(manager().characterForType("killer_robot")->bloodColor, hex("201d1d")));
    EXPECT_TRUE(sameColor(manager().characterForType("killer_devil")->bloodColor, hex("000000")));
    EXPECT_TRUE(sameColor(manager().characterForType("killer_normal")->bloodColor, hex("da1c24")));
}

}  // namespace
