#pragma once

#include "TemplatePicture.h"

#include "core/drawing/UCGContext.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "themes/character/CharacterTheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drawing_fixture {

const eng::Color4B kHead(240, 200, 160, 255);
const eng::Color4B kHeadTop(40, 40, 40, 255);
const eng::Color4B kDeadHead(90, 140, 90, 255);
const eng::Color4B kWeapon(60, 60, 200, 255);
const eng::Color4B kWeaponGrip(250, 120, 0, 255);

// A 320 × 240 frame with a drawing context covering a canvas node, and a theme of height 120 whose
// template, head, dead head and weapon are fixture pictures.
class CharacterDrawing : public eng::testkit::EngineFixture {
  protected:
    CharacterDrawing() : EngineFixture(320, 240) {}

    void SetUp() override {
        EngineFixture::SetUp();
        theme_.type = "fixture";
        theme_.bodyPicture = "fixture_body.png";
        theme_.headPicture = "fixture_head.png";
        theme_.deadHeadPicture = "fixture_head_dead.png";
        theme_.weaponPicture = "fixture_weapon.png";
        theme_.updateSizes(120.0f);
        ASSERT_TRUE(template_picture::writeTemplate(tempPath(theme_.bodyPicture), theme_, 2.0f));
        // Heads 100 × 120: a dark band over the top fifth.
        ASSERT_TRUE(eng::testkit::writePng(tempPath(theme_.headPicture), 100, 120,
                                           [](int, int y) { return y < 24 ? kHeadTop : kHead; }));
        ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath(theme_.deadHeadPicture), 100, 120, kDeadHead));
        // A weapon 20 × 60 whose lowest sixth (the grip) is orange.
        ASSERT_TRUE(eng::testkit::writePng(tempPath(theme_.weaponPicture), 20, 60,
                                           [](int, int y) { return y >= 50 ? kWeaponGrip : kWeapon; }));
        theme_.loadSprites();
        ASSERT_TRUE(theme_.bodyTexture);
        regions_ = template_picture::regionsOf(theme_);
    }

    // A context over a canvas as large as the frame, on an optional solid background.
    Utils::UCGContext* makeContext(bool whiteBackground = false) {
        if (whiteBackground) scene()->addChild(eng::ColorLayer::create({255, 255, 255, 255}, 320, 240));
        eng::Node* canvas = eng::Node::create();
        canvas->setContentSize(eng::Size(320, 240));
        scene()->addChild(canvas);
        return Utils::UCGContext::createWithParent(canvas);
    }

    // The sprites drawn into the context so far, in the order added.
    static std::vector<eng::Sprite*> sprites(Utils::UCGContext* context) {
        std::vector<eng::Sprite*> found;
        for (eng::Node* child : context->getDrawable()->children()) {
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) found.push_back(sprite);
        }
        return found;
    }

    // The image rectangle (y down from the top) a centred sprite of `context` covers.
    static eng::Rect imageRect(Utils::UCGContext* context, const eng::Sprite* sprite) {
        const eng::Size size = sprite->contentSize();
        return eng::Rect(sprite->position().x - size.width / 2,
                         context->contentSize().height - sprite->position().y - size.height / 2, size.width,
                         size.height);
    }

    // The frame pixel at an image point of the context (y down from the top).
    eng::Color4B imagePixel(float x, float y) const {
        return pixel(static_cast<int>(x), static_cast<int>(240.0f - y));
    }

    const template_picture::Region& region(const std::string& name) const {
        return template_picture::regionNamed(regions_, name);
    }

    CharacterTheme theme_;
    std::vector<template_picture::Region> regions_;
};

inline ::testing::AssertionResult sameRect(const eng::Rect& actual, const eng::Rect& expected) {
    const float t = 1e-3f;
    if (std::abs(actual.origin.x - expected.origin.x) < t &&
        std::abs(actual.origin.y - expected.origin.y) < t &&
        std::abs(actual.size.width - expected.size.width) < t &&
        std::abs(actual.size.height - expected.size.height) < t) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "rect (" << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width << ", "
           << actual.size.height << ") expected (" << expected.origin.x << ", " << expected.origin.y << ", "
           << expected.size.width << ", " << expected.size.height << ")";
}

inline eng::Rect grown(const eng::Rect& r, float margin) {
    return eng::Rect(r.origin.x - margin, r.origin.y - margin, r.size.width + 2 * margin,
                     r.size.height + 2 * margin);
}

}  // namespace drawing_fixture
