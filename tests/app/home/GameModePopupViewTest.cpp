// The new-mode popup: its native ad, the three picture styles laid out by numbers, long texts
// that wrap and grow the card, and the ad closed by the hide.
#include "app/home/GameModePopupView.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "tests/app/home/HomeFixture.h"
#include "tests/app/screens/TextContrast.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

namespace {

using home_test::bridgeCall;
using home_test::Calls;
using home_test::Home;
using shell_test::near;

// Each test opens a real popup through open(), which fills in the texts, picture and theme and
// lets the show finish, then reads the laid-out nodes and compares them with numbers worked out by
// hand. javaCalls() hands over the bridge calls made since it was last read, so the order of
// reading decides which step a call is charged to. Tests that show several popups hide each one
// before opening the next.
class NewMode : public Home {
  protected:
    GameModePopupView* open(int style, const std::string& title, const std::string& text) {
        // Throws away calls left over from the fixture or an earlier popup, so that initCalls
        // holds just what create() sends.
        javaCalls();
        GameModePopupView* popup = GameModePopupView::create();
        initCalls = javaCalls();
        // A null result goes back to the test, whose ASSERT_NE stops it before the popup is used.
        if (!popup) return nullptr;
        popup->pictureStyle = style;
        popup->title = title;
        popup->description = text;
        popup->pictureName = "shuriken_mode.png";
        popup->setTheme(levelTheme(0));
        showAndSettle(popup);
        return popup;
    }
    // Bridge calls made during the latest create(), read before the theme is set or the popup
    // shown.
    Calls initCalls;
};

TEST_F(NewMode, TheThreePictureStylesByNumbers) {
    const float w = 256, p10 = 10;
    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        GameModePopupView* popup = open(style, "Throwing stars", "Now available");
        ASSERT_NE(popup, nullptr);
        // The ad is requested by create() itself, before the popup has a theme or a place on the
        // scene.
        EXPECT_EQ(initCalls, (Calls{bridgeCall("openYsAd", "\"load_msg\", 320, 284, 0, 330")}));
        EXPECT_EQ(popup->localZOrder(), 1000);
        ASSERT_TRUE(popup->pictureMask && popup->pictureSprite && popup->titleLabel &&
                    popup->descriptionLabel);
        // At a width of 256 the picture window is 192 high for style 1 and 179.2 for styles 0 and
        // 2.
        const float h = (style == 1 ? 0.75f : 0.7f) * w;
        const float d = popup->descriptionLabel->contentSize().height;
        EXPECT_TRUE(near(popup->descriptionLabel->position(), eng::Vec2(w / 2, p10)));
        EXPECT_TRUE(near(popup->pictureMask->contentSize(), eng::Size(w, h)));
        EXPECT_TRUE(near(popup->pictureMask->anchorPoint(), eng::Vec2(0.5f, 0)));
        EXPECT_TRUE(near(popup->pictureMask->position(), eng::Vec2(w / 2, 2 * p10 + d)));
        // The stack from the bottom up: a margin of 10, the description, another 10, then the
        // window. With a description 20 high, style 0 gives 20 + 20 + 179.2 = 219.2.
        const float top = 2 * p10 + d + h;
        EXPECT_FLOAT_EQ(popup->layoutContent(w), top);
        EXPECT_FLOAT_EQ(popup->pictureSprite->contentSize().width, w);
        if (style == 0) {
            EXPECT_TRUE(near(popup->pictureSprite->position(), eng::Vec2(w / 2, h / 2)));
        } else {
            EXPECT_TRUE(near(popup->pictureSprite->anchorPoint(), eng::Vec2(0, 0)));
            EXPECT_TRUE(near(popup->pictureSprite->position(), eng::Vec2(0, 0)));
        }
        if (style == 1) {
            // Style 1 centres the title in the window, 96 below the top; the other styles hang it
            // by its upper edge, 4.4 below the top.
            EXPECT_TRUE(near(popup->titleLabel->anchorPoint(), eng::Vec2(0.5f, 0.5f)));
            EXPECT_TRUE(near(popup->titleLabel->position(), eng::Vec2(w / 2, top - h / 2)));
        } else {
            EXPECT_TRUE(near(popup->titleLabel->anchorPoint(), eng::Vec2(0.5f, 1)));
            EXPECT_TRUE(near(popup->titleLabel->position(), eng::Vec2(w / 2, top - 0.2f * 22)));
        }
        EXPECT_TRUE(popup->quitButton->getBackground()->round);
        EXPECT_EQ(popup->quitButton->getBackground()->fillColor, eng::Color4F(1, 1, 1, 1));
        if (style == 0) dumpFrame("new_mode_popup");
        popup->hide();
        // The close call must come from hide() itself, before any frame of the closing runs. The
        // exact match also shows that nothing else crossed the bridge since create().
        EXPECT_EQ(javaCalls(), (Calls{bridgeCall("closeAd", "\"load_msg\"")}));
        step(25);
        EXPECT_FALSE(onScene(popup));
    }
}

