// The sizes the drawing Parts fix: weapons in the 1 : 3 box of weaponSize, square stars,
// backgrounds that cover tall screens, the splash at 512 wide, projectile pairs of one size.
#include "PictureKit.h"

namespace {

// The switch in the first test has no default, so a new rule needs its own case there; without one
// its pictures would be loaded but not measured.
enum class Rule { OneByThree, Square, Background, Splash };

// The name is resolved by picture_kit::load through the game's search paths; it is not a path on
// disk.
struct Case {
    const char* name;
    Rule rule;
};

// The list is kept by hand: a new weapon, star or background is measured only once it has a row
// here.
const Case kCases[] = {
    {"katana.png", Rule::OneByThree},
    {"golden_katana.png", Rule::OneByThree},
    {"dragon.png", Rule::OneByThree},
    {"dark.png", Rule::OneByThree},
    {"ice.png", Rule::OneByThree},
    {"blue.png", Rule::OneByThree},
    {"purple.png", Rule::OneByThree},
    {"sparkly.png", Rule::OneByThree},
    {"sting.png", Rule::OneByThree},
    {"trident.png", Rule::OneByThree},
    {"rainbow.png", Rule::OneByThree},
    {"blood.png", Rule::OneByThree},
    {"balloon.png", Rule::OneByThree},
    {"bat.png", Rule::OneByThree},
    {"cavestick.png", Rule::OneByThree},
    {"crook.png", Rule::OneByThree},
    {"crucifix.png", Rule::OneByThree},
    {"double_hax.png", Rule::OneByThree},
    {"fork.png", Rule::OneByThree},
    {"hax.png", Rule::OneByThree},
    {"knife.png", Rule::OneByThree},
    {"lightsaber.png", Rule::OneByThree},
    {"pipe.png", Rule::OneByThree},
    {"sabre.png", Rule::OneByThree},
    {"sand_shovel.png", Rule::OneByThree},
    {"shovel.png", Rule::OneByThree},
    {"spanner.png", Rule::OneByThree},
    {"sword.png", Rule::OneByThree},
    {"shuriken.png", Rule::Square},
    {"golden_shuriken.png", Rule::Square},
    {"dragon_shuriken.png", Rule::Square},
    {"dark_shuriken.png", Rule::Square},
    {"ice_shuriken.png", Rule::Square},
    {"blue_shuriken.png", Rule::Square},
    {"purple_shuriken.png", Rule::Square},
    {"sparkly_shuriken.png", Rule::Square},
    {"sting_shuriken.png", Rule::Square},
    {"trident_shuriken.png", Rule::Square},
    {"rainbow_shuriken.png", Rule::Square},
    {"blood_shuriken.png", Rule::Square},
    {"background_castle.png", Rule::Background},
    {"background_circus.png", Rule::Background},
    {"background_city.png", Rule::Background},
    {"background_city_night.png", Rule::Background},
    {"background_egypt.png", Rule::Background},
    {"background_forest.png", Rule::Background},
    {"background_graveyard.png", Rule::Background},
    {"background_japan_8.png", Rule::Background},
    {"background_japan_9.png", Rule::Background},
    {"background_laboratory.png", Rule::Background},
    {"background_mars.png", Rule::Background},
    {"background_pirate.png", Rule::Background},
    {"background_prehistory.png", Rule::Background},
    {"background_prison.png", Rule::Background},
    {"background_rome.png", Rule::Background},
    {"background_sea.png", Rule::Background},
    {"background_snow_forest.png", Rule::Background},
    {"background_vampire.png", Rule::Background},
    {"background_viking.png", Rule::Background},
    {"background_western.png", Rule::Background},
    {"splash.png", Rule::Splash},
};

TEST(PictureProportions, FollowTheRulesOfTheirDrawingParts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        eng::Image image;
        // A picture that cannot be loaded ends the whole test, leaving the rows after it
        // unmeasured. A wrong size only records a failure, so one run can report several.
        ASSERT_TRUE(picture_kit::load(c.name, image));
        switch (c.rule) {
            case Rule::OneByThree:
                // The cast avoids integer division, which would turn 599 / 200 into 2. The
                // tolerance leaves room for rounded sizes: at 100 wide, heights of 295 and 305
                // both pass, while 310 fails.
                EXPECT_NEAR(static_cast<double>(image.height) / image.width, 3.0, 0.06);
                break;
            case Rule::Square:
                // Stars get no tolerance; a single pixel of difference fails.
                EXPECT_EQ(image.width, image.height);
                break;
            case Rule::Background:
                // Both sides are fixed, so the right shape at another resolution, such as 540 by
                // 1170, fails too.
                EXPECT_EQ(image.width, 1080);
                EXPECT_EQ(image.height, 2340);
                break;
            case Rule::Splash:
                // Only the width is fixed; the splash may have any height.
                EXPECT_EQ(image.width, 512);
                break;
        }
    }
}

TEST(PictureProportions, EachProjectileAndItsStrokeHaveOneSize) {
    // Each base gives two names: "Misc/bullet" stands for Misc/bullet.png and
    // Misc/bullet_stroke.png.
    for (const char* base : {"Misc/bullet", "Misc/shuriken", "Misc/grenade"}) {
        SCOPED_TRACE(base);
        eng::Image main, stroke;
        ASSERT_TRUE(picture_kit::load(std::string(base) + ".png", main));
        ASSERT_TRUE(picture_kit::load(std::string(base) + "_stroke.png", stroke));
        EXPECT_EQ(main.width, stroke.width);
        EXPECT_EQ(main.height, stroke.height);
        // The stroke is the main shape one step wider: it covers every pixel the main one shows.
        long uncovered = 0;
        // Starting at 3 and stepping by 4 visits the alpha byte of each RGBA pixel. One index
        // serves both pictures, which matches pixel to pixel because the pair shares one size. A
        // main alpha of 200 over a stroke alpha of 249 counts as uncovered; a main alpha of 128 or
        // less is a faint edge and is passed over.
        for (size_t i = 3; i < main.pixels.size(); i += 4)
            if (main.pixels[i] > 128 && stroke.pixels[i] < 250) ++uncovered;
        // A single uncovered pixel fails the pair, so a stroke shifted against its main shape is
        // caught as soon as one solid pixel sticks out.
        EXPECT_EQ(uncovered, 0);
    }
}

}  // namespace
