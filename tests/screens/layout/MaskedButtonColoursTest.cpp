// The check over masked buttons' colours on a scene of its own: an opaque button passes, and a
// button whose normal or pressed background has any other alpha is named, shown or not.
#include "tests/screens/layout/MaskedButtonColours.h"

#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts its buttons straight into the scene, so none has a lock overlay as parent and the exemption
// for price buttons cannot hide a finding.
class MaskedButtonColours : public eng::testkit::EngineFixture {
  protected:
    MaskedButtonColours() : EngineFixture(240, 200) {}
    TextMaskedButtonWithBackground* button(const eng::Color4F& normal, const eng::Color4F& pressed) {
        TextMaskedButtonWithBackground* b = TextMaskedButtonWithBackground::create();
        b->setText("OK", "sans-serif", 16, -1);
        b->setBackgroundColors(normal, pressed);
        b->setFrame(eng::Rect(20, 60, 120, 40));
        scene()->addChild(b);
        return b;
    }
};

TEST_F(MaskedButtonColours, AnOpaqueButtonPassesAndAnyOtherAlphaIsNamed) {
    const eng::Color4F red(0.9f, 0.1f, 0.1f, 1), yellow(1, 0.75f, 0, 1);
    // This button stays in the scene for the whole test, so the single finding expected of each
    // row below also proves that an opaque one is passed over.
    button(red, yellow);
    step(1);
    EXPECT_TRUE(layout::unmeantClearMaskedButtons(scene()).empty());

    // Each row spoils one colour and keeps the other opaque, so swapped normal and pressed values
    // would fail the text match.
    const struct {
        const char* name;
        eng::Color4F normal, pressed;
        bool hidden;
        const char* alphas;
    } faults[] = {
        {"a half-clear normal colour",
         {0.9f, 0.1f, 0.1f, 0.5f},
         yellow,
         false,
         "normal alpha 0.50, pressed alpha 1.00"},
        {"a clear pressed colour", red, {1, 0.75f, 0, 0}, false, "normal alpha 1.00, pressed alpha 0.00"},
        {"a clear button not shown yet", {0, 0, 0, 0}, yellow, true, "normal alpha 0.00, pressed alpha 1.00"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        TextMaskedButtonWithBackground* b = button(f.normal, f.pressed);
        // The walk does not look at visibility, so the hidden row must be found like the others.
        b->setVisible(!f.hidden);
        step(1);
        const auto found = layout::unmeantClearMaskedButtons(scene());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].find("TextMaskedButtonWithBackground"), std::string::npos) << found[0];
        EXPECT_NE(found[0].find(f.alphas), std::string::npos) << found[0];
        // Without this the next row would find two buttons and fail its count of one.
        b->removeFromParent();
    }
}

}  // namespace
