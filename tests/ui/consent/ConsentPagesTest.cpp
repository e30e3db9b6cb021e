/*
 * Measures the laid-out pages of the consent popup and compares frames, positions, fonts and
 * colours with values expected on a 1080 by 1920 screen. A test first changes the texts, lists or
 * flags it needs, then showPage() opens a popup, brings the wanted page to the top and waits for
 * the slide, and the test reads the page's buttons, scroll area and content. Text heights come
 * from the labels themselves, so expected positions are sums of measured heights and fixed
 * spacings. Tests that show several popups remove the former one and step a frame in between.
 */
#include "core/colors/ColorManager.h"
#include "core/metrics/ScreenManager.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "tests/ui/consent/ConsentFixture.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/consent/GDPRManagerPopupSwitch.h"
#include "ui/views/BackgroundColorView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using consent_test::Consent;

// The design lengths at 1080 points wide (a factor of 1080 / 320 = 3.375).
constexpr float kFactor = 1080.0f / 320.0f;
// Worked out, m is 54, g is 81, s is 40.5, f is 47.25, gap and pad are 33.75, u is 168.75, img is
// 303.75, k is 135 and i is 67.5. The expectations below are built from these, so a design length
// changed in the pages has to change here too.
constexpr float m = 16 * kFactor, g = 24 * kFactor, s = 12 * kFactor, f = 14 * kFactor, gap = 10 * kFactor,
                pad = 10 * kFactor, u = 50 * kFactor, img = 90 * kFactor, k = 40 * kFactor, i = 20 * kFactor;
// The width between the two side margins: 1080 - 2 * 54 = 972.
constexpr float W = 1080 - 2 * m;

float height(const eng::Node* node) {
    return node->contentSize().height;
}

// The label showing `text` among the node's children, or null.
eng::Label* labelShowing(const eng::Node* parent, const std::string& text) {
    // Only direct children are searched and the whole string must match, so text inside the
    // privacy box is found by passing the box, not the page's content. The first match wins.
    for (eng::Node* child : parent->children())
        if (auto* label = dynamic_cast<eng::Label*>(child); label && label->string() == text) return label;
    return nullptr;
}

// Goes through the same byte conversion for every expected text colour, so a label's Color4B can
// be compared exactly, without a tolerance.
eng::Color4B colour(const char* hex) {
    return ButtonLabels::bytes(Utils::ColorManager::colorForHex(hex));
}

// Holds the popup by reference, so it outlives its removal from the scene until the next
// showPage() or the end of the test. Page pointers belong to the popup they came from and must not
// be used after another one is shown.
class ConsentPages : public Consent {
  protected:
    // A popup shown (from the settings or not) with the page of `type` on top, slid in.
    GDPRManagerPopupPage* showPage(GDPRManagerPopupPageType type, bool fromSettings = true) {
        popup = GDPRManagerPopup::create();
        // The mark has to be set before show(), since it decides which page the popup starts with:
        // the settings page when true, the main page when false.
        popup->openedFromSettings = fromSettings;
        EXPECT_TRUE(popup->show());
        // Nothing is pushed when the entry page is already the wanted one, which avoids a second
        // copy of it. With the default mark, asking for the warning puts it on top of the settings
        // page.
        if (top(popup.get())->pageType != type) popup->pushPage(type);
        wait(GDPRManagerPopup::SLIDE_SECONDS);
        return top(popup.get());
    }
    // Its top, the panel's top edge, in the page's space (y up from the panel's bottom).
    static float bottomOf(const TextMaskedButtonWithBackground* button) {
        // A frame's origin is its top left corner with y pointing up, so the bottom edge is the
        // origin less the height. A button 160 tall whose top is at 214 has its bottom at 54.
        return button->getFrame().origin.y - button->getFrame().size.height;
    }

    eng::RefPtr<GDPRManagerPopup> popup;
};

