// Heads, weapons, stars and icons are drawn into rectangles of their own: nothing may touch the
// picture's edge (it would be cut off), and a dead head replaces its living head in place, so the
// two have one size.
#include "PictureKit.h"

namespace {

using picture_kit::px;

// The first opaque pixel on the outermost rows and columns, or success.
::testing::AssertionResult clearOfItsEdges(const eng::Image& image) {
    const auto opaque = [&](int x, int y) { return px(image, x, y)[3] > 8; };
    for (int x = 0; x < image.width; ++x)
        for (int y : {0, image.height - 1})
            if (opaque(x, y))
                return ::testing::AssertionFailure() << "opaque pixel at (" << x << ", " << y << ")";
    for (int y = 0; y < image.height; ++y)
        for (int x : {0, image.width - 1})
            if (opaque(x, y))
                return ::testing::AssertionFailure() << "opaque pixel at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

TEST(PictureEdges, HeadsWeaponsStarsAndIconsStayClearOfTheirEdges) {
    picture_kit::GameCatalogue catalogue;
    std::set<std::string> names(picture_kit::iconPictures().begin(), picture_kit::iconPictures().end());
    const CharacterTheme defaults;
    names.insert(defaults.headPicture);
    for (const auto& c : catalogue.themes().characters) {
        names.insert(c->headPicture);
        if (!c->deadHeadPicture.empty()) names.insert(c->deadHeadPicture);
        names.insert(c->weaponPicture);
    }
    for (const auto& s : catalogue.themes().swords) {
        names.insert(s->swordPicture);
        names.insert(s->shurikenPicture);
    }
    for (const char* extra : {"golden_katana.png", "golden_shuriken.png", "weapon_grenade.png",
                              "weapon_super_grenade.png", "weapon_rocket.png"})
        names.insert(extra);
    EXPECT_GE(names.size(), 73u + 27u + 20u + 24u + 16u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        eng::Image image;
        ASSERT_TRUE(picture_kit::load(name, image));
        EXPECT_TRUE(clearOfItsEdges(image));
    }
}

TEST(PictureEdges, EveryDeadHeadHasItsLivingHeadsSize) {
    picture_kit::GameCatalogue catalogue;
    int pairs = 0;
    for (const auto& c : catalogue.themes().characters) {
        if (c->deadHeadPicture.empty()) continue;
        SCOPED_TRACE(c->type);
        eng::Image living, dead;
        ASSERT_TRUE(picture_kit::load(c->headPicture, living));
        ASSERT_TRUE(picture_kit::load(c->deadHeadPicture, dead));
        EXPECT_EQ(dead.width, living.width);
        EXPECT_EQ(dead.height, living.height);
        EXPECT_NE(dead.pixels, living.pixels) << "the dead head looks alive";
        ++pairs;
    }
    EXPECT_EQ(pairs, 30);  // the 30 victims and hostages
}

}  // namespace
