// The home tiles, the mode cards and the new-mode popup write a white title (with a thin shadow)
// near the top of their picture; the picture itself must carry that title at every size, since
// the tiles crop it differently from screen to screen.
#include "PictureKit.h"

#include <algorithm>
#include <cmath>

namespace {

using picture_kit::px;

double channel(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const uint8_t* p) {
    return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}

// White against the median of the pixels in the rows [top, bottom) and the middle columns, as
// the layout check measures a label against what lies under it.
double whiteContrast(const eng::Image& image, double top, double bottom) {
    std::vector<double> under;
    for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); ++y)
        for (int x = image.width * 3 / 10; x < image.width * 7 / 10; ++x) under.push_back(luminance(px(image, x, y)));
    std::nth_element(under.begin(), under.begin() + under.size() / 2, under.end());
    return 1.05 / (under[under.size() / 2] + 0.05);
}

struct TitledPicture {
    const char* name;
    // Where the title can stand, as shares of the picture's height from its top: a home tile
    // writes it just under the top edge, the mode browser and the mode cards crop the picture's
    // top by up to an eighth, and the new-mode popup writes it just inside its window.
    double top, bottom;
};

TEST(TitleBands, CarryAWhiteTitleAtThreeToOne) {
    const TitledPicture pictures[] = {
        {"Modes/classic_mode_main.png", 0.03, 0.30},  {"Modes/shuriken_mode_main.png", 0.03, 0.30},
        {"Modes/grenade_mode_main.png", 0.03, 0.30},  {"Modes/hostage_mode_main.png", 0.03, 0.30},
        {"Modes/backfire_mode_main.png", 0.03, 0.30}, {"Shop/shop_mode.png", 0.03, 0.30},
        {"Modes/shuriken_mode.png", 0.02, 0.18},      {"Modes/games_mode.png", 0.02, 0.18},
    };
    for (const TitledPicture& p : pictures) {
        SCOPED_TRACE(p.name);
        eng::Image image;
        ASSERT_TRUE(picture_kit::load(p.name, image));
        EXPECT_GE(whiteContrast(image, p.top, p.bottom), 3.0);
    }
}

}  // namespace
