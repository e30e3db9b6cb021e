// The layout check on small scenes of its own: each kind of finding fires on a scene made to show
// it, and a clean card passes.
#include "tests/screens/layout/LayoutCheck.h"
#include "tests/screens/layout/LayoutAllowList.h"

#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/ClipNode.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/text/Font.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "ui/views/MaskedView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using layout::Finding;
using layout::FindingKind;

eng::Label* label(const std::string& text, float x, float y, const eng::Color4B& colour = {20, 20, 20, 255},
                  float size = 20) {
    eng::Label* l = eng::Label::createWithSystemFont(text, "sans-serif", size);
    l->setTextColor(colour);
    l->setPosition(x, y);
    return l;
}

// A white card at (20, 20) of 200 x 160 on a dark grey screen of 240 x 200.
class LayoutCheckTest : public eng::testkit::EngineFixture {
  protected:
    LayoutCheckTest() : EngineFixture(240, 200) {}
    void SetUp() override {
        EngineFixture::SetUp();
        scene()->addChild(eng::ColorLayer::create({60, 60, 60, 255}), -10);
        card = eng::ColorLayer::create({255, 255, 255, 255}, 200, 160);
        card->setPosition(20, 20);
        scene()->addChild(card);
    }
    std::vector<Finding> check(const layout::CheckOptions& options = layout::CheckOptions()) {
        step(2);
        return layout::checkLayout(scene(), options);
    }
    static size_t count(const std::vector<Finding>& findings, FindingKind kind) {
        return static_cast<size_t>(
            std::count_if(findings.begin(), findings.end(), [kind](const Finding& f) { return f.kind == kind; }));
    }
    eng::Widget* button(float x, float y, float w, float h) {
        eng::Widget* b = eng::Widget::create();
        b->setTouchEnabled(true);
        b->setContentSize({w, h});
        b->setPosition(x, y);
        auto* face = eng::ColorLayer::create({40, 90, 200, 255}, w, h);
        b->addChild(face, -1);
        return b;
    }
    eng::ColorLayer* card = nullptr;
};

TEST_F(LayoutCheckTest, ACleanCardPassesAndTheFramebufferShowsTheLabelsAgain) {
    card->addChild(label("Title", 100, 130));
    card->addChild(label("Second line", 100, 90));
    eng::Widget* ok = button(100, 40, 120, 40);
    ok->addChild(label("OK", 60, 20, {255, 255, 255, 255}));
    card->addChild(ok);
    // A caption laid on its button from beside it belongs to it.
    card->addChild(button(100, 15, 120, 24));
    card->addChild(label("Beside", 100, 15, {255, 255, 255, 255}, 14));
    const auto findings = check();
    EXPECT_TRUE(findings.empty()) << layout::describe(findings, "240x200");
    // The check renders without the labels, then as shown: the title's dark ink is back.
    bool dark = false;
    for (int x = 95; x < 145 && !dark; ++x)
        for (int y = 140; y < 160 && !dark; ++y) dark = pixel(x, y).r < 100;
    EXPECT_TRUE(dark);
}

TEST_F(LayoutCheckTest, EachFaultFiresOnTheSceneThatShowsIt) {
    struct Case {
        const char* name;
        std::function<void()> build;
        FindingKind kind;
        const char* path;  // a part of the reported node's path
    };
    const Case cases[] = {
        {"a label off its card", [this] { card->addChild(label("Far too wide", 190, 80)); },
         FindingKind::OffCard, "Far too wide"},
        {"a label off the screen", [this] { scene()->addChild(label("Edge", 235, 100, {255, 255, 255, 255})); },
         FindingKind::OffScreen, "Edge"},
        {"two labels overlapping",
         [this] {
             card->addChild(label("Upper", 100, 80));
             card->addChild(label("Lower", 110, 72));
         },
         FindingKind::LabelsOverlap, "Upper"},
        {"white on white", [this] { card->addChild(label("Pale", 100, 80, {255, 255, 255, 255})); },
         FindingKind::LowContrast, "Pale"},
        {"pale yellow on white",
         [this] { card->addChild(label("Sunny", 100, 80, {255, 230, 120, 255})); },
         FindingKind::LowContrast, "Sunny"},
        {"a caption wider than its button",
         [this] {
             eng::Widget* b = button(100, 60, 60, 30);
             b->addChild(label("A long caption", 30, 15, {255, 255, 255, 255}));
             card->addChild(b);
         },
         FindingKind::CaptionTooLarge, "A long caption"},
        {"a label under a picture drawn over it",
         [this] {
             ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("cover.png"), 80, 40, {200, 40, 40, 255}));
             card->addChild(label("Hidden", 100, 80));
             eng::Sprite* cover = eng::Sprite::create("cover.png");
             ASSERT_NE(cover, nullptr);
             cover->setPosition(100, 80);
             card->addChild(cover);
         },
         FindingKind::LabelCovered, "Hidden"},
        {"a label over a button it is not part of",
         [this] {
             card->addChild(button(100, 60, 120, 40));
             // Half on the button, half beside it: no caption of it.
             card->addChild(label("Stray", 100, 82));
         },
         FindingKind::LabelOverButton, "Stray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.build();
        const auto findings = check();
        const std::string all = layout::describe(findings, "240x200");
        EXPECT_EQ(count(findings, c.kind), 1u) << all;
        const auto it = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.kind == c.kind; });
        if (it != findings.end()) {
            EXPECT_NE(it->path.find(c.path), std::string::npos) << all;
        }
    }
}

