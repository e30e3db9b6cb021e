// How well a label reads, measured from pixels as a player's eye meets it: the frame is drawn once
// with the labels and once with them hidden, and each label's text colour is compared with the
// median of the pixels under its box in the second frame, by WCAG's contrast ratio (1 to 21).
// Boxes are in frame pixels, which are points in the fixtures (design resolution = frame size).
#pragma once

#include "engine/core/Node.h"
#include "engine/text/Label.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace screens_test {

// The last frame drawn, read back once (origin bottom-left).
struct FramePixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    static FramePixels read(int width, int height) {
        FramePixels frame;
        frame.width = width;
        frame.height = height;
        frame.rgba.resize(static_cast<size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
        return frame;
    }
    eng::Color4B at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return eng::Color4B(p[0], p[1], p[2], p[3]);
    }
    // The median of each channel over the pixels of `box` that lie in the frame.
    eng::Color4B medianUnder(const eng::Rect& box) const {
        const int x0 = std::max(0, static_cast<int>(std::floor(box.origin.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(box.origin.y)));
        const int x1 = std::min(width, static_cast<int>(std::ceil(box.origin.x + box.size.width)));
        const int y1 = std::min(height, static_cast<int>(std::ceil(box.origin.y + box.size.height)));
        std::vector<int> channels[3];
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const eng::Color4B c = at(x, y);
                channels[0].push_back(c.r);
                channels[1].push_back(c.g);
                channels[2].push_back(c.b);
            }
        if (channels[0].empty()) return eng::Color4B(0, 0, 0, 0);
        auto median = [](std::vector<int>& v) {
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return static_cast<unsigned char>(v[v.size() / 2]);
        };
        return eng::Color4B(median(channels[0]), median(channels[1]), median(channels[2]), 255);
    }
};

// How many pixels of `box` (those in the frame) are within `tolerance` of `colour` in each channel.
inline int pixelsNear(const FramePixels& frame, const eng::Rect& box, const eng::Color4B& colour, int tolerance) {
    const int x0 = std::max(0, static_cast<int>(std::floor(box.origin.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.origin.y)));
    const int x1 = std::min(frame.width, static_cast<int>(std::ceil(box.origin.x + box.size.width)));
    const int y1 = std::min(frame.height, static_cast<int>(std::ceil(box.origin.y + box.size.height)));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const eng::Color4B c = frame.at(x, y);
            n += std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                 std::abs(c.b - colour.b) <= tolerance;
        }
    return n;
}

// The outline colour of every drawn picture: where it shows under a title, a figure or an object
// of the picture runs through the text.
inline const eng::Color4B kPictureInk{0x2a, 0x21, 0x31, 255};

// The frame drawn once more with `label` hidden, read back.
inline FramePixels withoutLabel(eng::Label* label, const std::function<void()>& draw, int width, int height) {
    label->setVisible(false);
    draw();
    FramePixels frame = FramePixels::read(width, height);
    label->setVisible(true);
    return frame;
}

// WCAG's relative luminance of an sRGB colour, and the contrast of two colours.
inline double relativeLuminance(const eng::Color4B& c) {
    auto linear = [](unsigned char v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
inline double contrastRatio(const eng::Color4B& a, const eng::Color4B& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A node's box on screen: its content rectangle through every transform, as the bounding box of
// its four corners.
inline eng::Rect screenBox(const eng::Node* node) {
    const eng::Size s = node->contentSize();
    const eng::Vec2 corners[] = {node->convertToWorldSpace(eng::Vec2(0, 0)),
                                 node->convertToWorldSpace(eng::Vec2(s.width, 0)),
                                 node->convertToWorldSpace(eng::Vec2(0, s.height)),
                                 node->convertToWorldSpace(eng::Vec2(s.width, s.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const eng::Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Whether two boxes share any area.
inline bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

// How many pixels of the picture's outline show in `label`'s box when the frame is drawn with the
// label hidden: 0 when the label stands clear of every figure and object of the picture under it.
inline int pictureInkUnder(eng::Label* label, const std::function<void()>& draw, int width, int height) {
    const FramePixels behind = withoutLabel(label, draw, width, height);
    return pixelsNear(behind, screenBox(label), kPictureInk, 24);
}

}  // namespace screens_test
