// The built-in hero skins and the victim and hostage characters, in list order.
#include "core/colors/ColorManager.h"
#include "themes/manager/ThemeManager.h"

#include <vector>

using Utils::ColorManager;

namespace {

// One hero skin as plain data. Columns are matched by position, so swapping two texts or the two
// flags still compiles and only shows in the game. "Not given" is written in two ways: an empty
// text for `head`, a null pointer for the two colours. The row "killer_clown" with an empty head,
// for example, stands for "killer_clown_head.png".
struct HeroRow {
    const char* type;
    const char* body;
    const char* head;         // empty: type + "_head.png"
    const char* effectColor;  // null: white
    const char* blood;        // null: the default "da1c24"
    // Independent of `blood`: "killer_robot" does not bleed and still has a blood colour of its
    // own.
    bool bleeds;
    bool rainbow;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Skins are added in row order, so inserting a row in the middle shifts the position
// of those after it.
const std::vector<HeroRow>& heroRows() {
    static const std::vector<HeroRow> rows = {
        {"killer_normal", "tarvo_body2.png", "killer_tarvo_head2.png", "0e65b6", nullptr, true, false},
        {"killer_black_suit", "black_suit_body.png", "killer_tarvo_head_black.png", "2c2c2c", nullptr, true,
         false},
        {"killer_swimmer", "swimmer_body.png", "killer_tarvo_head_red.png", "fccaa9", nullptr, true, false},
        {"killer_tarvo", "tarvo_body.png", "", "003c44", nullptr, true, false},
        {"killer_pirate", "pirate_body.png", "", "3e3c5c", nullptr, true, false},
        {"killer_vampire", "vampire_body.png", "", "363636", nullptr, true, false},
        {"killer_samurai", "samurai_body.png", "", "724e4e", nullptr, true, false},
        {"killer_trapper", "trapper_body.png", "", "ab8c6f", nullptr, true, false},
        {"killer_prisoner", "prisoner_body.png", "killer_tarvo_head2.png", "ffffff", nullptr, true, false},
        {"killer_clown", "clown_body.png", "", "ffffff", "da1c24", false, true},
        {"killer_lumberjack", "lumberjack_body.png", "", "d32a22", nullptr, true, false},
        {"killer_mummy", "mummy_body.png", "", "f7f3e3", nullptr, true, false},
        {"killer_punk", "punk_body.png", "", "656565", nullptr, true, false},
        {"killer_armor", "armor_body.png", "", "9d9c9c", nullptr, true, false},
        {"killer_martian", "martian_body.png", "", "41b256", "ad28b2", false, false},
        {"killer_cowboy", "cowboy_body.png", "", "fcdb25", nullptr, true, false},
        {"killer_zombie", "zombie_body.png", "", "8e7b6c", nullptr, true, false},
        {"killer_roman", "roman_body.png", "", "b70b28", nullptr, true, false},
        {"killer_caveman", "caveman_body.png", "", "e28f0c", nullptr, true, false},
        {"killer_viking", "viking_body.png", "", "000000", nullptr, true, false},
        {"killer_rick", "rick_body.png", "", "e4f4f5", nullptr, true, false},
        {"killer_girl", "tarvo_body_pink.png", "killer_girl_tarvo_head.png", "e158bf", nullptr, true, false},
        {"killer_hostage", "hostage_body.png", "", "ffffff", nullptr, true, false},
        {"killer_soldier", "soldier_body.png", "", "78a562", nullptr, true, false},
        {"killer_robot", "robot_suit_body.png", "", "95a4ac", "201d1d", false, false},
        {"killer_footballer", "footballer_body.png", "killer_tarvo_head2.png", "e33b30", nullptr, true,
         false},
        {"killer_gold", "gold_suit_body.png", "killer_tarvo_head2.png", nullptr, nullptr, true, false},
        {"killer_red", "red_suit_body.png", "killer_tarvo_head2.png", nullptr, nullptr, true, false},
        {"killer_mario", "mario_body.png", "killer_chicken_head.png", nullptr, nullptr, true, false},
        {"killer_luigi", "luigi_body.png", "killer_chicken2_head.png", nullptr, nullptr, true, false},
        {"killer_nicky_larson", "nicky_larson_body.png", "", nullptr, nullptr, true, false},
        {"killer_underware", "underware_body.png", "killer_tarvo_head2.png", nullptr, nullptr, true, false},
        {"killer_hitman", "hitman_body.png", "", nullptr, nullptr, true, false},
        {"killer_pulp_fiction", "pulp_fiction_body.png", "", nullptr, nullptr, true, false},
        {"killer_brock_tamber", "brock_tamber_body.png", "", nullptr, nullptr, true, false},
        {"killer_old", "gray_suit_body.png", "killer_old_head.png", nullptr, nullptr, true, false},
        {"killer_lara_croft", "lara_croft_body.png", "killer_girl_head.png", nullptr, nullptr, true, false},
        {"killer_girl_old", "gray_girl_suit_body.png", "", nullptr, nullptr, true, false},
        {"killer_pumpkin", "blue_suit_body.png", "killer_pumpkin_head.png", nullptr, nullptr, true, false},
        {"killer_witch", "witch_body.png", "killer_witch_head.png", nullptr, nullptr, true, false},
        {"killer_skull", "skull_body.png", "", nullptr, nullptr, true, false},
        {"killer_cop", "cop_body.png", "", nullptr, nullptr, true, false},
        {"killer_black_cop", "black_cop_body.png", "", nullptr, nullptr, true, false},
        {"killer_homer", "homer_body.png", "", nullptr, nullptr, true, false},
        {"killer_silver", "silver_suit_body.png", "killer_tarvo_head2.png", nullptr, nullptr, true, false},
        {"killer_diamond", "diamond_suit_body.png", "killer_tarvo_head2.png", nullptr, nullptr, true, false},
        {"killer_poop", "black_suit_body.png", "killer_poop_head.png", nullptr, "fcc728", false, false},
        {"killer_no_face", "blue_suit_body.png", "killer_no_face_head.png", nullptr, nullptr, true, false},
        {"killer_devil", "devil_body.png", "", nullptr, "000000", false, false},
        {"killer_dollars", "green_suit_body.png", "killer_pig_head.png", nullptr, nullptr, true, false},
        {"killer_duel", "duel_t_shirt_body.png", "killer_tarvo_head2.png", nullptr, nullptr, true, false},
        {"killer_duel_2", "duel_red_t_shirt_body.png", "killer_tarvo_head2.png", nullptr, nullptr, true,
         false},
        {"killer_duel_3", "duel_pink_t_shirt_body.png", "killer_girl_head.png", nullptr, nullptr, true,
         false},
        {"killer_duel_king", "duel_king_body.png", "killer_king_head.png", nullptr, nullptr, true, false},
        {"killer_duel_king_2", "duel_king_body_2.png", "killer_old_king_head.png", nullptr, nullptr, true,
         false},
        {"killer_duel_super", "super_duelist_body.png", "killer_tarvo_head2.png", nullptr, nullptr, true,
         false},
        {"killer_duel_martian", "duel_alien_body.png", "killer_purple_martian_head.png", nullptr, "e7a030",
         false, false},
    };
    return rows;
}

// One victim or hostage character, in one of two forms. With a `base`, the pictures follow from
// that name and the three picture columns stay null; without one, all three have to be filled in.
// `base` may differ from `type`: "minimalist_white_2" takes the pictures of "minimalist_white" and
// changes only the blood colour.
struct CharacterRow {
    const char* type;
    const char* base;  // null: the three explicit pictures
    const char* body;
    const char* head;
    const char* deadHead;
    // Required in every row, unlike the hero table: it is handed on without a null test.
    const char* blood;
    const char* weapon;  // null: the default
    // As in the hero table, false switches bleeding off, while true leaves the character as it was
    // made.
    bool bleeds;
    bool rainbow;
};

// Built once, on first use, like the hero table. Order matters twice here: the first row can
// become the hostage theme, and of two rows with the same type the earlier one is found by type.
const std::vector<CharacterRow>& characterRows() {
    static const std::vector<CharacterRow> rows = {
        {"hostage", "hostage", nullptr, nullptr, nullptr, "da1c24", nullptr, true, false},
        {"gangster", nullptr, "black_suit_body.png", "gangster_head.png", "gangster_head_dead.png", "da1c24",
         "pipe.png", true, false},
        {"pumpkin", nullptr, "black_suit_body.png", "pumpkin_head.png", "pumpkin_head_dead.png", "da1c24",
         nullptr, true, false},
        {"normal", nullptr, "t_shirt_body.png", "normal_head.png", "normal_head_dead.png", "da1c24", nullptr,
         true, false},
        {"pirate", "pirate", nullptr, nullptr, nullptr, "da1c24", "sabre.png", true, false},
        {"vampire", "vampire", nullptr, nullptr, nullptr, "da1c24", "crucifix.png", true, false},
        // A second "gangster": look-ups by type find the row above, this one only by position.
        {"gangster", "gangster", nullptr, nullptr, nullptr, "da1c24", nullptr, true, false},
        {"samurai", "samurai", nullptr, nullptr, nullptr, "da1c24", nullptr, true, false},
        {"trapper", "trapper", nullptr, nullptr, nullptr, "da1c24", "hax.png", true, false},
        {"prisoner", "prisoner", nullptr, nullptr, nullptr, "da1c24", "knife.png", true, false},
        {"tarvo", "tarvo", nullptr, nullptr, nullptr, "da1c24", nullptr, true, false},
        {"happy_tree", "happy_tree", nullptr, nullptr, nullptr, "da1c24", nullptr, true, false},
        {"minimalist_white", "minimalist_white", nullptr, nullptr, nullptr, "fff000", nullptr, true, false},
        {"minimalist_black", "minimalist_black", nullptr, nullptr, nullptr, "fff000", nullptr, true, false},
        {"minimalist_white_2", "minimalist_white", nullptr, nullptr, nullptr, "da1c24", nullptr, true, false},
        {"minimalist_black_2", "minimalist_black", nullptr, nullptr, nullptr, "da1c24", nullptr, true, false},
        {"swimmer", "swimmer", nullptr, nullptr, nullptr, "da1c24", "sand_shovel.png", true, false},
        {"clown", "clown", nullptr, nullptr, nullptr, "da1c24", "balloon.png", false, true},
        {"lumberjack", "lumberjack", nullptr, nullptr, nullptr, "da1c24", "hax.png", true, false},
        {"mummy", "mummy", nullptr, nullptr, nullptr, "6c292c", "crook.png", true, false},
        {"punk", "punk", nullptr, nullptr, nullptr, "da1c24", "bat.png", true, false},
        {"armor", "armor", nullptr, nullptr, nullptr, "da1c24", "sword.png", true, false},
        {"martian", "martian", nullptr, nullptr, nullptr, "ad28b2", "lightsaber.png", true, false},
        {"cowboy", "cowboy", nullptr, nullptr, nullptr, "da1c24", "fork.png", true, false},
        {"zombie", "zombie", nullptr, nullptr, nullptr, "da1c24", "shovel.png", true, false},
        {"witch", "witch", nullptr, nullptr, nullptr, "da1c24", nullptr, true, false},
        {"caveman", "caveman", nullptr, nullptr, nullptr, "da1c24", "cavestick.png", true, false},
        {"roman", "roman", nullptr, nullptr, nullptr, "da1c24", "sword.png", true, false},
        {"viking", "viking", nullptr, nullptr, nullptr, "da1c24", "double_hax.png", true, false},
        {"rick", "rick", nullptr, nullptr, nullptr, "da1c24", "spanner.png", true, false},
    };
    return rows;
}

}  // namespace

// Turns each row into a skin and then applies only what differs from the defaults, so a null or a
// true `bleeds` leaves the value set by `addKillerThemeWithType` alone. The returned skin is used
// without a null test, so that call has to deliver one for every row.
void ThemeManager::addHeroSkins() {
    for (const HeroRow& row : heroRows()) {
        CharacterTheme* skin = addKillerThemeWithType(row.type, row.body, row.head);
        if (row.effectColor) skin->effectColor = ColorManager::colorForHex(row.effectColor);
        if (!row.bleeds) skin->bleeds = false;
        // Blood is stored as a `ColorManagerColor`, the effect colour above as the type
        // `colorForHex` returns, hence the two different conversions.
        if (row.blood) skin->bloodColor = ColorManager::colorStructForHex(row.blood);
        // Rainbow skins share the manager's one gradient instead of making their own. It has to
        // exist before this method runs, as a null pointer would be stored without notice.
        if (row.rainbow) skin->bloodGradient = rainbowGradient_.get();
        // Remembers this skin while the list is built, so renaming the type in the table without
        // changing this text would leave `footballerTheme` unset. The test reads `skin->type`
        // because comparing `row.type` with a literal would compare addresses, not letters.
        if (skin->type == "killer_footballer") footballerTheme = skin;
    }
}

// Works like `addHeroSkins`, with the blood colour passed at creation instead of being set
// afterwards.
void ThemeManager::addCharacters() {
    for (const CharacterRow& row : characterRows()) {
        // The number of arguments picks the overload, and only one branch runs, so each row adds
        // one character. "pirate" passes its type, its base and its blood colour; "pumpkin" has no
        // base and passes "black_suit_body.png" and its two heads instead.
        CharacterTheme* character =
            row.base ? addCharacterThemeWithType(row.type, row.base, row.blood)
                     : addCharacterThemeWithType(row.type, row.body, row.head, row.deadHead, row.blood);
        // Only the first character gets in, and only while nothing is set yet. That is the
        // "hostage" row, so it has to stay at the top: with another row above it, that one would
        // become the hostage theme.
        if (!hostageTheme) hostageTheme = character;
        // This is the picture the poses fall back on when they are given an empty weapon name:
        // "pirate" then holds "sabre.png". A null keeps the weapon the character was created with.
        if (row.weapon) character->weaponPicture = row.weapon;
        if (!row.bleeds) character->bleeds = false;
        // The same shared gradient as for the hero skins, with the same need for it to exist
        // beforehand; in this table only "clown" uses it.
        if (row.rainbow) character->bloodGradient = rainbowGradient_.get();
    }
}
