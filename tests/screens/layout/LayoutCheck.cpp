#include "tests/screens/layout/LayoutCheck.h"

#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/draw2d/ClipNode.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/platform/GLView.h"
#include "engine/text/Font.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

#include <GLES2/gl2.h>
#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace layout {

namespace {

enum class ItemKind { Label, Icon, Button };

// A label, icon or button as the frame shows it.
struct Item {
    ItemKind kind;
    eng::Node* node;
    // In screen points: the whole box, and the part its clipping ancestors let show.
    eng::Rect box, shown;
    // The nearest ancestor that draws a background (null: none), and its box.
    const eng::Node* card;
    eng::Rect cardBox;
    // The card is a clipping mask: what leaves it is cut off.
    bool cardClips;
    // The nearest button at or above the node (for a button: itself).
    const eng::Node* button;
    size_t drawIndex;
};

struct Walk {
    const CheckOptions& options;
    eng::Rect screen;
    std::vector<Item> items;
    size_t drawn = 0;
    // The draw index of the last full-screen dim or sheet: what is drawn before it is behind a
    // popup, out of the player's reach.
    size_t coveredBefore = 0;
};

struct Context {
    // The intersection of the clipping ancestors' regions (everywhere at the top).
    eng::Rect clip;
    const eng::Node* card = nullptr;
    eng::Rect cardBox;
    bool cardClips = false;
    const eng::Node* button = nullptr;
};

eng::Rect boundsOf(const eng::Mat4& transform, const eng::Rect& local) {
    const eng::Vec2 corners[4] = {{local.minX(), local.minY()}, {local.maxX(), local.minY()},
                                  {local.minX(), local.maxY()}, {local.maxX(), local.maxY()}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const eng::Vec2& c : corners) {
        const eng::Vec2 p = transform.transformPoint(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

eng::Rect contentBox(const eng::Node* node) {
    const eng::Size size = node->contentSize();
    return boundsOf(node->nodeToWorldTransform(), eng::Rect(0, 0, size.width, size.height));
}

// Empty (negative size) when the two do not meet.
eng::Rect intersection(const eng::Rect& a, const eng::Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool isEmpty(const eng::Rect& r) {
    return r.size.width <= 0 || r.size.height <= 0;
}

bool inside(const eng::Rect& inner, const eng::Rect& outer, float slack) {
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

bool overlapsBeyond(const eng::Rect& a, const eng::Rect& b, float slack) {
    const eng::Rect both = intersection(a, b);
    return both.size.width > slack && both.size.height > slack;
}

// Where the glyphs' ink lies in the label's box, in node space; the box when it shows no glyph.
eng::Rect inkRect(const eng::Label* label) {
    const eng::TextLayout& text = label->textLayout();
    const eng::Size size = label->contentSize();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const eng::PlacedGlyph& g : text.glyphs) {
        if (!g.glyph || g.glyph->width <= 0 || g.glyph->height <= 0) continue;
        x0 = std::min(x0, g.x);
        x1 = std::max(x1, g.x + static_cast<float>(g.glyph->width));
        // Glyphs are placed downwards from the box's top.
        y0 = std::min(y0, size.height - g.y - static_cast<float>(g.glyph->height));
        y1 = std::max(y1, size.height - g.y);
    }
    if (x1 < x0) return eng::Rect(0, 0, size.width, size.height);
    // Text outside a fixed box is cut off.
    return intersection(eng::Rect(x0, y0, x1 - x0, y1 - y0), eng::Rect(0, 0, size.width, size.height));
}

bool isLabel(const eng::Node* node) {
    const auto* label = dynamic_cast<const eng::Label*>(node);
    return label && label->string().find_first_not_of(" \t\n") != std::string::npos && !label->textLayout().glyphs.empty();
}

bool drawsBackground(const eng::Node* node) {
    if (dynamic_cast<const eng::ColorLayer*>(node) || dynamic_cast<const eng::VectorNode*>(node) ||
        dynamic_cast<const eng::ClipNode*>(node))
        return true;
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) return sprite->texture() != nullptr;
    if (const auto* layout = dynamic_cast<const eng::Layout*>(node))
        return layout->backGroundColorType() == eng::Layout::BackGroundColorType::SOLID &&
               layout->backGroundColorOpacity() > 0;
    return false;
}

bool isButton(const eng::Node* node, const eng::Rect& box, const eng::Rect& screen) {
    const auto* widget = dynamic_cast<const eng::Widget*>(node);
    if (!widget || !widget->isTouchEnabled() || dynamic_cast<const eng::Layout*>(node)) return false;
    // A full-screen widget (a popup that swallows touches) is no button.
    return box.size.width * box.size.height < 0.8f * screen.size.width * screen.size.height;
}

// A masked view's border is its outline, a band just inside it, not a picture laid over what the
// view holds: the sprite spans the whole view but draws only the band. Text the band does cross
// still shows as hidden in the frame.
bool isBorder(const eng::Node* node) {
    const auto* view = dynamic_cast<const MaskedView*>(node->parent());
    return view && view->borderSprite && static_cast<const eng::Node*>(view->borderSprite) == node;
}

bool isIcon(const eng::Node* node, const eng::Rect& box, const eng::Rect& screen) {
    const auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    if (!sprite || !sprite->texture() || isBorder(node)) return false;
    // Pictures larger than this are backdrops, cards and characters.
    const float limit = 0.25f * std::min(screen.size.width, screen.size.height);
    return box.size.width <= limit && box.size.height <= limit && box.size.width > 0 && box.size.height > 0;
}

// A layer over the whole screen dark or opaque enough to put what lies behind it out of play.
bool covers(const eng::Node* node, const eng::Rect& box, const eng::Rect& screen, float slack) {
    if (!inside(screen, box, slack)) return false;
    float alpha = node->displayedOpacity() / 255.0f;
    if (const auto* panel = dynamic_cast<const BackgroundColorView*>(node)) alpha *= panel->fillColor.a;
    else if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node); !sprite || !sprite->texture())
        if (!dynamic_cast<const eng::ColorLayer*>(node)) return false;
    return alpha >= 96 / 255.0f;
}

// The region a clipping node lets its children show in.
eng::Rect clipRegion(const eng::Node* node) {
    if (const auto* clip = dynamic_cast<const eng::ClipNode*>(node)) {
        if (clip->isInverted()) return eng::Rect(-1e15f, -1e15f, 2e15f, 2e15f);
        if (const eng::Node* stencil = clip->stencil()) {
            const eng::Size size = stencil->contentSize();
            if (size.width > 0 && size.height > 0) {
                const eng::Mat4 transform = node->nodeToWorldTransform() * stencil->nodeToParentTransform();
                return boundsOf(transform, eng::Rect(0, 0, size.width, size.height));
            }
        }
    }
    return contentBox(node);
}

bool isIgnored(const eng::Node* node, const CheckOptions& options) {
    return std::find(options.ignored.begin(), options.ignored.end(), node) != options.ignored.end();
}

void visit(Walk& walk, eng::Node* node, Context context) {
    if (!node->isVisible() || isIgnored(node, walk.options)) return;
    const bool faded = node->displayedOpacity() == 0;
    node->sortAllChildren();
    const auto& children = node->children();
    size_t i = 0;

    // What the node is to its own children.
    Context inner = context;
    const eng::Rect box = contentBox(node);
    if (auto* clip = dynamic_cast<eng::ClipNode*>(node)) {
        inner.clip = intersection(inner.clip, clipRegion(clip));
    } else if (auto* layout = dynamic_cast<eng::Layout*>(node); layout && layout->isClippingEnabled()) {
        inner.clip = intersection(inner.clip, box);
    }
    if (drawsBackground(node) && !faded) {
        inner.card = node;
        inner.cardBox = dynamic_cast<eng::ClipNode*>(node) ? clipRegion(node) : box;
        inner.cardClips = dynamic_cast<eng::ClipNode*>(node) != nullptr;
    }
    const bool button = isButton(node, box, walk.screen);
    if (button) inner.button = node;

    for (; i < children.size() && children[i]->localZOrder() < 0; ++i) visit(walk, children[i], inner);
    const size_t index = walk.drawn++;
    if (!faded && covers(node, box, walk.screen, walk.options.slack) && !walk.items.empty()) walk.coveredBefore = index;
    if (!faded) {
        const bool label = isLabel(node);
        const bool icon = !label && !button && isIcon(node, box, walk.screen);
        if (label || icon || button) {
            Item item{label ? ItemKind::Label : icon ? ItemKind::Icon : ItemKind::Button,
                      node,
                      box,
                      box,
                      context.card,
                      context.cardBox,
                      context.cardClips,
                      button ? node : context.button,
                      index};
            if (label) item.box = boundsOf(node->nodeToWorldTransform(), inkRect(static_cast<eng::Label*>(node)));
            item.shown = intersection(item.box, context.clip);
            // Wholly outside its clipping or the screen: not shown, not reported.
            if (!isEmpty(intersection(item.shown, walk.screen))) walk.items.push_back(item);
        }
    }
    for (; i < children.size(); ++i) visit(walk, children[i], inner);
}

std::string boxText(const eng::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0f,%.0f %.0fx%.0f", r.minX(), r.minY(), r.size.width, r.size.height);
    return text;
}

bool isAncestor(const eng::Node* ancestor, const eng::Node* node) {
    for (const eng::Node* n = node ? node->parent() : nullptr; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

bool partOf(const eng::Node* node, const eng::Node* button) {
    return node == button || isAncestor(button, node);
}

// The frame buffer, bottom row first, RGBA.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

Frame readFrame() {
    Frame frame;
    const eng::Size size = eng::Director::instance()->view()->frameSize();
    frame.width = static_cast<int>(size.width);
    frame.height = static_cast<int>(size.height);
    frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    return frame;
}

struct Rgb {
    double r, g, b;
};

double luminanceOf(const Rgb& c) {
    return relativeLuminance(c.r, c.g, c.b);
}

// The colour of median luminance among the pixels under `box` (screen points); false when none.
bool medianUnder(const Frame& frame, const eng::Rect& box, const eng::Rect& screen, Rgb& out) {
    const float sx = static_cast<float>(frame.width) / screen.size.width;
    const float sy = static_cast<float>(frame.height) / screen.size.height;
    const int x0 = std::max(0, static_cast<int>(std::floor((box.minX() - screen.minX()) * sx)));
    const int x1 = std::min(frame.width, static_cast<int>(std::ceil((box.maxX() - screen.minX()) * sx)));
    const int y0 = std::max(0, static_cast<int>(std::floor((box.minY() - screen.minY()) * sy)));
    const int y1 = std::min(frame.height, static_cast<int>(std::ceil((box.maxY() - screen.minY()) * sy)));
    std::vector<std::pair<double, Rgb>> under;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * static_cast<size_t>(frame.width) + x) * 4];
            const Rgb c{double(p[0]), double(p[1]), double(p[2])};
            under.emplace_back(luminanceOf(c), c);
        }
    if (under.empty()) return false;
    std::nth_element(under.begin(), under.begin() + static_cast<long>(under.size() / 2), under.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    out = under[under.size() / 2].second;
    return true;
}

// A colour drawn at `alpha` over `behind`.
Rgb over(const Rgb& colour, double alpha, const Rgb& behind) {
    return {alpha * colour.r + (1 - alpha) * behind.r, alpha * colour.g + (1 - alpha) * behind.g,
            alpha * colour.b + (1 - alpha) * behind.b};
}

// The share of the label's ink that changes the frame: about 1 when nothing covers it.
double shownShare(const eng::Label& label, const Item& item, const Frame& without, const Frame& with,
                  const eng::Rect& screen) {
    const eng::Rect local = inkRect(&label);
    if (local.size.width <= 0 || local.size.height <= 0) return 1;
    // Only what the clipping and the screen let show counts, glyph pixel by glyph pixel: a text's
    // ink is not spread evenly over its box, and a row cut by a list's edge shows only its top.
    const eng::Rect box = intersection(item.shown, screen);
    const eng::Mat4 toScreen = label.nodeToWorldTransform();
    const float height = label.contentSize().height;
    size_t inked = 0;
    for (const eng::PlacedGlyph& g : label.textLayout().glyphs) {
        if (!g.glyph || g.glyph->width <= 0) continue;
        const int w = g.glyph->width;
        for (size_t i = 0; i < g.glyph->coverage.size(); ++i) {
            if (g.glyph->coverage[i] < 160) continue;
            const float x = g.x + static_cast<float>(static_cast<int>(i) % w) + 0.5f;
            const float y = height - g.y - static_cast<float>(static_cast<int>(i) / w) - 0.5f;
            const eng::Vec2 at = toScreen.transformPoint(eng::Vec2(x, y));
            inked += box.containsPoint(at);
        }
    }
    const float sx = static_cast<float>(with.width) / screen.size.width;
    const float sy = static_cast<float>(with.height) / screen.size.height;
    const double scale = item.box.size.width * item.box.size.height / (local.size.width * local.size.height) * sx * sy;
    const double expected = inked * scale;
    if (expected < 24) return 1;
    const int x0 = std::max(0, static_cast<int>(std::floor((box.minX() - screen.minX()) * sx)));
    const int x1 = std::min(with.width, static_cast<int>(std::ceil((box.maxX() - screen.minX()) * sx)));
    const int y0 = std::max(0, static_cast<int>(std::floor((box.minY() - screen.minY()) * sy)));
    const int y1 = std::min(with.height, static_cast<int>(std::ceil((box.maxY() - screen.minY()) * sy)));
    size_t changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(with.width) + x) * 4;
            const int d = std::abs(with.pixels[at] - without.pixels[at]) + std::abs(with.pixels[at + 1] - without.pixels[at + 1]) +
                          std::abs(with.pixels[at + 2] - without.pixels[at + 2]);
            changed += d > 48;
        }
    return changed / expected;
}

