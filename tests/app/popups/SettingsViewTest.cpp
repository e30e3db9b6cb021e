#include "app/connect/ConnectView.h"
#include "app/settings/SettingsItem.h"
#include "app/settings/SettingsONOFFItem.h"
#include "app/settings/SettingsView.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "engine/testkit/ResourceRoot.h"
#include "tests/app/popups/ShellPopups.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/consent/GDPRManagerPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using shell_test::bridgeCall;
using shell_test::Calls;
using shell_test::kOffSound;
using shell_test::kOnSound;

// The lengths the popup takes from the screen: the scale is width ÷ 320, times 0.84 on short
// screens (height under 1.51 widths) for the lengths with the small-screen factor.
struct Metrics {
    float W, H, unit, s, f, p, q, card;
    Metrics(float width, float height) : W(width), H(height) {
        const bool isShort = height / width < 1.51f;
        unit = width / 320.0f * (isShort ? 0.84f : 1.0f);
        s = 3 * unit;
        f = 15 * unit;
        p = 16 * unit;
        q = 35 * unit;
        card = std::round(width * (isShort ? 0.7f : 0.8f));
    }
};

eng::Color4B bytesOf(float r, float g, float b) {
    return {static_cast<uint8_t>(r * 255), static_cast<uint8_t>(g * 255), static_cast<uint8_t>(b * 255), 255};
}
eng::Color4B bytesOf(const eng::Color4F& c) {
    return bytesOf(c.r, c.g, c.b);
}
eng::Color4B bytesOf(const Utils::ColorManagerColor& c) {
    return bytesOf(c.red, c.green, c.blue);
}

const char* const kHapticsCall = "com.marrowkin.cpp.HapticManager.cpp_hapticIsAvailable()";

class SettingsPopup : public shell_test::ShellPopupsWithJava {
  protected:
    SettingsPopup(int width = 320, int height = 568) : ShellPopupsWithJava(width, height) {}

    void SetUp() override {
        ShellPopupsWithJava::SetUp();
        SettingsView::consentRulesApply = nullptr;
    }
    void TearDown() override {
        SettingsView::consentRulesApply = nullptr;
        ShellPopupsWithJava::TearDown();
    }
    // A popup built on a device that offers haptics (or not); the Java calls of its build are kept.
    SettingsView* build(bool haptics) {
        standin::answer("cpp_hapticIsAvailable", haptics ? "true" : "false");
        javaCalls();
        SettingsView* view = SettingsView::create();
        buildCalls = javaCalls();
        return view;
    }
    // Every present switch row shows its stored setting.
    void expectRowsShowTheSettings(const SettingsView* view) {
        const std::pair<const SettingsONOFFItem*, bool> rows[] = {
            {view->musicItem, settings->musicDisabled},
            {view->soundsItem, settings->soundsDisabled},
            {view->hapticItem, settings->hapticDisabled},
            {view->bloodItem, settings->bloodDisabled}};
        for (const auto& [row, disabled] : rows) {
            if (!row) continue;
            EXPECT_EQ(row->on, !disabled) << row->title;
            EXPECT_EQ(row->icon->isVisible(), !disabled) << row->title;
        }
    }
    Calls buildCalls;
};

struct Screen {
    int width, height;
};

class SettingsOnScreen : public SettingsPopup, public ::testing::WithParamInterface<Screen> {
  protected:
    SettingsOnScreen() : SettingsPopup(GetParam().width, GetParam().height) {}
};