// The column is checked from the bottom up: margin, secondary button, gap, primary button, gap,
// scroll area. The same arithmetic must hold for all four page types, whatever their button texts.
TEST_F(ConsentPages, EveryPageHasItsTwoButtonsAtTheBottomAndItsScrollAreaAbove) {
    struct Case {
        GDPRManagerPopupPageType type;
        const char* primary;
        const char* secondary;
    };
    for (const Case& c : {Case{GDPRManagerPopupPageTypeMain, "Accept", "Manage data settings"},
                          Case{GDPRManagerPopupPageTypeExplanation, "Accept all", "Settings"},
                          Case{GDPRManagerPopupPageTypeWarning, "Back", "Confirm"},
                          Case{GDPRManagerPopupPageTypeSettings, "Save", "Back"}}) {
        SCOPED_TRACE(c.primary);
        GDPRManagerPopupPage* page = showPage(c.type);
        // A null page would crash the reads below, so the test stops here instead of going on.
        ASSERT_NE(page, nullptr);
        EXPECT_FLOAT_EQ(page->getFrame().size.width, 1080);
        EXPECT_FLOAT_EQ(page->getFrame().size.height, 1920);
        TextMaskedButtonWithBackground* primary = page->primaryButton;
        TextMaskedButtonWithBackground* secondary = page->secondaryButton;
        ASSERT_NE(primary, nullptr);
        ASSERT_NE(secondary, nullptr);
        EXPECT_EQ(primary->label->string(), c.primary);
        EXPECT_EQ(secondary->label->string(), c.secondary);
        // Button text is a quarter larger than the base size: 1.25 * 47.25 = 59.0625.
        EXPECT_FLOAT_EQ(primary->label->fontSize(), 1.25f * f);
        EXPECT_FLOAT_EQ(primary->cornerRadius, 8 * kFactor);
        EXPECT_EQ(primary->normalBackgroundColor, Utils::ColorManager::colorForHex("00b4ff"));
        EXPECT_EQ(secondary->normalBackgroundColor, Utils::ColorManager::colorForHex("bbbbbb"));
        EXPECT_EQ(primary->selectedBackgroundColor, Utils::ColorManager::colorForHex("f4d251"));
        EXPECT_EQ(secondary->selectedBackgroundColor, Utils::ColorManager::colorForHex("f4d251"));
        EXPECT_EQ(primary->label->textColor(), colour("ffffff"));
        EXPECT_EQ(secondary->label->textColor(), colour("000000"));

        // Opened from the settings with banner ads on: m above the bottom edge.
        const float H1 = primary->label->contentSize().height + 3 * pad;
        // A button is as tall as its label plus three paddings, 101.25 in all, so a label 60 high
        // gives a button of 161.25.
        const float H2 = secondary->label->contentSize().height + 3 * pad;
        EXPECT_FLOAT_EQ(secondary->getFrame().origin.x, m);
        EXPECT_FLOAT_EQ(secondary->getFrame().size.width, W);
        EXPECT_FLOAT_EQ(secondary->getFrame().size.height, H2);
        EXPECT_FLOAT_EQ(bottomOf(secondary), m);
        EXPECT_FLOAT_EQ(primary->getFrame().size.height, H1);
        EXPECT_FLOAT_EQ(bottomOf(primary), m + H2 + gap);
        // The scroll area's lower edge. With both buttons 161.25 high it is 54 + 161.25 + 33.75 +
        // 161.25 + 33.75 = 444.
        const float y0 = m + H2 + gap + H1 + gap;
        EXPECT_FLOAT_EQ(page->scrollView->positionX(), m);
        EXPECT_FLOAT_EQ(page->scrollView->positionY(), y0);
        EXPECT_FLOAT_EQ(page->scrollView->contentSize().width, W);
        // The area ends at 1920 - 54 - 1 = 1865 whatever the buttons measure; only its lower edge
        // moves with them. Starting at 444 it is 1421 high.
        EXPECT_FLOAT_EQ(page->scrollView->contentSize().height, 1920 - y0 - m - 1);
        EXPECT_EQ(page->scrollView->direction(), eng::ScrollView::Direction::VERTICAL);
        EXPECT_TRUE(page->scrollView->isBounceEnabled());
        EXPECT_FALSE(page->scrollView->isScrollBarEnabled());
        // The popup is taken down and a frame passes, so the next case is laid out and measured
        // without this one in the scene.
        popup->removeFromParent();
        step();
    }
}