void checkContrast(Walk& walk, std::vector<Finding>& findings) {
    std::vector<eng::Label*> labels;
    for (const Item& item : walk.items)
        if (item.kind == ItemKind::Label) labels.push_back(static_cast<eng::Label*>(item.node));
    if (labels.empty()) return;
    eng::Director* director = eng::Director::instance();
    for (eng::Label* label : labels) label->setVisible(false);
    director->drawScene();
    const Frame behind = readFrame();
    for (eng::Label* label : labels) label->setVisible(true);
    director->drawScene();
    const Frame shown = readFrame();

    for (const Item& item : walk.items) {
        if (item.kind != ItemKind::Label) continue;
        const auto* label = static_cast<const eng::Label*>(item.node);
        Rgb background{};
        if (!medianUnder(behind, intersection(item.shown, walk.screen), walk.screen, background)) continue;
        const eng::Color4B& text = label->textColor();
        const eng::Color3B& tint = label->displayedColor();
        const double alpha = text.a / 255.0 * label->displayedOpacity() / 255.0;
        const Rgb ink = over({text.r * tint.r / 255.0, text.g * tint.g / 255.0, text.b * tint.b / 255.0}, alpha,
                             background);
        const double ratio = contrastRatio(luminanceOf(ink), luminanceOf(background));
        if (ratio >= walk.options.minimumContrast) {
            // Legible colours, but is the text there? Whatever is drawn over it hides it.
            const double showing = shownShare(*label, item, behind, shown, walk.screen);
            if (showing < 0.5) {
                char detail[96];
                std::snprintf(detail, sizeof detail, "%.0f%% of its text shows", 100 * showing);
                findings.push_back({FindingKind::LabelCovered, nodePath(item.node), "something drawn over it", detail});
            }
            continue;
        }
        // A shadow (or outline) that stands out from the text carries it.
        if (label->isShadowEnabled()) {
            const eng::Color4B& s = label->shadowColor();
            const double shadowAlpha = s.a / 255.0 * label->displayedOpacity() / 255.0;
            const Rgb shadow = over({double(s.r), double(s.g), double(s.b)}, shadowAlpha, background);
            if (shadowAlpha >= 0.5 &&
                contrastRatio(luminanceOf(ink), luminanceOf(shadow)) >= walk.options.minimumContrast)
                continue;
        }
        char detail[160];
        std::snprintf(detail, sizeof detail, "contrast %.2f:1, text %02X%02X%02X on %02X%02X%02X", ratio,
                      static_cast<int>(std::lround(ink.r)), static_cast<int>(std::lround(ink.g)),
                      static_cast<int>(std::lround(ink.b)), static_cast<int>(std::lround(background.r)),
                      static_cast<int>(std::lround(background.g)), static_cast<int>(std::lround(background.b)));
        findings.push_back({FindingKind::LowContrast, nodePath(item.node), "", detail});
    }
}

}  // namespace

