#include "app/connect/ConnectItem.h"
#include "app/settings/SettingsItem.h"
#include "app/settings/SettingsONOFFItem.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "tests/app/popups/ShellPopups.h"
#include "ui/buttons/MaskedButtonWithBackground.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RowParts = shell_test::ShellPopups;

template <typename Row>
std::vector<eng::Label*> labelsOf(const Row* row) {
    std::vector<eng::Label*> labels;
    for (eng::Node* child : row->children())
        if (auto* label = dynamic_cast<eng::Label*>(child)) labels.push_back(label);
    return labels;
}

const eng::Color4F kRed{1, 0, 0, 1};

// Both row kinds make their label anew at each layout (one label at a time). A settings row
// recolours its label at once; a connect row keeps the colour for its next layout.
TEST_F(RowParts, LabelsAreMadeAnewAndOnlySettingsRowsRecolourTheirsAtOnce) {
    SettingsItem* settingsRow = SettingsItem::create();
    ConnectItem* connectRow = ConnectItem::create();
    ASSERT_NE(settingsRow, nullptr);
    ASSERT_NE(connectRow, nullptr);
    scene()->addChild(settingsRow);
    scene()->addChild(connectRow);
    settingsRow->setTitle("MUSIC");
    connectRow->setTitle("FACEBOOK");
    settingsRow->layoutWithWidth(200);
    connectRow->layoutWithWidth(200);
    eng::Label* settingsFirst = settingsRow->titleLabel;
    eng::Label* connectFirst = connectRow->titleLabel;
    ASSERT_NE(settingsFirst, nullptr);
    ASSERT_NE(connectFirst, nullptr);
    const eng::Color4B unset = connectFirst->textColor();

    settingsRow->setTitleColor(kRed);
    connectRow->setTitleColor(kRed);
    EXPECT_EQ(settingsFirst->textColor(), eng::Color4B(255, 0, 0, 255));
    EXPECT_EQ(connectFirst->textColor(), unset);

    settingsRow->layoutWithWidth(200);
    connectRow->layoutWithWidth(200);
    EXPECT_NE(settingsRow->titleLabel, settingsFirst);
    EXPECT_NE(connectRow->titleLabel, connectFirst);
    EXPECT_EQ(labelsOf(settingsRow), std::vector<eng::Label*>{settingsRow->titleLabel});
    EXPECT_EQ(labelsOf(connectRow), std::vector<eng::Label*>{connectRow->titleLabel});
    EXPECT_EQ(connectRow->titleLabel->textColor(), eng::Color4B(255, 0, 0, 255));
}

// The operations nothing in the game calls still work: an icon of each kind (which narrows a
// settings row's label), and the button's two background colours.
TEST_F(RowParts, IconsAndNormalColoursOfBothRowKinds) {
    SettingsItem* settingsRow = SettingsItem::create();
    ConnectItem* connectRow = ConnectItem::create();
    scene()->addChild(settingsRow);
    scene()->addChild(connectRow);
    settingsRow->setTitle("PLAIN");
    settingsRow->layoutWithWidth(200);
    const float plainWidth = settingsRow->titleLabel->dimensions().width;
    EXPECT_FLOAT_EQ(plainWidth, 200 - 2 * 16);
    settingsRow->createIcon(IconSprite::IconViewTypeTick);
    settingsRow->createIcon(IconSprite::IconViewTypeTick);  // replaces the first
    ASSERT_NE(settingsRow->icon, nullptr);
    EXPECT_EQ(settingsRow->icon->parent(), settingsRow);
    settingsRow->layoutWithWidth(200);
    EXPECT_FLOAT_EQ(settingsRow->titleLabel->dimensions().width, plainWidth - 1.2f * 15);

    connectRow->createIcon("facebook.png");
    ASSERT_NE(connectRow->icon, nullptr);
    EXPECT_EQ(connectRow->icon->contentSize(), eng::Size(32, 32));  // the picture's own size
    connectRow->layoutWithWidth(200);
    EXPECT_EQ(connectRow->icon->contentSize(), eng::Size(1.2f * 18, 1.2f * 18));

    const eng::Color4F normal{0.1f, 0.2f, 0.3f, 1}, pressed{0.7f, 0.8f, 0.9f, 1};
    settingsRow->setNormalColor(normal, pressed);
    connectRow->setNormalColor(normal, pressed);
    for (const MaskedButtonWithBackground* button : {settingsRow->button, connectRow->button}) {
        EXPECT_EQ(button->normalBackgroundColor, normal);
        EXPECT_EQ(button->selectedBackgroundColor, pressed);
    }

    // A missing picture: an empty icon, the engine's one log line, the row still laid out.
    logs().clear();
    connectRow->createIcon("missing-icon.png");
    ASSERT_NE(connectRow->icon, nullptr);
    EXPECT_EQ(logs().count("missing-icon.png"), 1u);
    EXPECT_GT(connectRow->layoutWithWidth(200), 0);
}

// A switch row is off when made, and its tick shows exactly while it is on.
TEST_F(RowParts, TheTickShowsExactlyWhileTheSwitchIsOn) {
    SettingsONOFFItem* row = SettingsONOFFItem::create();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->icon, nullptr);
    EXPECT_FALSE(row->on);
    EXPECT_FALSE(row->icon->isVisible());
    for (bool on : {true, true, false, true}) {
        row->setOn(on);
        EXPECT_EQ(row->on, on);
        EXPECT_EQ(row->icon->isVisible(), on);
    }
}

}  // namespace
