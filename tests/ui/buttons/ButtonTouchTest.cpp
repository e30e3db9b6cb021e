/*
 * Sends touches through the engine's event dispatcher to four kinds of button and checks the
 * pressed look, the highlight flag and the number of clicks. A table of families hides the
 * differences: one function builds the button and wires its click counter, the other tells whether
 * it looks pressed, so the same test bodies run on each kind. The InteractionsManager singleton's
 * ignoreCount blocks clicks while it is above zero; it is shared by the whole process and so has
 * to go back to zero after use.
 */
#include "core/input/InteractionsManager.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/ui/ScrollView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/buttons/TextButtonWithHighlightedAlpha.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using eng::Vec2;

// The button's frame: top-left corner (100, 140), 80 x 40: it covers x 100..180, y 100..140.
const eng::Rect kFrame(100, 140, 80, 40);
// The centre of kFrame.
const Vec2 kInside(140, 120);
// Beyond both the right edge at 180 and the top edge at 140.
const Vec2 kOutside(250, 200);

// What the tests need of one button family.
struct Family {
    const char* name;
    // Builds the button under parent with its callback adding to *clicks. The callback keeps the
    // raw pointer, so the counter has to outlive the button's last touch.
    std::function<eng::Widget*(eng::Node* parent, int* clicks)> make;
    // Whether the button shows its pressed look.
    std::function<bool(eng::Widget*)> looksPressed;
};

const eng::Color4F kNormalBackground(0.2f, 0.4f, 0.6f, 1);
// As bytes this is 204, 25, 25 (0.1 × 255 = 25.5 is cut), the value the masked families look for.
// Change both together.
const eng::Color4F kPressedBackground(0.8f, 0.1f, 0.1f, 1);

std::vector<Family> families() {
    return {
        {"masked",
         [](eng::Node* parent, int* clicks) -> eng::Widget* {
             auto* b = TextMaskedButtonWithBackground::create();
             b->cornerRadius = 8;
             b->setBackgroundColors(kNormalBackground, kPressedBackground);
             b->setText("Play", "sans-serif", 16, -1);
             b->setFrame(kFrame);
             b->clickCallback = [clicks](eng::Ref*) { ++*clicks; };
             parent->addChild(b);
             return b;
         },
         [](eng::Widget* w) {
             // The cast is unchecked: it holds because looksPressed is only given buttons from
             // make in the same row.
             auto* b = static_cast<MaskedButtonWithBackground*>(w);
             return b->backgroundSprite->color() == eng::Color3B(204, 25, 25);
         }},
        {"highlighted alpha",
         [](eng::Node* parent, int* clicks) -> eng::Widget* {
             auto* b = TextButtonWithHighlightedAlpha::create();
             b->setText("Close", "sans-serif", 16, -1);
             b->setFrame(kFrame);
             b->clickCallback = [clicks](eng::Ref*) { ++*clicks; };
             parent->addChild(b);
             return b;
         },
         [](eng::Widget* w) { return w->opacity() == 76; }},
        {"masked icon",
         [](eng::Node* parent, int* clicks) -> eng::Widget* {
             auto* b = IconSpriteMaskedButtonWithBackground::create();
             b->setBackgroundColors(kNormalBackground, kPressedBackground);
             b->setType(static_cast<IconSprite::IconViewType>(1), 0.6f);
             b->setFrame(kFrame);
             b->clickCallback = [clicks](eng::Ref*) { ++*clicks; };
             parent->addChild(b);
             return b;
         },
         [](eng::Widget* w) {
             // The icon version shares the masked base class, so the background sprite's colour
             // tells its state too.
             auto* b = static_cast<MaskedButtonWithBackground*>(w);
             return b->backgroundSprite->color() == eng::Color3B(204, 25, 25);
         }},
        {"highlighted alpha icon",
         [](eng::Node* parent, int* clicks) -> eng::Widget* {
             auto* b = IconSpriteButtonWithHighlightedAlpha::create();
             b->setType(static_cast<IconSprite::IconViewType>(1), 0.6f);
             b->setFrame(kFrame);
             b->clickCallback = [clicks](eng::Ref*) { ++*clicks; };
             parent->addChild(b);
             return b;
         },
         [](eng::Widget* w) { return w->opacity() == 76; }},
    };
}

struct Phase {
    char kind;  // 'b'egan, 'm'oved, 'e'nded, 'c'ancelled
    Vec2 at;
};

// Passes one phase to the dispatcher. A kind other than 'b', 'm' or 'e' cancels the touch, and the
// position is then ignored, which is why the cancel row can leave it empty.
void inject(const Phase& p) {
    auto* d = eng::EventDispatcher::instance();
    switch (p.kind) {
        case 'b':
            d->touchBegan(p.at);
            break;
        case 'm':
            d->touchMoved(p.at);
            break;
        case 'e':
            d->touchEnded(p.at);
            break;
        default:
            d->touchCancelled();
            break;
    }
}

class ButtonTouches : public eng::testkit::EngineFixture {
  protected:
    void TearDown() override {
        // The singleton outlives the test, so a block left over would swallow the clicks of the
        // tests that follow.
        InteractionsManager::sharedInstance()->ignoreCount = 0;
        EngineFixture::TearDown();
    }
};