TEST_F(ConsentPages, TheBottomPaddingIsLeftOutOnlyWhenOpenedFromTheSettingsWithBannerAds) {
    struct Case {
        bool fromSettings, bannersOff;
        float bottom;
    };
    // Of the four combinations just one gives 54. The other three add one point and give 55, so
    // neither flag alone decides the padding.
    for (const Case& c : {Case{true, false, m}, Case{true, true, 1 + m}, Case{false, false, 1 + m},
                          Case{false, true, 1 + m}}) {
        SCOPED_TRACE(::testing::Message() << "from settings " << c.fromSettings << ", banners off " << c.bannersOff);
        // Set before showPage(), because the page's layout is measured as soon as that returns.
        VaroManager::sharedInstance()->bannerDisabled = c.bannersOff;
        GDPRManagerPopupPage* page = showPage(GDPRManagerPopupPageTypeSettings, c.fromSettings);
        EXPECT_FLOAT_EQ(bottomOf(page->secondaryButton), c.bottom);
        popup->removeFromParent();
        step();
    }
}

// Compares two layouts of the same page, one with the usual short text and one with a long text,
// so the growth is checked against a measured one-line button and not a fixed height.
TEST_F(ConsentPages, AWrappingPrimaryTextMakesItsButtonTallerAndTheScrollAreaFollows) {
    GDPRManagerPopupPage* page = showPage(GDPRManagerPopupPageTypeSettings);
    // Both heights are copied as plain numbers, since this page is gone by the time the second one
    // is measured.
    const float oneLine = page->primaryButton->getFrame().size.height;
    const float oneLineArea = page->scrollView->contentSize().height;
    popup->removeFromParent();
    step();

    auto texts = consent_test::fixtureTexts();
    texts["settings.yes"] = "Save these choices and go back to the game, which keeps them for next time";
    // The texts have to be written before the popup is created again; the page already measured
    // kept the old ones.
    writeTexts(texts);
    page = showPage(GDPRManagerPopupPageTypeSettings);
    // Guards the rest of the test: if the text fitted on one line, the comparisons below would
    // prove nothing about wrapping.
    ASSERT_GE(page->primaryButton->label->lineCount(), 2u);
    // The text wraps inside one padding on either side, so it is at most 972 - 67.5 = 904.5 wide.
    EXPECT_LE(page->primaryButton->label->contentSize().width, W - 2 * pad);
    const float H1 = page->primaryButton->getFrame().size.height;
    // A second line must add clearly more than rounding could, here at least half the base font
    // size, 23.625.
    EXPECT_GT(H1, oneLine + 0.5f * f);
    EXPECT_FLOAT_EQ(H1, page->primaryButton->label->contentSize().height + 3 * pad);
    // One gap above the taller button.
    EXPECT_FLOAT_EQ(page->scrollView->positionY(), page->primaryButton->getFrame().origin.y + gap);
    // What the button gains the scroll area loses, because its top edge stays put: a button 70
    // taller leaves an area 70 shorter.
    EXPECT_FLOAT_EQ(page->scrollView->contentSize().height, oneLineArea - (H1 - oneLine));
    dumpFrame("consent_page_settings_long_button");
}

