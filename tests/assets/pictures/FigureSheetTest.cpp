// The game draws the pictures: every hero skin and every character in the standing pose, headless,
// into one sheet, as the theme preview and the world introduction draw them. A template the game
// would cut wrongly, or a head that does not sit on its body, leaves a part's rectangle empty.
#include "PictureKit.h"

#include "core/drawing/UCGContext.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"

#include <GLES2/gl2.h>

#include <cmath>

namespace {

// 16 columns by 6 rows give 96 cells, filled row by row. A catalogue of more than 96 characters
// needs more rows, since both the drawing position and the per-cell counts come from the
// character's index.
constexpr int kColumns = 16;
constexpr int kRows = 6;
// A figure starts 14 below its cell's top, so a height of 100 ends at 114 and leaves 10 of the
// cell's 124 free.
constexpr float kHeight = 100.0f;
constexpr int kCellW = 100, kCellH = 124;
const eng::Color4B kBackground{205, 210, 200, 255};

class FigureSheet : public picture_kit::GameFolderFixture {
  protected:
    FigureSheet() : GameFolderFixture(kColumns * kCellW, kRows * kCellH) {}

    // Every character standing in its cell; answers the column corners used.
    std::vector<eng::Vec2> drawAll(ThemeManager& themes, bool withWeapons) {
        // The second drawing in a test must start from an empty scene, or the earlier figures
        // would still show under the new ones.
        scene()->removeAllChildren();
        scene()->addChild(eng::ColorLayer::create(kBackground, frameWidth(), frameHeight()));
        eng::Node* canvas = eng::Node::create();
        canvas->setContentSize(eng::Size(frameWidth(), frameHeight()));
        scene()->addChild(canvas);
        Utils::UCGContext* context = Utils::UCGContext::createWithParent(canvas);
        std::vector<eng::Vec2> corners;
        for (size_t i = 0; i < themes.characters.size(); ++i) {
            CharacterTheme& theme = *themes.characters[i];
            // Sizes come first: the corner below centres the figure by theme.width, and partsOf
            // later reads the same sizes to find the parts.
            theme.updateSizes(kHeight);
            theme.loadSprites();
            // Character 18 falls in column 2, row 1. With a width of 40 its corner is x = 200 + 30
            // = 230 and y = 124 + 14 = 138.
            const eng::Vec2 corner((i % kColumns) * kCellW + (kCellW - theme.width) / 2,
                                   (i / kColumns) * kCellH + 14);
            theme.drawStandingInContext(context, corner, false, withWeapons, "");
            corners.push_back(corner);
        }
        step();
        return corners;
    }

