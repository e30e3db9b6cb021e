// The built-in swords, in list order.
#include "core/colors/ColorManager.h"
#include "themes/manager/ThemeManager.h"

#include <vector>

using Utils::ColorManager;

namespace {

// Chooses how `gradientOf` reads the colour list: not at all, as a start and an end, or as a
// sequence of any length.
enum class Gradient { None, Linear, List };

// One sword of the catalogue. A null text means that `addSwords` leaves the matching SwordTheme
// field as its constructor set it.
struct SwordRow {
    // The sword's identity, not its place in the list: "ice" has index 6 but stands at position 3,
    // counting from 0.
    int32_t index;
    const char* effectName;
    const char* swordPicture;     // null: the default
    const char* shurikenPicture;  // null: the default
    Gradient gradientKind;
    // A Linear row needs at least two entries, because the first two are read without a size check
    // and further ones are ignored.
    std::vector<const char*> gradientColors;
    const char* fireColor;   // both fire colours; null: zero
    const char* slashColor;  // null: white
};

// Built once, on the first call. The constructor looks for index 0 as the starting sword, so that
// row must stay, though it may move.
const std::vector<SwordRow>& swordRows() {
    static const std::vector<SwordRow> rows = {
        {0, "normal", nullptr, nullptr, Gradient::None, {}, nullptr, nullptr},
        {1,
         "fire",
         "dragon.png",
         "dragon_shuriken.png",
         Gradient::Linear,
         {"ff4014", "ffc000"},
         "484848",
         nullptr},
        {3,
         "dark",
         "dark.png",
         "dark_shuriken.png",
         Gradient::Linear,
         {"2f2f2f", "606060"},
         "484848",
         nullptr},
        {6, "ice", "ice.png", "ice_shuriken.png", Gradient::Linear, {"37d1df", "bcf0fa"}, "e2fbff", nullptr},
        {2,
         "blue fire",
         "blue.png",
         "blue_shuriken.png",
         Gradient::Linear,
         {"1d5dd2", "1dcaef"},
         "484848",
         nullptr},
        {9,
         "purple fire",
         "purple.png",
         "purple_shuriken.png",
         Gradient::Linear,
         {"5704bd", "a648fd"},
         "484848",
         nullptr},
        {4, "sparks", "sparkly.png", "sparkly_shuriken.png", Gradient::None, {}, nullptr, nullptr},
        {7,
         "poison",
         "sting.png",
         "sting_shuriken.png",
         Gradient::List,
         {"49aa35", "468639", "224c1a"},
         nullptr,
         nullptr},
        {8,
         "water",
         "trident.png",
         "trident_shuriken.png",
         Gradient::List,
         {"1698eb", "48a9e7", "71bbe9", "9acdee"},
         nullptr,
         nullptr},
        {5,
         "rainbow sparks",
         "rainbow.png",
         "rainbow_shuriken.png",
         Gradient::List,
         {"fd08ff", "f11b1b", "ffc700", "aeff0f", "08bcff"},
         nullptr,
         nullptr},
        {10, "blood", "blood.png", "blood_shuriken.png", Gradient::None, {}, nullptr, "da1c24"},
    };
    return rows;
}

// Returns null for a row without a gradient, such as "normal" or "blood", so readers of the
// sword's gradient have to expect null.
std::unique_ptr<Utils::GradientManager> gradientOf(const SwordRow& row) {
    if (row.gradientKind == Gradient::None) return nullptr;
    auto gradient = std::make_unique<Utils::GradientManager>();
    if (row.gradientKind == Gradient::Linear) {
        gradient->initWithStartColorStruct(ColorManager::colorStructForHex(row.gradientColors[0]),
                                           ColorManager::colorStructForHex(row.gradientColors[1]), 30);
    } else {
        std::vector<Utils::ColorManagerColor> colors;
        for (const char* text : row.gradientColors) colors.push_back(ColorManager::colorStructForHex(text));
        // The whole list is passed with its length: "water" gives 4 colours, "rainbow sparks" 5.
        // The latter are the same five as in the manager's `rainbowGradient_` and are written out
        // separately there.
        gradient->initWithColorStructs(colors.data(), static_cast<int>(colors.size()));
    }
    return gradient;
}

}  // namespace

// Runs first in the manager's constructor, which then picks the current sword from the result.
void ThemeManager::addSwords() {
    for (const SwordRow& row : swordRows()) {
        auto sword = std::make_unique<SwordTheme>();
        sword->index = row.index;
        sword->effectName = row.effectName;
        // The null checks keep a missing picture from replacing the default, and below they keep a
        // null text from reaching the hex conversion.
        if (row.swordPicture) sword->swordPicture = row.swordPicture;
        if (row.shurikenPicture) sword->shurikenPicture = row.shurikenPicture;
        sword->gradient = gradientOf(row);
        // One text feeds both fire colours, so a row cannot give them different values.
        if (row.fireColor) {
            sword->firstFireColor = ColorManager::colorStructForHex(row.fireColor);
            sword->secondFireColor = ColorManager::colorStructForHex(row.fireColor);
        }
        // Uses `colorForHex`, unlike the fire colours, which are stored in struct form.
        if (row.slashColor) sword->slashColor = ColorManager::colorForHex(row.slashColor);
        swords.push_back(std::move(sword));
    }
}
