// The body templates against the regions the game cuts them by: CharacterTheme::updateSizes at
// the recipes' reference height. Each part must fill its own box and leave every margin clear, or a
// cut part shows a piece of its neighbour (or of nothing).
#include "PictureKit.h"

#include "recipes/characters/FigureScale.h"

#include <cmath>
#include <sstream>

namespace {

using picture_kit::px;

struct Box {
    const char* part;
    double x, y, w, h;
};

// The part boxes of the template in picture pixels: each region's origin plus its margin, the
// part's size; the template is drawn at `scale` pixels per template unit.
std::vector<Box> partBoxes(const CharacterTheme& t, double scale) {
    const auto box = [&](const char* part, const eng::Vec2& origin, float margin, const eng::Size& size) {
        return Box{part, (origin.x + margin) * scale, (origin.y + margin) * scale, size.width * scale,
                   size.height * scale};
    };
    return {
        box("body", t.bodyOrigin, t.bodyMargin, t.bodySize),
        box("front arm", t.frontArmOrigin, t.armMargin, t.armSize),
        box("front forearm", t.frontForeArmOrigin, t.foreArmMargin, t.foreArmSize),
        box("back arm", t.backArmOrigin, t.armMargin, t.armSize),
        box("back forearm", t.backForeArmOrigin, t.foreArmMargin, t.foreArmSize),
        box("front leg", t.frontLegOrigin, t.legMargin, t.legSize),
        box("front lower leg", t.frontBottomLegOrigin, t.bottomLegMargin, t.bottomLegSize),
        box("back leg", t.backLegOrigin, t.legMargin, t.legSize),
        box("back lower leg", t.backBottomLegOrigin, t.bottomLegMargin, t.bottomLegSize),
    };
}

// Everything wrong with a template picture, one line per fault; empty when it fits the layout.
std::vector<std::string> templateFaults(const eng::Image& image) {
    CharacterTheme theme;
    theme.updateSizes(pictures::kFigureHeight);
    const float atlas =
        2.0f * theme.armSize.width + theme.bodySize.width + 4.0f * theme.armMargin + 2.0f * theme.bodyMargin;
    std::vector<std::string> faults;
    if (image.width != static_cast<int>(atlas))
        faults.push_back("width " + std::to_string(image.width) + ", the atlas width truncated is " +
                         std::to_string(static_cast<int>(atlas)));
    const double scale = image.width / static_cast<double>(atlas);
    const std::vector<Box> boxes = partBoxes(theme, scale);
    for (const Box& b : boxes) {
        long opaque = 0, total = 0;
        for (int y = static_cast<int>(std::ceil(b.y)); y < static_cast<int>(b.y + b.h); ++y)
            for (int x = static_cast<int>(std::ceil(b.x)); x < static_cast<int>(b.x + b.w); ++x) {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                ++total;
                if (px(image, x, y)[3] >= 128) ++opaque;
            }
        if (total == 0 || opaque < 0.3 * total) {
            std::ostringstream line;
            line << b.part << ": " << opaque << " of " << total << " pixels opaque, less than 30 %";
            faults.push_back(line.str());
        }
    }
    long stray = 0;
    std::string first;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (px(image, x, y)[3] <= 8) continue;
            bool inside = false;
            for (const Box& b : boxes)
                inside =
                    inside || (x + 1 > b.x - 2 && x < b.x + b.w + 2 && y + 1 > b.y - 2 && y < b.y + b.h + 2);
            if (!inside && stray++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    if (stray) faults.push_back(std::to_string(stray) + " pixels in the margins, the first at " + first);
    return faults;
}

TEST(BodyTemplates, EveryTemplateFitsTheRegionsTheGameCutsItBy) {
    picture_kit::GameCatalogue catalogue;
    const std::set<std::string> names = catalogue.bodyPictures();
    EXPECT_EQ(names.size(), 61u);  // 60 bodies and the default template
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        eng::Image image;
        ASSERT_TRUE(picture_kit::load(name, image));
        const std::vector<std::string> faults = templateFaults(image);
        std::string all;
        for (const std::string& f : faults) all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << all;
    }
}

// The check itself: the same template moved right by one margin spills into the margins and
// leaves the boxes half empty.
TEST(BodyTemplates, ATemplateShiftedByOneMarginFails) {
    eng::Image image;
    ASSERT_TRUE(picture_kit::load("armor_body.png", image));
    ASSERT_TRUE(templateFaults(image).empty());
    CharacterTheme theme;
    theme.updateSizes(pictures::kFigureHeight);
    const int shift = static_cast<int>(std::lround(theme.armMargin));
    eng::Image moved = image;
    std::fill(moved.pixels.begin(), moved.pixels.end(), 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x + shift < image.width; ++x)
            std::copy_n(px(image, x, y), 4,
                        &moved.pixels[(static_cast<size_t>(y) * image.width + x + shift) * 4]);
    const std::vector<std::string> faults = templateFaults(moved);
    ASSERT_FALSE(faults.empty());
    bool margins = false, box = false;
    for (const std::string& f : faults) {
        margins = margins || f.find("pixels in the margins") != std::string::npos;
        box = box || f.find("less than 30 %") != std::string::npos;
    }
    EXPECT_TRUE(margins);
    EXPECT_TRUE(box);
}

}  // namespace