    // Rows come bottom first, as glReadPixels delivers them, while cells and part rectangles count
    // y downwards. Readers therefore have to flip y.
    std::vector<uint8_t> frame() const {
        std::vector<uint8_t> rows(static_cast<size_t>(frameWidth()) * frameHeight() * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, frameWidth(), frameHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        return rows;
    }
};

struct Part {
    const char* name;
    eng::Rect rect;  // image coordinates, y down
};

// The standing pose's rectangles (unmirrored) for a column corner p.
std::vector<Part> partsOf(const CharacterTheme& t, const eng::Vec2& p) {
    const float W = t.width, h = t.height;
    // The torso is centred in the figure's width and begins where the head ends.
    const eng::Rect body(p.x + (W - t.bodySize.width) / 2, p.y + t.headSize.height, t.bodySize.width,
                         t.bodySize.height);
    const float cx = body.midX();
    // A leg is two segments of equal height measured up from the feet. With h = 100 and segments
    // of 20, the upper one starts at 60 and the lower one fills 80 to 100.
    const float legY = p.y + h - 2 * t.legSize.height;
    // The legs stand 0.05 W to either side of the torso's middle. For W = 40 the front leg ends 2
    // left of it and the back leg starts 2 right of it.
    const float left = cx - 0.05f * W - t.legSize.width, right = cx + 0.05f * W;
    const float armY = p.y + t.headSize.height + 0.05f * t.bodySize.height;
    // Each arm is centred on a side edge of the torso, so half its width lies over the torso and
    // half outside.
    const float leftArm = body.origin.x - t.armSize.width / 2,
                rightArm = body.origin.x + t.bodySize.width - t.armSize.width / 2;
    const eng::Size a = t.armSize, l = t.legSize;
    return {
        {"head", eng::Rect(p.x + (W - t.headSize.width) / 2, p.y, t.headSize.width, t.headSize.height)},
        {"torso", body},
        {"front arm", eng::Rect(leftArm, armY, a.width, a.height)},
        {"front forearm", eng::Rect(leftArm, armY + a.height, a.width, a.height)},
        {"back arm", eng::Rect(rightArm, armY, a.width, a.height)},
        {"back forearm", eng::Rect(rightArm, armY + a.height, a.width, a.height)},
        {"front leg", eng::Rect(left, legY, l.width, l.height)},
        {"front lower leg", eng::Rect(left, legY + l.height, l.width, l.height)},
        {"back leg", eng::Rect(right, legY, l.width, l.height)},
        {"back lower leg", eng::Rect(right, legY + l.height, l.width, l.height)},
    };
}

TEST_F(FigureSheet, EveryCharacterStandsWithEveryPartInItsRectangle) {
    picture_kit::GameCatalogue catalogue;
    ThemeManager& themes = catalogue.themes();
    // The later loops index corners and cells by character, so a changed catalogue stops the test
    // before anything is drawn.
    ASSERT_EQ(themes.characters.size(), 87u);
    const std::vector<eng::Vec2> corners = drawAll(themes, false);
    dumpFrame("figure_sheet");
    const std::vector<uint8_t> pixels = frame();
    const int H = frameHeight();
    for (size_t i = 0; i < themes.characters.size(); ++i) {
        const CharacterTheme& theme = *themes.characters[i];
        SCOPED_TRACE(theme.type + " (" + theme.bodyPicture + ", " + theme.headPicture + ")");
        for (const Part& part : partsOf(theme, corners[i])) {
            long drawn = 0, total = 0;
            // Rounding the start up and the end down keeps only pixels wholly inside the
            // rectangle: 10.4 to 20.7 tests pixels 11 to 19.
            for (int y = static_cast<int>(std::ceil(part.rect.origin.y));
                 y < static_cast<int>(part.rect.maxY()); ++y)
                for (int x = static_cast<int>(std::ceil(part.rect.origin.x));
                     x < static_cast<int>(part.rect.maxX()); ++x) {
                    // Flips y into the bottom-first rows: in a frame 744 high, y = 14 reads row
                    // 729.
                    const uint8_t* p = &pixels[(static_cast<size_t>(H - 1 - y) * frameWidth() + x) * 4];
                    ++total;
                    // The three channel differences are summed, and a sum up to 30 still counts as
                    // background. A pixel of 235, 210, 200 differs by exactly 30 and is not
                    // counted; 236 would be.
                    if (std::abs(p[0] - kBackground.r) + std::abs(p[1] - kBackground.g) +
                            std::abs(p[2] - kBackground.b) >
                        30)
                        ++drawn;
                }
            // A quarter of the rectangle is enough, rounded down: of 103 pixels, 25 must be drawn.
            EXPECT_GE(drawn, total / 4) << part.name << ": " << drawn << " of " << total << " pixels drawn";
        }
    }
}

// Every character holds its weapon: drawn with weapons, each cell shows more than without (the
// sheet with weapons is kept for a person to look at).
TEST_F(FigureSheet, EveryCharacterHoldsItsWeapon) {
    picture_kit::GameCatalogue catalogue;
    ThemeManager& themes = catalogue.themes();
    // Counts drawn pixels per cell, numbering the cells as drawAll places the characters. In the
    // 744-high frame, read row 600 at x = 250 lies in cell row 143 / 124 = 1 and column 2, which
    // is cell 18.
    const auto drawnPerCell = [&](const std::vector<uint8_t>& pixels) {
        std::vector<long> cells(kColumns * kRows, 0);
        for (int y = 0; y < frameHeight(); ++y)
            for (int x = 0; x < frameWidth(); ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * frameWidth() + x) * 4];
                if (std::abs(p[0] - kBackground.r) + std::abs(p[1] - kBackground.g) +
                        std::abs(p[2] - kBackground.b) >
                    30)
                    ++cells[((frameHeight() - 1 - y) / kCellH) * kColumns + x / kCellW];
            }
        return cells;
    };
    // The bare frame has to be read before the second drawAll replaces the scene.
    drawAll(themes, false);
    const std::vector<long> bare = drawnPerCell(frame());
    drawAll(themes, true);
    dumpFrame("figure_sheet_weapons");
    const std::vector<long> armed = drawnPerCell(frame());
    for (size_t i = 0; i < themes.characters.size(); ++i) {
        SCOPED_TRACE(themes.characters[i]->type + " with " + themes.characters[i]->weaponPicture);
        // Weapon pixels over the body were mostly counted already, so the gain comes from the
        // parts that reach over the background. It must exceed 100 pixels.
        EXPECT_GT(armed[i], bare[i] + 100);
    }
}

}  // namespace