const char* kindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::OffScreen: return "off the screen";
        case FindingKind::OffCard: return "off its card";
        case FindingKind::LabelsOverlap: return "labels overlap";
        case FindingKind::LabelOverButton: return "label over a button";
        case FindingKind::LabelCovered: return "label covered";
        case FindingKind::CaptionTooLarge: return "caption larger than its button";
        case FindingKind::LowContrast: return "low contrast";
    }
    return "?";
}

std::string Finding::text() const {
    std::string line = std::string(kindName(kind)) + ": " + path;
    if (!other.empty()) line += " | " + other;
    if (!detail.empty()) line += " (" + detail + ")";
    return line;
}

double relativeLuminance(double r, double g, double b) {
    auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::string nodePath(const eng::Node* node) {
    std::vector<std::string> parts;
    for (const eng::Node* n = node; n; n = n->parent()) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status), std::free);
        std::string part = status == 0 && demangled ? demangled.get() : typeid(*n).name();
        if (part.rfind("eng::", 0) == 0) part.erase(0, 5);
        if (!n->name().empty()) part += "#" + n->name();
        if (const auto* label = dynamic_cast<const eng::Label*>(n)) part += "'" + label->string() + "'";
        parts.push_back(part);
    }
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

std::string describe(const std::vector<Finding>& findings, const std::string& prefix) {
    std::string text;
    for (const Finding& f : findings) text += prefix + " " + f.text() + "\n";
    return text;
}