// The two pages stand for the two cases of the scroll container, whose height is the larger of the
// area's and the content's. The asserts on T and longT make sure each page really falls into its
// case.
TEST_F(ConsentPages, ShortContentStaysAtTheTopAndLongContentScrolls) {
    GDPRManagerPopupPage* warning = showPage(GDPRManagerPopupPageTypeWarning);
    const float area = warning->scrollView->contentSize().height;
    const float T = warning->content->contentSize().height;
    ASSERT_LT(T, area);
    EXPECT_FLOAT_EQ(warning->scrollView->innerContainerSize().height, area);
    // The content hangs from its top edge: anchor y is 1 and its position is the container's full
    // height. With an area of 1400 and content of 900 it covers 500 to 1400, and the spare room
    // lies below.
    EXPECT_FLOAT_EQ(warning->content->positionY(), area);
    EXPECT_FLOAT_EQ(warning->content->anchorPoint().y, 1);
    // On screen: the content's top edge is the scroll area's top edge.
    const eng::Vec2 contentTop = warning->content->convertToWorldSpace(eng::Vec2(0, T));
    // Both points go through world space, so the check also covers the container's own offset,
    // which the positions above leave out.
    const eng::Vec2 areaTop = warning->scrollView->convertToWorldSpace(eng::Vec2(0, area));
    EXPECT_NEAR(contentTop.y, areaTop.y, 0.01);
    popup->removeFromParent();
    step();

    GDPRManagerPopupPage* settings = showPage(GDPRManagerPopupPageTypeSettings);
    const float longT = settings->content->contentSize().height;
    ASSERT_GT(longT, settings->scrollView->contentSize().height);
    // Content taller than the area stretches the container to its own height. With content of 2000
    // in an area of 1400 the container starts at 1400 - 2000 = -600, which brings the two top
    // edges together.
    EXPECT_FLOAT_EQ(settings->scrollView->innerContainerSize().height, longT);
    EXPECT_FLOAT_EQ(settings->content->positionY(), longT);
    // It shows its top first.
    EXPECT_FLOAT_EQ(settings->scrollView->innerContainerPosition().y,
                    settings->scrollView->contentSize().height - longT);
}