TEST_F(LayoutCheckTest, AMaskedViewsBorderAroundItsTextHidesNothing) {
    // A small rounded tile, as a calendar day: its border sprite spans the whole tile.
    MaskedView* tile = MaskedView::create();
    ASSERT_NE(tile, nullptr);
    tile->round(eng::Rect(76, 100, 48, 40), 6, MaskedView::AllCorners);
    card->addChild(tile);
    tile->getMaskedNode()->addChild(label("Day", 24, 20, {20, 20, 20, 255}, 10));
    tile->addBorder(2, {0, 0, 0, 1});
    ASSERT_NE(tile->borderSprite, nullptr);
    const auto framed = check();
    EXPECT_TRUE(framed.empty()) << layout::describe(framed, "240x200");
    // A picture of the tile's size laid over the text still hides it.
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("tile.png"), 48, 40, {200, 40, 40, 255}));
    eng::Sprite* cover = eng::Sprite::create("tile.png");
    ASSERT_NE(cover, nullptr);
    cover->setPosition(24, 20);
    tile->addChild(cover, 100);
    const auto covered = check();
    EXPECT_GE(count(covered, FindingKind::LabelCovered), 1u) << layout::describe(covered, "240x200");
}

TEST_F(LayoutCheckTest, ADimLayerHidesWhatLiesBehindIt) {
    card->addChild(label("Behind", 100, 80));
    card->addChild(label("Also behind", 104, 76));
    auto* dim = eng::ColorLayer::create({0, 0, 0, 160});
    scene()->addChild(dim, 5);
    auto* sheet = eng::ColorLayer::create({255, 255, 255, 255}, 120, 60);
    sheet->setPosition(60, 100);
    sheet->addChild(label("On top", 60, 30));
    scene()->addChild(sheet, 6);
    const auto findings = check();
    EXPECT_TRUE(findings.empty()) << layout::describe(findings, "240x200");
}

TEST_F(LayoutCheckTest, ANodeWhollyOutsideItsClippingIsNotReportedAndOneCutByItIs) {
    auto* stencil = eng::ColorLayer::create({255, 0, 255, 255}, 120, 60);
    auto* clip = eng::ClipNode::create(stencil);
    clip->setContentSize({120, 60});
    clip->setPosition(40, 60);
    card->addChild(clip);
    clip->addChild(label("Scrolled away", 60, -100));
    const auto clean = check();
    EXPECT_TRUE(clean.empty()) << layout::describe(clean, "240x200");
    clip->addChild(label("Cut at the edge", 118, 30));
    const auto cut = check();
    EXPECT_EQ(count(cut, FindingKind::OffCard), 1u) << layout::describe(cut, "240x200");
}