std::vector<Finding> checkLayout(eng::Node* root, const CheckOptions& options) {
    eng::Director* director = eng::Director::instance();
    Walk walk{options, eng::Rect(director->view()->visibleOrigin(), director->view()->visibleSize()), {}, 0};
    Context top;
    top.clip = eng::Rect(-1e15f, -1e15f, 2e15f, 2e15f);
    if (root) visit(walk, root, top);
    walk.items.erase(std::remove_if(walk.items.begin(), walk.items.end(),
                                    [&](const Item& item) { return item.drawIndex < walk.coveredBefore; }),
                     walk.items.end());

    std::vector<Finding> findings;
    const float slack = options.slack;
    for (const Item& item : walk.items) {
        if (!inside(item.shown, walk.screen, slack))
            findings.push_back({FindingKind::OffScreen, nodePath(item.node), "", boxText(item.box)});
        // A card as large as the screen is the screen itself, checked above.
        // A mask cuts off what leaves it; against any other card what shows is compared.
        const eng::Rect& onCard = item.cardClips ? item.box : item.shown;
        if (item.card && !inside(onCard, item.cardBox, slack) && !inside(walk.screen, item.cardBox, slack))
            findings.push_back({FindingKind::OffCard, nodePath(item.node), nodePath(item.card),
                                boxText(item.box) + " on " + boxText(item.cardBox) +
                                    (item.cardClips ? ", cut off" : "")});
        if (item.kind == ItemKind::Label && item.button && !inside(item.shown, contentBox(item.button), slack))
            findings.push_back({FindingKind::CaptionTooLarge, nodePath(item.node), nodePath(item.button),
                                boxText(item.box) + " on " + boxText(contentBox(item.button))});
    }
    for (size_t a = 0; a < walk.items.size(); ++a) {
        const Item& first = walk.items[a];
        if (first.kind != ItemKind::Label) continue;
        for (size_t b = 0; b < walk.items.size(); ++b) {
            const Item& second = walk.items[b];
            if (a == b || !overlapsBeyond(first.shown, second.shown, slack)) continue;
            if (second.kind == ItemKind::Label) {
                if (b < a) continue;  // each pair once
                const auto* x = static_cast<const eng::Label*>(first.node);
                const auto* y = static_cast<const eng::Label*>(second.node);
                // Copies of one text a point or two apart draw its outline.
                const bool outline = x->string() == y->string() &&
                                     std::fabs(first.box.midX() - second.box.midX()) < 4 &&
                                     std::fabs(first.box.midY() - second.box.midY()) < 4;
                if (!outline)
                    findings.push_back({FindingKind::LabelsOverlap, nodePath(first.node), nodePath(second.node),
                                        boxText(first.box) + " and " + boxText(second.box)});
            } else if (second.kind == ItemKind::Button) {
                // A caption laid on its button from beside it (the two share a parent, the text is
                // drawn after the button and lies wholly on it) belongs to it.
                const bool caption = first.node->parent() == second.node->parent() &&
                                     first.drawIndex > second.drawIndex && inside(first.shown, second.shown, slack);
                if (!partOf(first.node, second.node) && !caption)
                    findings.push_back({FindingKind::LabelOverButton, nodePath(first.node), nodePath(second.node),
                                        boxText(first.box) + " on " + boxText(second.box)});
            } else if (!(first.button && partOf(second.node, first.button)) && !isAncestor(second.node, first.node)) {
                // A picture drawn first that holds the whole text is its backdrop; any other picture
                // across a text, over or under it, makes it hard to read.
                const bool under = second.drawIndex > first.drawIndex;
                if (under || !inside(first.shown, second.shown, slack))
                    findings.push_back({FindingKind::LabelCovered, nodePath(first.node), nodePath(second.node),
                                        boxText(first.box) + (under ? " under " : " over ") + boxText(second.box)});
            }
        }
    }
    if (options.contrast) checkContrast(walk, findings);
    return findings;
}

}  // namespace layout