TEST_F(ConsentPages, TheMainPageShowsItsFormattedTitleAboveItsDescription) {
    GDPRManagerPopupPage* page = showPage(GDPRManagerPopupPageTypeMain, false);
    eng::Label* description =
        labelShowing(page->content, "Sword Cut uses your data to show ads and to learn how the game is played.");
    eng::Label* title = labelShowing(page->content, "Welcome to Sword Cut");
    ASSERT_NE(description, nullptr);
    ASSERT_NE(title, nullptr);
    // Content is stacked from its bottom edge, so the lowest text sits at the origin with a bottom
    // left anchor and everything above is placed by adding heights.
    EXPECT_EQ(description->position(), eng::Vec2(0, 0));
    EXPECT_EQ(description->anchorPoint(), eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(description->fontSize(), f);
    EXPECT_EQ(description->horizontalAlignment(), eng::TextHAlignment::Left);
    EXPECT_EQ(description->textColor(), colour("000000"));
    EXPECT_FLOAT_EQ(description->dimensions().width, W);
    // The larger spacing g, 81, separates a title from the text under it. A description 120 high
    // puts the title at 201.
    EXPECT_FLOAT_EQ(title->positionY(), height(description) + g);
    EXPECT_FLOAT_EQ(title->fontSize(), 2 * f);
    EXPECT_EQ(title->horizontalAlignment(), eng::TextHAlignment::Center);
    EXPECT_EQ(title->textColor(), colour("00b4ff"));
    // The content ends at the title's top edge, with no margin of its own above it.
    EXPECT_FLOAT_EQ(page->content->contentSize().height, title->positionY() + height(title));
    dumpFrame("consent_page_main");
}

// The text holds two placeholders, one of them a number, so the app's name cannot be filled in.
// The page must then show the text unchanged and leave one log line that quotes it.
TEST_F(ConsentPages, ATitleThatIsNotAOneNameFormatIsShownAsWritten) {
    auto texts = consent_test::fixtureTexts();
    texts["main.title"] = "Level %d of %s";
    writeTexts(texts);
    GDPRManagerPopupPage* page = showPage(GDPRManagerPopupPageTypeMain, false);
    EXPECT_NE(labelShowing(page->content, "Level %d of %s"), nullptr);
    EXPECT_EQ(logs().count("LocalizedFormat: \"Level %d of %s\""), 1u);
}

// Rows are stacked from the last point upward, and a row is as high as the taller of its text and
// its tick. That keeps a one-line point from being squeezed below the tick's height.
TEST_F(ConsentPages, TheExplanationListsItsThreePointsFromTheTopWithTheirTicks) {
    GDPRManagerPopupPage* page = showPage(GDPRManagerPopupPageTypeExplanation);
    std::vector<eng::Label*> points;
    for (const char* text : {"Show ads that fit your interests.", "Measure how ads perform.",
                             "Understand how the game is played, to make it better."}) {
        points.push_back(labelShowing(page->content, text));
        ASSERT_NE(points.back(), nullptr) << text;
        EXPECT_FLOAT_EQ(points.back()->positionX(), u);
        // The text leaves one and a half columns of width u free: 972 - 253.125 = 718.875.
        EXPECT_FLOAT_EQ(points.back()->dimensions().width, W - 1.5f * u);
    }
    // Point 3 lowest, then 2, then 1, a row spacing apart.
    EXPECT_FLOAT_EQ(points[2]->positionY(), 0);
    // The tick is 0.45 * 168.75 = 75.9375 high. If the text measures 56, the row still takes
    // 75.9375 and the next point starts at 116.4375.
    const float row3 = std::max(height(points[2]), 0.45f * u);
    EXPECT_FLOAT_EQ(points[1]->positionY(), row3 + s);
    const float row2 = std::max(height(points[1]), 0.45f * u);
    EXPECT_FLOAT_EQ(points[0]->positionY(), row3 + s + row2 + s);

    std::vector<eng::Sprite*> ticks;
    for (eng::Node* child : page->content->children())
        if (auto* tick = dynamic_cast<eng::Sprite*>(child)) ticks.push_back(tick);
    ASSERT_EQ(ticks.size(), 3u);
    for (eng::Sprite* tick : ticks) {
        EXPECT_FLOAT_EQ(tick->contentSize().width, 0.45f * u);
        EXPECT_FLOAT_EQ(tick->contentSize().height, 0.45f * u);
        // Centred in the left column of width u: (168.75 - 75.9375) / 2 = 46.40625.
        EXPECT_FLOAT_EQ(tick->positionX(), (u - 0.45f * u) / 2);
        EXPECT_EQ(tick->color(), eng::Color3B(0, 0, 0));
        // It shares its row's top edge with its text.
        bool sharesATop = false;
        // The ticks' order among the children is not assumed, so a tick may match the top edge of
        // any row. The small tolerance absorbs rounding in the sums.
        for (eng::Label* point : points) {
            const float rowHeight = std::max(height(point), 0.45f * u);
            sharesATop = sharesATop || std::abs(tick->positionY() + 0.45f * u - (point->positionY() + rowHeight)) < 0.01f;
        }
        EXPECT_TRUE(sharesATop) << tick->positionY();
    }
    eng::Label* description = labelShowing(page->content, "With your consent we and our partners process data to:");
    eng::Label* title = labelShowing(page->content, "How Sword Cut uses your data");
    ASSERT_NE(description, nullptr);
    ASSERT_NE(title, nullptr);
    // Measured from the first row's full height, not its text's height, since the tick may be the
    // taller of the two.
    EXPECT_FLOAT_EQ(description->positionY(), points[0]->positionY() + std::max(height(points[0]), 0.45f * u) + s);
    EXPECT_FLOAT_EQ(title->positionY(), description->positionY() + height(description) + g);
    dumpFrame("consent_page_explanation");
}

TEST_F(ConsentPages, TheWarningShowsItsTextAboveThePicture) {
    GDPRManagerPopupPage* page = showPage(GDPRManagerPopupPageTypeWarning);
    eng::Label* description =
        labelShowing(page->content, "Without your consent Sword Cut will show ads that are less relevant to you.");
    ASSERT_NE(description, nullptr);
    EXPECT_FLOAT_EQ(description->fontSize(), 1.25f * f);
    EXPECT_EQ(description->horizontalAlignment(), eng::TextHAlignment::Center);
    eng::Sprite* picture = nullptr;
    for (eng::Node* child : page->content->children())
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) picture = sprite;
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->contentSize().width, img);
    EXPECT_FLOAT_EQ(picture->contentSize().height, img);
    EXPECT_EQ(picture->anchorPoint(), eng::Vec2(0.5f, 0));
    // The picture is anchored at the middle of its bottom edge, at x = 486 and one spacing of 40.5
    // beyond the description's height. A description 130 high puts it at 170.5, and the content
    // then ends at 474.25.
    EXPECT_EQ(picture->position(), eng::Vec2(W / 2, height(description) + s));
    EXPECT_FLOAT_EQ(page->content->contentSize().height, height(description) + s + img);
    dumpFrame("consent_page_warning");
}