TEST_F(NewMode, LongTextsWrapAndGrowTheCard) {
    GameModePopupView* shortOne = open(0, "Stars", "Now");
    ASSERT_NE(shortOne, nullptr);
    const float w = 256;
    // The heights are copied out before hideStatic(), since the first popup must not be read once
    // it is hidden.
    const float shortTitle = shortOne->titleLabel->contentSize().height;
    const float shortText = shortOne->descriptionLabel->contentSize().height;
    const float shortCard = shortOne->layoutContent(w);
    shortOne->hideStatic();
    GameModePopupView* longOne = open(
        0, "A very long title for a mode that needs three lines at least",
        "Collect eighty stars in the classic world and a whole new world of throwing stars opens for you");
    ASSERT_NE(longOne, nullptr);
    EXPECT_FLOAT_EQ(longOne->titleLabel->dimensions().width, w - 2 * longOne->quitSize());
    EXPECT_FLOAT_EQ(longOne->descriptionLabel->dimensions().width, w - 2 * 15);
    // A second line roughly doubles a label's height, so a factor of 1.5 detects wrapping without
    // fixing the number of lines.
    EXPECT_GT(longOne->titleLabel->contentSize().height, 1.5f * shortTitle);
    EXPECT_GT(longOne->descriptionLabel->contentSize().height, 1.5f * shortText);
    // Only the description adds height, because the title lies over the picture. If the
    // description grows from 20 to 60, the card grows by 40, however many lines the title takes.
    const float growth = longOne->descriptionLabel->contentSize().height - shortText;
    EXPECT_NEAR(longOne->layoutContent(w), shortCard + growth, 1e-3f);
    step();
    dumpFrame("new_mode_popup_long_texts");
}

// The home's announcements (style 0) with the game's own pictures: each fills its picture window,
// so the white title just inside the window's upper edge stands on the picture, not on the white
// card above a shorter picture.
TEST_F(NewMode, TheAnnouncementsPicturesFillTheirWindowUnderTheTitle) {
    // The popup is built by hand here because open() always uses the same picture.
    for (const char* picture : {"shuriken_mode.png", "games_mode.png"}) {
        SCOPED_TRACE(picture);
        GameModePopupView* popup = GameModePopupView::create();
        ASSERT_NE(popup, nullptr);
        popup->title = "Throwing stars";
        popup->description = "Now available";
        popup->pictureName = picture;
        popup->setTheme(levelTheme(0));
        showAndSettle(popup);
        ASSERT_TRUE(popup->pictureMask && popup->pictureSprite && popup->titleLabel);
        const eng::Rect window = screens_test::screenBox(popup->pictureMask);
        const eng::Rect shown = screens_test::screenBox(popup->pictureSprite);
        // Half a unit of slack absorbs rounding at both the lower and upper edges of the window.
        // The title below gets no slack and must lie wholly within the picture's height.
        EXPECT_LE(shown.origin.y, window.origin.y + 0.5f);
        EXPECT_GE(shown.origin.y + shown.size.height, window.origin.y + window.size.height - 0.5f);
        const eng::Rect title = screens_test::screenBox(popup->titleLabel);
        EXPECT_GE(title.origin.y, shown.origin.y);
        EXPECT_LE(title.origin.y + title.size.height, shown.origin.y + shown.size.height);
        popup->hideStatic();
    }
}

}  // namespace