TEST_F(LayoutCheckTest, ARowCutByAListsEdgeIsNotTakenForCovered) {
    // A list that clips without a background of its own, as a scroll view does.
    eng::Layout* list = eng::Layout::create();
    list->setClippingEnabled(true);
    list->setContentSize({160, 80});
    list->setPosition(20, 60);
    card->addChild(list);
    // One tall letter and small ones: most of the ink lies in the lower part of the text.
    eng::Label* row = label("lmmm", 0, 0, {20, 20, 20, 255}, 48);
    row->setAnchorPoint({0, 0});
    list->addChild(row);
    float top = -1e30f, bottom = 1e30f;
    const float height = row->contentSize().height;
    for (const eng::PlacedGlyph& g : row->textLayout().glyphs) {
        if (!g.glyph || g.glyph->height <= 0) continue;
        top = std::max(top, height - g.y);
        bottom = std::min(bottom, height - g.y - static_cast<float>(g.glyph->height));
    }
    ASSERT_GT(top, bottom);
    // Scrolled down until the list's bottom edge cuts the ink below its upper quarter, where only
    // the tall letter reaches.
    row->setPosition(10, -(bottom + 0.75f * (top - bottom)));
    const auto cut = check();
    EXPECT_EQ(count(cut, FindingKind::LabelCovered), 0u) << layout::describe(cut, "240x200");
    // A picture over what shows of it still hides it.
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("strip.png"), 160, 40, {200, 40, 40, 255}));
    eng::Sprite* cover = eng::Sprite::create("strip.png");
    ASSERT_NE(cover, nullptr);
    cover->setAnchorPoint({0, 0});
    cover->setPosition(0, 0);
    list->addChild(cover);
    const auto covered = check();
    EXPECT_GE(count(covered, FindingKind::LabelCovered), 1u) << layout::describe(covered, "240x200");
}

TEST_F(LayoutCheckTest, IgnoredSubtreesAndAShadowedTextPass) {
    eng::Node* scenery = eng::Node::create();
    scenery->addChild(label("Under the hero", 20, 100));
    scene()->addChild(scenery);
    eng::Label* shadowed = label("Outlined", 100, 80, {255, 255, 255, 255});
    shadowed->enableShadow({0, 0, 0, 255}, {1, -1});
    card->addChild(shadowed);
    layout::CheckOptions options;
    options.ignored = {scenery};
    const auto findings = check(options);
    EXPECT_TRUE(findings.empty()) << layout::describe(findings, "240x200");
}

TEST(Contrast, TheWcagRatioOfKnownPairs) {
    struct Case {
        int a[3], b[3];
        double ratio;
    };
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {255, 255, 255}, 1.0},
        {{118, 118, 118}, {255, 255, 255}, 4.54},
        {{255, 0, 0}, {255, 255, 255}, 4.0},
    };
    for (const Case& c : cases) {
        const double ratio = layout::contrastRatio(layout::relativeLuminance(c.a[0], c.a[1], c.a[2]),
                                                   layout::relativeLuminance(c.b[0], c.b[1], c.b[2]));
        EXPECT_NEAR(ratio, c.ratio, 0.01);
    }
}

// The allow list holds what it names and nothing beside it: a path part ending in '$' ends the
// path, and an allowance of one screen size holds at that size only.
TEST(AllowList, HoldsOnlyWhatItNames) {
    const std::string tile = "Scene/MainScreenViewModes/NodeWithTopPadding/ScrollViewContainerWithBottomPadding/"
                             "ScrollView/Layout/Widget/GameModeView";
    const std::string browser = "Scene/MainScreenView/NodeWithTopPadding/PageView/Layout/GameModeView";
    struct Case {
        const char* screen;
        const char* size;
        Finding finding;
        bool allowed;
    };
    const Case cases[] = {
        // A tile's title under its lock's veil; a button inside the veil is not the veil.
        {"home/returning", "320x568",
         {FindingKind::LabelOverButton, tile + "/MaskedView/Node/Label'x'", tile + "/LockedContentLayer", ""},
         true},
        {"home/returning", "320x568",
         {FindingKind::LabelOverButton, tile + "/MaskedView/Node/Label'x'",
          tile + "/LockedContentLayer/CountMaskedButtonWithBackground", ""},
         false},
        // The mode browser's title under its play button: on the short tablet only.
        {"gallery/home2", "1536x2048",
         {FindingKind::LabelsOverlap, browser + "/MaskedView/Node/Label'x'",
          browser + "/TextMaskedButtonWithBackground/MaskedView/Node/Label'y'", ""},
         true},
        {"gallery/home2", "1080x1920",
         {FindingKind::LabelsOverlap, browser + "/MaskedView/Node/Label'x'",
          browser + "/TextMaskedButtonWithBackground/MaskedView/Node/Label'y'", ""},
         false},
        {"gallery/home2", "",
         {FindingKind::LabelsOverlap, browser + "/MaskedView/Node/Label'x'",
          browser + "/TextMaskedButtonWithBackground/MaskedView/Node/Label'y'", ""},
         false},
        // The same kind of pair elsewhere is still a finding.
        {"popups/settings", "320x568",
         {FindingKind::LabelsOverlap, "Scene/PopupView/Label'a'", "Scene/PopupView/Label'b'", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finding.text() + " at " + c.size);
        EXPECT_EQ(layout::allowed(c.screen, c.finding, c.size), c.allowed);
    }
}

}  // namespace