// Follows the settings content from the bottom up: privacy box, advertising partners, their
// heading, analytics partners, their heading, description. Each expected position starts from the
// measured top of the item below, so one wrong spacing shows at the item where it occurs.
TEST_F(ConsentPages, TheSettingsPageStacksItsBoxPartnersHeadingsAndSwitches) {
    GDPRManagerPopupPage* page = showPage(GDPRManagerPopupPageTypeSettings);
    eng::Widget* box = page->privacyBox;
    ASSERT_NE(box, nullptr);
    eng::Label* first = labelShowing(box, "https://privacy.example/google");
    eng::Label* second = labelShowing(box, "https://privacy.example/adjust");
    eng::Label* third = labelShowing(box, "https://privacy.example/applovin");
    eng::Label* text = labelShowing(box, "The privacy policies of our partners:");
    ASSERT_TRUE(first && second && third && text);
    EXPECT_EQ(first->position(), eng::Vec2(s, s));  // the first address lowest
    EXPECT_FLOAT_EQ(second->positionY(), s + height(first));
    // The address lines touch one another; only the inner margin s lies below the first.
    EXPECT_FLOAT_EQ(third->positionY(), s + height(first) + height(second));
    EXPECT_FLOAT_EQ(first->dimensions().width, W - 2 * s);
    EXPECT_FLOAT_EQ(text->positionY(), third->positionY() + height(third) + 0.8f * s);
    // The box closes one margin above its text, so its height is the text's top edge plus 40.5.
    const float BH = text->positionY() + height(text) + s;
    EXPECT_FLOAT_EQ(box->contentSize().height, BH);
    EXPECT_FLOAT_EQ(box->contentSize().width, W);
    EXPECT_EQ(box->position(), eng::Vec2(0, 0));
    BackgroundColorView* grey = nullptr;
    for (eng::Node* child : box->children())
        if (auto* view = dynamic_cast<BackgroundColorView*>(child)) grey = view;
    ASSERT_NE(grey, nullptr);
    // The negative order draws the grey behind the box's labels; at a higher order it would cover
    // them.
    EXPECT_EQ(grey->localZOrder(), -10);
    EXPECT_EQ(grey->fillColor, Utils::ColorManager::colorForHex("eeeeee"));
    // The origin names the top edge, so a y of BH with a height of BH fills the box exactly from 0
    // upward.
    EXPECT_EQ(grey->getFrame(), eng::Rect(0, BH, W, BH));

    // Partners from the first upward, indented; each heading above its partners.
    eng::Label* appLovin = labelShowing(page->content, "- AppLovin");
    eng::Label* adMob = labelShowing(page->content, "- AdMob");
    ASSERT_TRUE(appLovin && adMob);
    EXPECT_EQ(appLovin->position(), eng::Vec2(i, BH + s));
    EXPECT_FLOAT_EQ(adMob->positionY(), BH + s + height(appLovin) + 0.5f * s);
    EXPECT_FLOAT_EQ(appLovin->dimensions().width, W - i);
    eng::Label* verizon = labelShowing(page->content, "- Verizon");
    eng::Label* advertising = labelShowing(page->content, "Advertising >");
    eng::Label* adjust = labelShowing(page->content, "- Adjust");
    eng::Label* analytics = labelShowing(page->content, "Analytics >");
    eng::Label* description =
        labelShowing(page->content, "Choose what data you share. You can change this at any time.");
    ASSERT_TRUE(verizon && advertising && adjust && analytics && description);
    // The last partner brings its own 0.5 * s and the heading adds 0.8 * s, together 52.65 above
    // the partner's text.
    EXPECT_FLOAT_EQ(advertising->positionY(), verizon->positionY() + height(verizon) + 0.5f * s + 0.8f * s);
    EXPECT_FLOAT_EQ(adjust->positionY(), advertising->positionY() + height(advertising) + s);
    EXPECT_GT(analytics->positionY(), adjust->positionY());
    EXPECT_FLOAT_EQ(description->positionY(), analytics->positionY() + height(analytics) + g);
    EXPECT_FLOAT_EQ(page->content->contentSize().height, description->positionY() + height(description));

    // Each switch at the right end of its heading's line.
    for (const auto& [toggle, heading] : {std::pair{page->analyticsSwitch, analytics},
                                          std::pair{page->advertisingSwitch, advertising}}) {
        ASSERT_NE(toggle, nullptr);
        EXPECT_FLOAT_EQ(toggle->contentSize().width, k);
        EXPECT_FLOAT_EQ(toggle->contentSize().height, k);
        EXPECT_EQ(toggle->anchorPoint(), eng::Vec2(0.5f, 0.5f));
        // The switch's centre is half its size in from the right edge: 972 - 67.5 = 904.5, so it
        // ends flush with the content.
        EXPECT_FLOAT_EQ(toggle->positionX(), W - k / 2);
        EXPECT_FLOAT_EQ(toggle->positionY(), heading->positionY() + height(heading) / 2);
        EXPECT_FLOAT_EQ(toggle->onSprite->contentSize().width, k);  // fitted by width
        // The page itself must be the delegate, or a tap would turn the switch without the page
        // hearing of it.
        EXPECT_EQ(toggle->switchDelegate, page);
    }
    dumpFrame("consent_page_settings_top");
    scrollToEnd(page);
    step();
    dumpFrame("consent_page_settings_end");
}

