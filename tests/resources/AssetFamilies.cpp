/*
 * Supplies the asset check with names that cannot be read whole from a literal, because the code
 * joins them from pieces, formats them or picks them at run time. gameFamilies() returns rows that
 * tie a place in the code, by a literal or by a function, to an expander the check calls with an
 * ExpandContext. The helpers before it build most of these expanders: they filter the catalogue's
 * groups, pick literals out of the scan, or list table files from the scanned calls. The sound
 * tables come from SoundManager itself, so they follow the code without being copied here. Helpers
 * that take settings return lambdas that capture them by value, since the rows are used after the
 * helpers have returned.
 */
#include "AssetFamilies.h"

#include "core/localization/LocalizationManager.h"
#include "core/sound/SoundManager.h"

#include <cctype>
#include <set>

namespace asset_check {

namespace {

using Names = std::vector<std::string>;

// The catalogue group's names that end so.
auto groupEnding(const char* group, std::string ending) {
    // The group is kept as a pointer, so it has to be a string literal or something else that
    // outlives the row.
    return [group, ending](const ExpandContext& context) {
        Names out;
        // The size is compared first because the sizes are unsigned: for a name shorter than the
        // ending, the subtraction would wrap round to a huge position. "gangster_head_dead.png"
        // does not end in "_head.png", so the heads and the dead heads stay apart.
        for (const std::string& name : context.group(group))
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                out.push_back(name);
        return out;
    };
}

auto groups(std::vector<const char*> names) {
    // Joins the groups in the order given and keeps repeated names. As above, the pointers must
    // outlive the row.
    return [names](const ExpandContext& context) {
        Names out;
        for (const char* name : names)
            for (const std::string& value : context.group(name)) out.push_back(value);
        return out;
    };
}

// For rows that are empty on purpose. In the fixture tests an empty row passes when its text
// starts with "none:" and fails with an ordinary text, so rows using this must say "none:" and the
// reason.
Names nothing(const ExpandContext&) {
    return {};
}

// The literals of one function of one file that start so.
auto functionLiterals(std::string file, std::string function, std::string start) {
    // The function is compared with its class name, as in
    // "ContentLockedDescriptor::setUnlockType". A literal shorter than the start is simply
    // unequal, because compare stops at the end of the text. Reading the literals also finds keys
    // that no catalogue builds, such as "unlock.scratch".
    return [file, function, start](const ExpandContext& context) {
        Names out;
        for (const source_scan::Literal& literal : context.scan.literals)
            if (literal.place.file == file && literal.place.function == function &&
                literal.value.compare(0, start.size(), start) == 0)
                out.push_back(literal.value);
        return out;
    };
}

// The literals of one file that look like keys ("main.yes": words joined by dots) and name no asset.
auto fileKeys(std::string file) {
    return [file](const ExpandContext& context) {
        Names out;
        for (const source_scan::Literal& literal : context.scan.literals) {
            // Only there because literalKind needs somewhere to put its answer. A literal that has
            // a kind is skipped, since a file name such as "coins.png" is also two words joined by
            // a dot.
            AssetKind kind;
            if (literal.place.file != file || literalKind(literal.value, kind)) continue;
            // "word" tells whether the part since the last dot has a character, "dotted" whether
            // there was a dot, and "plain" whether nothing has ruled the literal out. "main.yes"
            // ends with all three true and is kept. ".json" loses "plain" at its first character,
            // "main." ends without a word, and "main" has no dot.
            bool word = false, dotted = false, plain = !literal.value.empty();
            for (char c : literal.value) {
                if (c == '.') {
                    plain = plain && word;
                    dotted = true;
                    word = false;
                } else if (std::isalnum(static_cast<unsigned char>(c))) {
                    // The cast above is needed for bytes beyond ASCII, as isalnum is undefined for
                    // negative values.
                    word = true;
                } else {
                    // Spaces, slashes, underscores and hyphens end up here, so a key holding one
                    // of them is not found this way and needs a row that writes it out.
                    plain = false;
                }
            }
            if (plain && dotted && word) out.push_back(literal.value);
        }
        return out;
    };
}

// Every table the code looks a key up in, in the language in use and in the fallback language.
Names tableFiles(const ExpandContext& context) {
    // Many calls share a table, and the set keeps one of each. Calls that choose their table at
    // run time add nothing.
    std::set<std::string> tables;
    for (const source_scan::LocalizationCall& call : context.scan.calls)
        if (call.literalTable) tables.insert(call.table);
    Names out;
    // Two files for each table, such as "i18n/gdpr/en.json" for "gdpr" in English. They are names
    // of files, not keys inside a table.
    for (const std::string& table : tables)
        for (const std::string& language : {LocalizationManager::languageForLocale("", ""), std::string("en")})
            out.push_back(tableFile(table, language));
    return out;
}

}  // namespace

std::vector<FamilyRow> gameFamilies() {
    const AssetKind pictures = AssetKind::Pictures, sounds = AssetKind::Sounds, packs = AssetKind::Packs,
                    keys = AssetKind::Keys;
    // The fields are kind, file, literal, function, where the values come from, the keys' table,
    // and the expander. A row fills either the literal or the function. Literals stand as they do
    // in the source, before formatting: filling the number into "impact-body-%02d.%%s" gives
    // "impact-body-05.%s", and the extension goes in afterwards.
    return {
        // Character pictures made of a base name and an ending.
        {pictures, "themes/manager/ThemeManager.cpp", "_body.png", "", "the body pictures of the character catalogue",
         "", groupEnding("character body", "_body.png")},
        {pictures, "themes/manager/ThemeManager.cpp", "_head.png", "", "the head pictures of the character catalogue",
         "", groupEnding("character head", "_head.png")},
        {pictures, "themes/manager/ThemeManager.cpp", "_head_dead.png", "",
         "the dead-head pictures of the character catalogue", "",
         groupEnding("character dead head", "_head_dead.png")},

        // Sounds: the two numbered tables, and effect names formatted with the extension.
        {sounds, "core/sound/SoundManager.cpp", "impact-body-%02d.%%s", "", "the impact sound table", "",
         [](const ExpandContext&) { return SoundManager::impactSounds(); }},
        {sounds, "core/sound/SoundManager.cpp", "sound/Screams/scream-%02d.%%s", "", "the scream sound table", "",
         [](const ExpandContext&) { return SoundManager::screamSounds(); }},
        {sounds, "core/sound/SoundManager.cpp", "*.%s", "", "an effect name, formatted with the extension \"ogg\"",
         "",
         [](const ExpandContext& context) {
             // Cuts the closing "%s", two characters, and puts the extension there: "NoCoin.%s"
             // becomes "NoCoin." and then "NoCoin.ogg". It relies on the row's pattern letting
             // through only literals with that ending.
             return Names{context.literal.substr(0, context.literal.size() - 2) + "ogg"};
         }},

        // The string tables: "i18n/" + table folder + language + ".json".
        {keys, "core/localization/LocalizationManager.cpp", ".json", "",
         "the table files of every table the code looks keys up in, in the language in use and in English", "",
         tableFiles},

        // Level packs: "Levels/" + pack name + ".json".
        {packs, "model/levels/LevelPackReader.cpp", ".json", "", "the packs of the pages of both worlds", "",
         groups({"world pack"})},
        {packs, "model/seasons/SeasonDescriptor.cpp", "season", "",
         "none: no screen opens a season, so no season pack is ever read", "", nothing},
        {packs, "model/seasons/MissionDescriptor.cpp", "mission", "",
         "none: nothing starts a mission, so no mission file is ever read", "", nothing},

        // Localisation calls whose key is chosen at run time.
        {keys, "themes/manager/ThemeManager.cpp", "", "ThemeManager::nameSwitch",
         "the display names of the level theme catalogue", "", groups({"theme name"})},
        {keys, "model/world/WorldManagerCatalogue.cpp", "", "WorldManager::nameSwitch",
         "the character and sword labels of the world manager's catalogues", "",
         groups({"character label", "sword label"})},
        {keys, "model/shop/BundleManager.cpp", "", "BundleManager::bundleNameForKey",
         "\"shop.bundle.\" and the key of each built-in bundle", "", groups({"bundle name"})},
        {keys, "model/locks/ContentLockedDescriptor.cpp", "", "ContentLockedDescriptor::setUnlockType",
         "the hint key each lock type picks, literals of the same function", "",
         functionLiterals("model/locks/ContentLockedDescriptor.cpp", "ContentLockedDescriptor::setUnlockType",
                          "unlock.")},
        {keys, "ui/consent/GDPRManagerPopupPageLayout.cpp", "", "text",
         "the keys the consent pages pass to it: the dotted literals of the same file", "gdpr",
         fileKeys("ui/consent/GDPRManagerPopupPageLayout.cpp")},
        {keys, "app/result/SuccessAlertView.cpp", "", "SuccessAlertView::setStars",
         "\"complete.\" and the star count of a result: -1 (no star row) to 3", "",
         [](const ExpandContext&) {
             // Written out by hand, since fileKeys would reject the hyphen in "complete.-1". A
             // further star count must be added here: the call would still be found, so the row
             // would not be reported as out of date.
             return Names{"complete.-1", "complete.0", "complete.1", "complete.2", "complete.3"};
         }},
        {keys, "app/tutorial/TutorialView.cpp", "", "TutorialView::setType",
         "the text keys of the tutorial types' table: the dotted literals of the same file", "",
         fileKeys("app/tutorial/TutorialView.cpp")},
        {keys, "core/localization/LocalizationManager.cpp", "", "LocalizationManager::getLocalizedStringUpperCase",
         "none: it passes its own caller's key on, and the scan checks that caller", "", nothing},
    };
}

}  // namespace asset_check