TEST_F(ButtonTouches, ClickSequences) {
    struct Case {
        const char* what;
        // The value given to ignoreCount for the whole case.
        int blocks;
        std::vector<Phase> phases;
        // The pressed look after each phase.
        std::vector<bool> pressed;
        int clicks;
    };
    // A finger that leaves the button keeps the pressed look until it lifts; only the place of the
    // release decides about the click. Blocks work at a different point: the press still shows,
    // but the click is dropped.
    const Case cases[] = {
        {"tap", 0, {{'b', kInside}, {'e', kInside}}, {true, false}, 1},
        {"moves inside keep the press",
         0,
         {{'b', kInside}, {'m', {110, 105}}, {'e', {110, 105}}},
         {true, true, false},
         1},
        {"drag out and release: cancelled",
         0,
         {{'b', kInside}, {'m', kOutside}, {'e', kOutside}},
         {true, true, false},
         0},
        {"drag out and back: still a click",
         0,
         {{'b', kInside}, {'m', kOutside}, {'m', kInside}, {'e', kInside}},
         {true, true, true, false},
         1},
        {"system cancel", 0, {{'b', kInside}, {'c', {}}}, {true, false}, 0},
        {"begins outside", 0, {{'b', kOutside}, {'e', kInside}}, {false, false}, 0},
        {"blocked input: pressed look, no click", 1, {{'b', kInside}, {'e', kInside}}, {true, false}, 0},
        {"two blocks", 2, {{'b', kInside}, {'e', kInside}}, {true, false}, 0},
    };
    for (const Family& family : families()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(family.name) + ": " + c.what);
            InteractionsManager::sharedInstance()->ignoreCount = c.blocks;
            int clicks = 0;
            eng::Widget* button = family.make(scene(), &clicks);
            // Guards against a button that looks pressed from the start, which would make the
            // first phase pass for nothing.
            EXPECT_FALSE(family.looksPressed(button));
            for (size_t i = 0; i < c.phases.size(); ++i) {
                inject(c.phases[i]);
                EXPECT_EQ(family.looksPressed(button), c.pressed[i]) << "after phase " << i;
                // Look and flag are checked separately, since a button could change one without
                // the other.
                EXPECT_EQ(button->isHighlighted(), c.pressed[i]) << "after phase " << i;
            }
            EXPECT_EQ(clicks, c.clicks);
            // The next button has the same frame; if this one stayed, both would compete for the
            // touch.
            button->removeFromParent();
            InteractionsManager::sharedInstance()->ignoreCount = 0;
        }
    }
}

TEST_F(ButtonTouches, DisabledButtonsIgnoreTouchesAndClicks) {
    for (const Family& family : families()) {
        SCOPED_TRACE(family.name);
        int clicks = 0;
        eng::Widget* button = family.make(scene(), &clicks);
        button->setEnabled(false);
        inject({'b', kInside});
        EXPECT_FALSE(button->isHighlighted());
        inject({'e', kInside});
        // Even a click sent straight to the listener is dropped.
        if (auto* masked = dynamic_cast<MaskedButtonWithBackground*>(button)) masked->OnButtonClicked(button);
        // The families have two base classes, each with its own OnButtonClicked(). The casts pick
        // the one that fits, and the other gives null and is skipped.
        if (auto* alpha = dynamic_cast<ButtonWithHighlightedAlpha*>(button)) alpha->OnButtonClicked(button);
        EXPECT_EQ(clicks, 0);

        button->setEnabled(true);
        inject({'b', kInside});
        inject({'e', kInside});
        // Exactly 1: the button works again, and none of the attempts made while it was disabled
        // is delivered late.
        EXPECT_EQ(clicks, 1);
        button->removeFromParent();
    }
}

// A scroll view above takes the touch over: the button clears its press and does not click.
TEST_F(ButtonTouches, ScrollTakeOverClearsThePress) {
    for (const Family& family : families()) {
        SCOPED_TRACE(family.name);
        auto* scroll = eng::ScrollView::create();
        scroll->setDirection(eng::ScrollView::Direction::VERTICAL);
        scroll->setContentSize(eng::Size(320, 240));
        // The content is 600 high in a 240 high view, so there is room to scroll and a vertical
        // drag can be taken over.
        scroll->setInnerContainerSize(eng::Size(320, 600));
        scroll->setTouchEnabled(true);
        scene()->addChild(scroll);
        int clicks = 0;
        eng::Widget* button = family.make(scroll, &clicks);
        // The inner container rests at y = 240 - 600: this frame shows at y 100..140.
        dynamic_cast<FrameCompatible*>(button)->setFrame(eng::Rect(100, 500, 80, 40));
        // The middle of the button in world coordinates, (140, 120) with the container at rest.
        const Vec2 at = button->convertToWorldSpace(Vec2(40, 20));
        inject({'b', at});
        EXPECT_TRUE(family.looksPressed(button));
        // The point at y 150 lies outside the button, but ClickSequences shows that leaving alone
        // keeps the press. A cleared press here therefore comes from the scroll view.
        inject({'m', Vec2(at.x, at.y + 30)});
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_FALSE(family.looksPressed(button));
        inject({'e', Vec2(at.x, at.y + 30)});
        EXPECT_EQ(clicks, 0);
        // Takes the button away along with its parent, before the counter it points to goes out of
        // scope.
        scroll->removeFromParent();
    }
}

}  // namespace