TEST_F(ConsentPages, EmptyListsLeaveOnlyTheirSpacings) {
    GDPRManager* consent = GDPRManager::sharedInstance();
    // The lists are emptied before the page is shown, as its lines are laid out from them. No line
    // may then remain, and no line's own spacing either.
    consent->privacyLinks.clear();
    consent->analyticsPartners.clear();
    consent->advertisingPartners.clear();
    GDPRManagerPopupPage* page = showPage(GDPRManagerPopupPageTypeSettings);
    eng::Label* text = labelShowing(page->privacyBox, "The privacy policies of our partners:");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(privacyLines(page).empty());
    // Margin plus the spacing under the text: 40.5 + 32.4 = 72.9.
    EXPECT_FLOAT_EQ(text->positionY(), s + 0.8f * s);
    // The same sum with the margin above the text: 2.8 * 40.5 = 113.4 plus the text's height.
    const float BH = 0.8f * s + height(text) + 2 * s;
    EXPECT_FLOAT_EQ(page->privacyBox->contentSize().height, BH);

    eng::Label* advertising = labelShowing(page->content, "Advertising >");
    eng::Label* analytics = labelShowing(page->content, "Analytics >");
    ASSERT_TRUE(advertising && analytics);
    EXPECT_FLOAT_EQ(advertising->positionY(), BH + s + 0.8f * s);
    // With no partners the step from one heading to the next is the lower heading's height plus s
    // and 0.8 * s, 72.9. The half spacing seen with partners belongs to each partner and goes with
    // it.
    EXPECT_FLOAT_EQ(analytics->positionY(), advertising->positionY() + height(advertising) + s + 0.8f * s);
    dumpFrame("consent_page_settings_empty_lists");
}

}  // namespace