// Rows bottom up from the blood row at (0, 70), each next one above by its height + s; the title
// strip on top; the two picture links in the band under the blood row. A fresh installation shows
// every row ticked; with consent rules not applying there is no consent row.
TEST_P(SettingsOnScreen, RowsFollowTheHapticsAnswerAndStackUpFromTheBloodRow) {
    const Metrics m(GetParam().width, GetParam().height);
    for (bool haptics : {true, false}) {
        SCOPED_TRACE(haptics ? "with haptics" : "without haptics");
        SettingsView* view = build(haptics);
        ASSERT_NE(view, nullptr);
        // Asked of the Java haptics class at this build.
        EXPECT_EQ(std::count(buildCalls.begin(), buildCalls.end(), kHapticsCall), 1);
        EXPECT_EQ(view->hapticItem != nullptr, haptics);
        for (const SettingsItem* absent :
             {view->gdprItem, view->connectItem, view->mediationDebuggerItem, view->noActionItem})
            EXPECT_EQ(absent, nullptr);
        view->setTheme(ThemeManager::sharedInstance()->themeForType(1));
        showAndSettle(view);
        EXPECT_EQ(view->localZOrder(), 1000);
        EXPECT_FLOAT_EQ(view->contentNode->contentSize().width, m.card);

        struct Row {
            const SettingsONOFFItem* row;
            const char* title;
        };
        std::vector<Row> bottomUp{{view->bloodItem, "BLOOD"}};
        if (haptics) bottomUp.push_back({view->hapticItem, "HAPTICS"});
        bottomUp.push_back({view->soundsItem, "SOUNDS"});
        bottomUp.push_back({view->musicItem, "MUSIC"});
        float y = 70;
        for (const Row& r : bottomUp) {
            SCOPED_TRACE(r.title);
            ASSERT_NE(r.row, nullptr);
            EXPECT_EQ(r.row->parent(), static_cast<eng::Node*>(view->contentNode));
            EXPECT_EQ(r.row->title, r.title);
            EXPECT_NEAR(r.row->fontSize, m.f, 1e-3);
            EXPECT_NEAR(r.row->padding, m.p, 1e-3);
            EXPECT_TRUE(shell_test::near(r.row->position(), eng::Vec2(0, y)));
            const eng::Label* label = r.row->titleLabel;
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->string(), r.title);
            EXPECT_NEAR(label->fontSize(), m.f, 1e-3);
            EXPECT_NEAR(label->dimensions().width, m.card - 2 * m.p - 1.2f * m.f, 1e-3);
            const float h = label->contentSize().height + 2 * m.p;
            EXPECT_TRUE(shell_test::near(r.row->contentSize(), eng::Size(m.card, h)));
            EXPECT_TRUE(shell_test::near(label->anchorPoint(), eng::Vec2(0, 0.5f)));
            EXPECT_TRUE(shell_test::near(label->position(), eng::Vec2(m.p, h / 2)));
            // The tick at the right, ticked on a fresh installation.
            ASSERT_NE(r.row->icon, nullptr);
            EXPECT_TRUE(r.row->on);
            EXPECT_TRUE(r.row->icon->isVisible());
            EXPECT_TRUE(shell_test::near(r.row->icon->contentSize(), eng::Size(1.2f * m.f, 1.2f * m.f)));
            EXPECT_TRUE(
                shell_test::near(r.row->icon->position(), eng::Vec2(m.card - m.p - 0.6f * m.f, h / 2)));
            // The button covers the row: its top-left corner at (0, h).
            EXPECT_TRUE(shell_test::near(r.row->button->anchorPoint(), eng::Vec2(0, 1)));
            EXPECT_TRUE(shell_test::near(r.row->button->position(), eng::Vec2(0, h)));
            EXPECT_TRUE(shell_test::near(r.row->button->contentSize(), eng::Size(m.card, h)));
            y += h + m.s;
        }
        // Without haptics the sounds row sits directly above the blood row.
        if (!haptics) {
            EXPECT_NEAR(view->soundsItem->position().y, 70 + view->bloodItem->contentSize().height + m.s,
                        1e-3);
        }

        const float labelHeight = view->title.label->contentSize().height;
        const float t = std::max(labelHeight, 1.25f * m.q);
        EXPECT_TRUE(shell_test::near(view->title.strip->position(), eng::Vec2(0, y)));
        EXPECT_TRUE(shell_test::near(view->title.strip->contentSize(), eng::Size(m.card, t)));
        EXPECT_TRUE(shell_test::near(view->title.label->position(), eng::Vec2(m.card / 2, t / 2)));
        EXPECT_EQ(view->title.label->string(), "Settings");  // the title keeps its case
        EXPECT_NEAR(view->title.label->fontSize(), 0.55f * m.q, 1e-3);
        EXPECT_EQ(view->title.label->textColor(), eng::Color4B(0, 0, 0, 255));
        EXPECT_NEAR(view->contentNode->contentSize().height, y + m.s + t, 1e-3);

        const std::vector<eng::ImageView*> links = pictures(view);
        ASSERT_EQ(links.size(), 2u);
        EXPECT_TRUE(shell_test::near(links[0]->position(), eng::Vec2(0.23f * m.W, 50)));
        EXPECT_TRUE(shell_test::near(links[1]->position(), eng::Vec2(0.57f * m.W, 50)));
        for (const eng::ImageView* link : links) {
            EXPECT_FLOAT_EQ(link->scale(), 1.8f);
            EXPECT_TRUE(shell_test::near(link->anchorPoint(), eng::Vec2(0.5f, 0.5f)));
        }
        if (m.W == 320) dumpFrame(haptics ? "settings_four_rows" : "settings_three_rows");
        view->hideStatic();
        step();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsOnScreen, ::testing::Values(Screen{320, 568}, Screen{480, 640}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// With the game's own tick and link pictures, at the screen sizes players have: a ticked row shows
// its tick in the title colour on the row's background and an unticked one shows none; the links
// stay in the band under the blood row, on the card and apart, so that a tap on the blood row's
// right end switches the blood.
class SettingsWithGamePictures : public SettingsOnScreen {
  protected:
    void SetUp() override {
        SettingsOnScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string game = eng::testkit::gameResourceFolder();
        const std::pair<const char*, const char*> copies[] = {{"Icons/IconViewTypeTick.png", "IconViewTypeTick.png"},
                                                              {"image/ui_yhxy.png", "image/ui_yhxy.png"},
                                                              {"image/ui_yszc.png", "image/ui_yszc.png"}};
        for (const auto& [from, to] : copies) {
            ASSERT_TRUE(std::filesystem::exists(game + from)) << from;
            std::filesystem::copy_file(game + from, tempPath(to), std::filesystem::copy_options::overwrite_existing);
        }
    }
    // The pixels of the icon's box on screen that are within `tolerance` of `colour`.
    int pixelsNear(const eng::Sprite* icon, const eng::Color4B& colour, int tolerance) const {
        const eng::Size size = icon->contentSize();
        const eng::Vec2 a = onScreen(icon, eng::Vec2(0, 0)), b = onScreen(icon, eng::Vec2(size.width, size.height));
        int n = 0;
        for (int y = static_cast<int>(std::ceil(std::min(a.y, b.y))); y < static_cast<int>(std::max(a.y, b.y)); ++y) {
            for (int x = static_cast<int>(std::ceil(std::min(a.x, b.x))); x < static_cast<int>(std::max(a.x, b.x));
                 ++x) {
                const eng::Color4B p = pixel(x, y);
                n += std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                     std::abs(p.b - colour.b) <= tolerance;
            }
        }
        return n;
    }
};

TEST_P(SettingsWithGamePictures, TicksShowInTheTitleColourAndTheLinksStayUnderTheBloodRow) {
    const Metrics m(GetParam().width, GetParam().height);
    SettingsView* view = build(false);
    ASSERT_NE(view, nullptr);
    Theme* theme = ThemeManager::sharedInstance()->themeForType(1);
    view->setTheme(theme);
    showAndSettle(view);
    dumpFrame("settings_game_pictures_" + std::to_string(GetParam().width));
    const eng::Color4B ink = bytesOf(theme->menuTextColor);
    for (const SettingsONOFFItem* row : {view->musicItem, view->soundsItem, view->bloodItem}) {
        SCOPED_TRACE(row->title);
        ASSERT_TRUE(row->on && row->icon->isVisible());
        // A tick of some strokes, not a stray pixel.
        const float side = 1.2f * m.f;
        EXPECT_GT(pixelsNear(row->icon, ink, 40), static_cast<int>(0.05f * side * side));
    }

    // The links: on the card, under the blood row, apart.
    const std::vector<eng::ImageView*> links = pictures(view);
    ASSERT_EQ(links.size(), 2u);
    const float bloodBottom = view->bloodItem->position().y;
    for (const eng::ImageView* link : links) {
        const eng::Rect box = link->boundingBox();
        EXPECT_GE(box.minX(), 0.0f);
        EXPECT_LE(box.maxX(), m.card);
        EXPECT_GE(box.minY(), 0.0f);
        EXPECT_LE(box.maxY(), bloodBottom);
    }
    EXPECT_LE(links[0]->boundingBox().maxX(), links[1]->boundingBox().minX());

    // The blood row's right end, above the privacy link: the tap switches the blood off and
    // opens no page; the tick goes.
    javaCalls();
    tapAt(onScreen(view->contentNode, eng::Vec2(links[1]->position().x, bloodBottom + 2)));
    EXPECT_TRUE(settings->bloodDisabled);
    EXPECT_EQ(count(javaCalls(), bridgeCall("openPrivacyPolicy")), 0u);
    step();
    EXPECT_FALSE(view->bloodItem->icon->isVisible());
    EXPECT_EQ(pixelsNear(view->bloodItem->icon, ink, 40), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsWithGamePictures,
                         ::testing::Values(Screen{320, 568}, Screen{540, 960}, Screen{1080, 1920},
                                           Screen{1080, 2340}, Screen{1536, 2048}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The "load_msg" box is asked for while the popup is built (W × H/2 centred at (W/2, 0.3 W): on
// 320 × 568 the pixel box 320 × 284 at left 0, top 568 − 96 − 142), and the close button closes
// it unless a level result is showing.
TEST_F(SettingsPopup, TheLoadMessageAdOpensAtTheBuildAndClosesAtTheHide) {
    for (bool resultShown : {false, true}) {
        SCOPED_TRACE(resultShown ? "a level result shows" : "no level result");
        GameLogic::instance()->resultPanelShown = resultShown;
        SettingsView* view = build(true);
        EXPECT_EQ(std::count(buildCalls.begin(), buildCalls.end(),
                             bridgeCall("openYsAd", "\"load_msg\", 320, 284, 0, 330")),
                  1);
        EXPECT_EQ(
            std::count_if(buildCalls.begin(), buildCalls.end(),
                          [](const std::string& call) { return call.find("closeAd") != std::string::npos; }),
            0);
        showAndSettle(view);
        ASSERT_NE(view->quitButton, nullptr);
        tap(view->quitButton);
        step(20);
        EXPECT_FALSE(onScene(view));
        const Calls calls = javaCalls();
        const auto closings = std::count(calls.begin(), calls.end(), bridgeCall("closeAd", "\"load_msg\""));
        if (resultShown) {
            EXPECT_EQ(closings, 0);
        } else {
            EXPECT_GE(closings, 1);
        }
        // Nothing else is asked of the Java side on the way out.
        EXPECT_EQ(static_cast<size_t>(closings), calls.size());
    }
}

// One table over the four switch rows, each tapped twice: the stored key and its value, the tick,
// the settings on/off sound (the off sound also when the sounds go off), the music and sound
// effects muted to match, and an "options" report with the world manager's parameters, the
// option's name, its new value and the value 4; every row reticked after each tap.
TEST_F(SettingsPopup, EachSwitchTapStoresItsSettingTicksSoundsAndReports) {
    SettingsView* view = build(true);
    showAndSettle(view);
    SoundManager* sounds = SoundManager::sharedInstance();
    struct Case {
        const char* name;
        SettingsONOFFItem* row;
        const char* key;
        bool SettingsManager::*disabled;
    };
    const Case cases[] = {
        {"music", view->musicItem, "MUSIC_KEY", &SettingsManager::musicDisabled},
        {"sounds", view->soundsItem, "SOUND_KEY", &SettingsManager::soundsDisabled},
        {"haptic", view->hapticItem, "HAPTIC_KEY", &SettingsManager::hapticDisabled},
        {"blood", view->bloodItem, "BLOOD_KEY", &SettingsManager::bloodDisabled},
    };
    size_t reports = 0;
    for (const Case& c : cases) {
        for (bool turnsOn : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (turnsOn ? " back on" : " off"));
            const size_t onSounds = started(kOnSound), offSounds = started(kOffSound);
            tap(c.row);
            EXPECT_EQ(settings->*c.disabled, !turnsOn);
            EXPECT_EQ(stored(c.key, turnsOn), !turnsOn);
            EXPECT_EQ(c.row->on, turnsOn);
            EXPECT_EQ(c.row->icon->isVisible(), turnsOn);
            expectRowsShowTheSettings(view);
            EXPECT_EQ(started(kOnSound), onSounds + (turnsOn ? 1 : 0));
            EXPECT_EQ(started(kOffSound), offSounds + (turnsOn ? 0 : 1));
            EXPECT_EQ(sounds->effectsMuted, settings->soundsDisabled);
            EXPECT_EQ(sounds->musicMuted, settings->musicDisabled);

            ASSERT_EQ(reportsNamed("options"), ++reports);
            const AnalyticsEvent& report = sink->events().back();
            EXPECT_EQ(report.name, "options");
            EXPECT_EQ(report.flags, 4u);
            EXPECT_EQ(report.keys(),
                      (std::vector<std::string>{"cashBalance", "changeValue", "optionName", "starsTotal"}));
            EXPECT_EQ(report.parameter("optionName")->asString(), c.name);
            EXPECT_EQ(report.parameter("changeValue")->asBool(), turnsOn);
            EXPECT_EQ(report.parameter("cashBalance")->asInt(), 120);
            EXPECT_EQ(report.parameter("starsTotal")->asInt(), 0);
        }
    }
    EXPECT_EQ(sink->events().size(), reports);  // nothing else was reported
}

// While an ad has muted the music, the music switch flips and stores its setting, but the music
// stays muted either way.
TEST_F(SettingsPopup, TheMusicStaysMutedWhileAnAdMutesIt) {
    SettingsView* view = build(false);
    showAndSettle(view);
    settings->setTemporaryMusicDisabled(true);
    for (bool turnsOn : {false, true}) {
        SCOPED_TRACE(turnsOn ? "back on" : "off");
        tap(view->musicItem);
        EXPECT_EQ(settings->musicDisabled, !turnsOn);
        EXPECT_EQ(stored("MUSIC_KEY", turnsOn), !turnsOn);
        EXPECT_TRUE(SoundManager::sharedInstance()->musicMuted);
    }
    settings->setTemporaryMusicDisabled(false);
    EXPECT_FALSE(SoundManager::sharedInstance()->musicMuted);
}

// The picture links open the publisher's pages through the porting bridge and nothing else: no
// sound, no setting, no report; the popup stays.
TEST_F(SettingsPopup, ThePictureLinksOpenThePublishersPagesAndNothingElse) {
    SettingsView* view = build(true);
    showAndSettle(view);
    const std::vector<eng::ImageView*> links = pictures(view);
    ASSERT_EQ(links.size(), 2u);
    javaCalls();
    audio->clearCalls();
    sink->clear();
    const std::pair<eng::ImageView*, const char*> cases[] = {{links[0], "openUserAgreement"},
                                                             {links[1], "openPrivacyPolicy"}};
    for (const auto& [link, method] : cases) {
        SCOPED_TRACE(method);
        tap(link);
        EXPECT_EQ(javaCalls(), Calls{bridgeCall(method)});
    }
    step(20);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_TRUE(sink->events().empty());
    EXPECT_FALSE(settings->musicDisabled || settings->soundsDisabled || settings->hapticDisabled ||
                 settings->bloodDisabled);
    for (const char* key : {"MUSIC_KEY", "SOUND_KEY", "HAPTIC_KEY", "BLOOD_KEY"})
        EXPECT_TRUE(stored(key, true)) << key;
    expectRowsShowTheSettings(view);
    EXPECT_TRUE(onScene(view));
}

// When consent rules apply (never on this platform) the consent row sits between the music row
// and the title strip, as wide as the card with its title centred and wrapping; its tap opens the
// consent settings and changes no switch.
TEST_F(SettingsPopup, WhereConsentRulesApplyTheConsentRowOpensTheConsentSettings) {
    const Metrics m(320, 568);
    SettingsView::consentRulesApply = [] { return true; };
    SettingsView* view = build(true);
    ASSERT_NE(view->gdprItem, nullptr);
    EXPECT_EQ(view->gdprItem->parent(), static_cast<eng::Node*>(view->contentNode));
    EXPECT_EQ(view->gdprItem->icon, nullptr);
    EXPECT_EQ(view->gdprItem->title, "Privacy and data sharing settings of our partners");
    view->setTheme(ThemeManager::sharedInstance()->themeForType(1));
    showAndSettle(view);

    const SettingsItem* music = view->musicItem;
    const SettingsItem* consent = view->gdprItem;
    const float consentY = music->position().y + music->contentSize().height + m.s;
    EXPECT_TRUE(shell_test::near(consent->position(), eng::Vec2(0, consentY)));
    const eng::Label* label = consent->titleLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->dimensions().width, m.card - 2 * m.p, 1e-3);
    EXPECT_GT(label->contentSize().height, music->titleLabel->contentSize().height);  // wrapped
    const float h = label->contentSize().height + 2 * m.p;
    EXPECT_TRUE(shell_test::near(consent->contentSize(), eng::Size(m.card, h)));
    EXPECT_TRUE(shell_test::near(label->anchorPoint(), eng::Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(shell_test::near(label->position(), eng::Vec2(m.card / 2, h / 2)));
    const float titleY = consentY + h + m.s;
    EXPECT_TRUE(shell_test::near(view->title.strip->position(), eng::Vec2(0, titleY)));
    EXPECT_NEAR(view->contentNode->contentSize().height,
                titleY + m.s + view->title.strip->contentSize().height, 1e-3);
    dumpFrame("settings_with_consent_row");

    audio->clearCalls();
    tap(consent);
    step(30);
    EXPECT_NE(VaroManager::sharedInstance()->settingsConsentPopup, nullptr);
    bool shown = false;
    for (eng::Node* child : scene()->children()) shown = shown || dynamic_cast<GDPRManagerPopup*>(child);
    EXPECT_TRUE(shown);
    EXPECT_EQ(reportsNamed("options"), 0u);
    EXPECT_EQ(started(kOnSound) + started(kOffSound), 0u);
    expectRowsShowTheSettings(view);
    EXPECT_TRUE(onScene(view));
}

// The rows at rest take the theme's button text colour, pressed its background colour, and their
// titles its menu text colour; a connect row (made here: nothing in the game creates one) rests in
// the highlight colour. Seen on screen.
TEST_F(SettingsPopup, TheRowsTakeTheThemesColoursAtRestAndPressed) {
    const Metrics m(320, 568);
    auto theme = probeTheme();
    SettingsView* view = build(true);
    SettingsItem* connect = SettingsItem::create();
    ASSERT_NE(connect, nullptr);
    connect->setTitle("CONNECT");
    view->contentNode->addChild(connect);
    connect->addTarget([](eng::Ref*) {});
    view->connectItem = connect;
    view->setTheme(theme.get());
    showAndSettle(view);
    // The layout leaves it out: here it goes to the bottom of the card, left of the links.
    connect->layoutWithWidth(m.card);
    connect->setPosition(eng::Vec2(0, 0));
    step();

    const eng::Color4B rest = bytesOf(theme->buttonColor), pressed = bytesOf(theme->backgroundColor),
                       highlight = bytesOf(theme->highlightColor), titles = bytesOf(theme->menuTextColor);
    struct Case {
        const char* name;
        SettingsItem* row;
        eng::Color4B atRest;
    };
    const Case cases[] = {{"music", view->musicItem, rest},
                          {"sounds", view->soundsItem, rest},
                          {"haptic", view->hapticItem, rest},
                          {"blood", view->bloodItem, rest},
                          {"connect", connect, highlight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.row->titleLabel->textColor(), titles);
        // A point in the row's left padding, clear of its label.
        const eng::Vec2 probe = onScreen(c.row, eng::Vec2(8, c.row->contentSize().height / 2));
        EXPECT_TRUE(pixelNear(int(probe.x), int(probe.y), c.atRest, 3));
        eng::EventDispatcher::instance()->touchBegan(centreOnScreen(c.row));
        step();
        if (std::string(c.name) == "sounds") dumpFrame("settings_row_pressed");
        EXPECT_TRUE(pixelNear(int(probe.x), int(probe.y), pressed, 3));
        eng::EventDispatcher::instance()->touchCancelled();
        step();
        EXPECT_TRUE(pixelNear(int(probe.x), int(probe.y), c.atRest, 3));
    }
    dumpFrame("settings_themed_rows");
    EXPECT_EQ(view->quitButton->color, theme->menuTextColor);
    // Cancelled touches change nothing.
    EXPECT_EQ(reportsNamed("options"), 0u);
    expectRowsShowTheSettings(view);
}

// The rows nothing creates: every operation skips them while absent; made here, the mediation
// debugger row counts taps (the debugger opens at every fifth, doing nothing on this platform), the
// action-less row does nothing, the connect row opens the connect page in the popup's theme. A
// sender of no row does nothing.
TEST_F(SettingsPopup, TheOptionalRowsActOnlyWhenPresentAndStrangersDoNothing) {
    auto theme = probeTheme();
    SettingsView* view = build(false);
    view->setTheme(theme.get());
    showAndSettle(view);
    audio->clearCalls();
    sink->clear();
    eng::Node* stranger = eng::Node::create();
    view->buttonAction(nullptr);
    view->buttonAction(stranger);
    view->buttonAction(view->title.strip);
    EXPECT_EQ(view->tapCount, 0);

    auto addRow = [&](SettingsItem** slot, const char* title) {
        SettingsItem* row = SettingsItem::create();
        row->setTitle(title);
        view->contentNode->addChild(row);
        row->addTarget([view](eng::Ref* sender) { view->buttonAction(sender); });
        *slot = row;
        return row;
    };
    SettingsItem* debugger = addRow(&view->mediationDebuggerItem, "SDKS");
    SettingsItem* idle = addRow(&view->noActionItem, "NOTHING");
    for (int i = 1; i <= 5; ++i) {
        view->buttonAction(debugger->button);
        EXPECT_EQ(view->tapCount, i);
    }
    view->showSDKs();
    EXPECT_EQ(view->tapCount, 6);
    view->buttonAction(idle->button);
    EXPECT_EQ(view->tapCount, 6);
    step(20);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_TRUE(sink->events().empty());
    expectRowsShowTheSettings(view);

    SettingsItem* connect = addRow(&view->connectItem, "CONNECT");
    view->buttonAction(connect->button);
    ConnectView* page = nullptr;
    for (eng::Node* child : scene()->children())
        if (auto* found = dynamic_cast<ConnectView*>(child)) page = found;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->theme, theme.get());
    step(20);
    EXPECT_TRUE(onScene(view));
}

}  // namespace
