/*
 * Lays a level out in a runner at a given screen size and reports what its in-level buttons cover.
 * An entry is unpacked by entryBreaches and handed to buttonBreaches, which collects the button
 * boxes once and tests the characters, the ropes and the solution's moves against them. The
 * helpers bring node, view and shape boxes into level points first, which is what makes them
 * comparable. For callers that need only the boxes, buttonBoxes gathers them over the sizes in
 * buttonScreens.
 */
#include "assets/levels/solver/ButtonRule.h"

#include "desktop/runner/LevelRun.h"
#include "engine/core/Node.h"
#include "engine/text/Label.h"
#include "play/characters/KillablePart.h"
#include "play/characters/Killer.h"
#include "play/characters/Victim.h"
#include "play/elements/CuttableRope.h"
#include "play/powerup/PowerUpView.h"
#include "play/view/GameView.h"
#include "play/view/LifePolygon.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/SpriteMaskedButtonWithBackground.h"

#include <algorithm>
#include <cmath>

namespace solver {

namespace {

// The box starts inside out, so the first point added sets all four edges. Until then left exceeds
// right, which is how empty() tells that nothing was added.
struct Bounds {
    LevelBox box{1e9f, 1e9f, -1e9f, -1e9f};
    void add(eng::Vec2 p) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    bool empty() const { return box.left > box.right; }
};

// A node's content box as the view sees it, in level points.
LevelBox nodeBox(const runner::LevelRun& run, const eng::Node& node) {
    const GameView& view = run.view();
    const eng::Size s = node.contentSize();
    Bounds b;
    // All four corners are converted because a turned node needs them: the result is the upright
    // box around the turned one.
    for (const eng::Vec2 corner : {eng::Vec2(0, 0), eng::Vec2(s.width, 0), eng::Vec2(0, s.height), eng::Vec2(s.width, s.height)})
        b.add(run.toLevel(view.convertToNodeSpace(node.convertToWorldSpace(corner))));
    return b.box;
}

// A box of view points centred at `centre`, in level points.
LevelBox viewBox(const runner::LevelRun& run, eng::Vec2 centre, eng::Size size) {
    // Two opposite corners are enough for a box that is upright in the view, and Bounds sorts out
    // which of them is lower or further left.
    Bounds b;
    b.add(run.toLevel(centre - eng::Vec2(0.5f * size.width, 0.5f * size.height)));
    b.add(run.toLevel(centre + eng::Vec2(0.5f * size.width, 0.5f * size.height)));
    return b.box;
}

// A shape's local box turned and placed where it stands, in level points.
LevelBox shapeBox(const runner::LevelRun& run, Shapes::Shape& shape) {
    const eng::Rect local = shape.containingBox();
    // The rotation is in radians, counter-clockwise: at a quarter turn c = 0 and s = 1, so the
    // local point (10, 0) lands at (0, 10) from the shape's position. The result is the upright
    // box around the turned one, so it can be larger than the shape.
    const float c = std::cos(shape.rotation), s = std::sin(shape.rotation);
    Bounds b;
    for (const eng::Vec2 p : {eng::Vec2(local.minX(), local.minY()), eng::Vec2(local.maxX(), local.minY()),
                              eng::Vec2(local.minX(), local.maxY()), eng::Vec2(local.maxX(), local.maxY())})
        b.add(run.toLevel(shape.position + eng::Vec2(c * p.x - s * p.y, s * p.x + c * p.y)));
    return b.box;
}

std::string screenName(const Screen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The play view at `screen` with the level's place and par, as the level scene lays it out.
runner::LevelRunSettings layoutSettings(const Screen& screen, int world, int index, int par) {
    runner::LevelRunSettings settings;
    settings.width = screen.width;
    settings.height = screen.height;
    settings.par = par;
    // A negative world means the level has no place in a world; the number itself is then held at
    // 0.
    settings.hasWorld = world >= 0;
    settings.world = std::max(world, 0);
    settings.index = index;
    settings.reuseEngine = true;
    return settings;
}

}  // namespace

// Each edge narrows the stretch t0..t1 of the segment a + t * d that can still be inside. For a
// box from (0, 0) to (10, 10) and a segment from (-5, 5) to (15, 5), the left edge gives t0 = 5/20
// = 0.25 and the right edge t1 = 15/20 = 0.75, so it crosses. A segment of no length counts when
// its point is strictly inside.
bool LevelBox::crossedBy(eng::Vec2 a, eng::Vec2 b) const {
    // Liang–Barsky clipping against the open box.
    float t0 = 0.0f, t1 = 1.0f;
    const eng::Vec2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - left, right - a.x, a.y - bottom, top - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0f) {
            // The segment runs parallel to this edge, so it is either on the inner side for its
            // whole length or never inside. Lying on the edge itself does not count.
            if (q[i] <= 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        // A negative p means the segment is heading inwards over this edge, so t is an entry; a
        // positive one makes it an exit.
        if (p[i] < 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        // Equality ends it too: touching a corner at a single point is no crossing.
        if (t0 >= t1) return false;
    }
    return true;
}

const std::vector<Screen>& buttonScreens() {
    static const std::vector<Screen> screens = {{320, 568}, {540, 960}, {1080, 1920}, {1080, 2340}, {1536, 2048}};
    return screens;
}

// The boxes hold only for the screen size this run was laid out at. Hidden buttons are left out,
// and the life row is one box that also covers the gaps between its icons.
std::vector<NamedBox> inLevelButtons(const runner::LevelRun& run) {
    std::vector<NamedBox> out;
    const GameView& view = run.view();
    auto add = [&](const char* name, const eng::Node* node) {
        if (node && node->isVisibleInTree()) out.push_back({name, nodeBox(run, *node)});
    };
    // The power-up view is a frame at the screen's foot; its button keeps a place of its own (its
    // stock's badge, on the button's corner, is the button's picture, not its box).
    if (view.powerUpView && view.powerUpView->isVisibleInTree()) add("power-up", view.powerUpView->button);
    add("help", view.helpButton);
    add("quit", view.quitLevelButton);
    add("restart", view.restartButton);
    // The life row: its icons where the last layout put them, or the count with its icon.
    Bounds lives;
    // A visible count label stands for the whole row, and the separate icons in view.lives are
    // then not looked at.
    if (view.lifeCountLabel && view.lifeCountLabel->isVisibleInTree()) {
        const LevelBox label = nodeBox(run, *view.lifeCountLabel);
        lives.add({label.left, label.bottom});
        lives.add({label.right, label.top});
        for (const eng::Sprite* icon : {view.lifeCountIconPar.get(), view.lifeCountIconExtra.get()}) {
            if (!icon || !icon->isVisible()) continue;
            const LevelBox b = nodeBox(run, *icon);
            lives.add({b.left, b.bottom});
            lives.add({b.right, b.top});
        }
    } else {
        for (const LifePolygon* icon : view.lives) {
            const LevelBox b = viewBox(run, icon->position, view.lifeIconSize);
            lives.add({b.left, b.bottom});
            lives.add({b.right, b.top});
        }
    }
    // Without this check a row with nothing in it would add the inside-out starting box.
    if (!lives.empty()) out.push_back({"lives", lives.box});
    return out;
}

std::vector<NamedBox> characterBoxes(const runner::LevelRun& run) {
    std::vector<NamedBox> out;
    const GameView& view = run.view();
    for (Victim* v : view.victims) {
        // The hero's body is tested first, so it keeps that name even if it is also marked as a
        // hostage. All parts of one victim get the same name, which buttonBreaches relies on to
        // report the victim once.
        const std::string kind = view.heroBody.get() == v ? "hero's body" : v->hostage ? "hostage" : "enemy";
        for (KillablePart* part : v->parts) {
            if (part) out.push_back({kind + " " + std::to_string(v->elementIndex), shapeBox(run, *part)});
        }
    }
    if (view.hero && view.hero->bodyTexture) {
        const OpenGLPolygonTexture& body = *view.hero->bodyTexture;
        out.push_back({"hero", viewBox(run, body.position, body.size)});
    }
    return out;
}

// A throw is judged by its point a alone; any other move by its whole way from a to b.
bool passesUnder(const Move& move, const LevelBox& box) {
    return move.isThrow ? box.contains(move.a) : box.crossedBy(move.a, move.b);
}

std::vector<LevelBox> buttonBoxes(const rapidjson::Value& level, int world, int index, int par) {
    std::vector<LevelBox> out;
    for (const Screen& screen : buttonScreens()) {
        runner::LevelRun run(level, layoutSettings(screen, world, index, par));
        // A screen the level cannot be laid out at adds no boxes, while buttonBreaches reports
        // that case as a breach.
        if (!run.ok()) continue;
        for (const NamedBox& b : inLevelButtons(run)) out.push_back(b.box);
    }
    return out;
}

std::vector<std::string> buttonBreaches(const rapidjson::Value& level, const Moves& solution, const Screen& screen,
                                        int world, int index, int par) {
    runner::LevelRun run(level, layoutSettings(screen, world, index, par));
    std::vector<std::string> out;
    if (!run.ok()) return {"the level cannot be laid out at " + screenName(screen)};
    const std::vector<NamedBox> buttons = inLevelButtons(run);
    // The finished text serves as the key against repeats: two parts of enemy 3 below the same
    // button both give "enemy 3 under help at 320x568", and the second is dropped.
    auto under = [&](const std::string& what, const auto& hits) {
        for (const NamedBox& b : buttons) {
            const std::string breach = what + " under " + b.name + " at " + screenName(screen);
            // A character's parts: one line for the character.
            if (hits(b.box) && std::find(out.begin(), out.end(), breach) == out.end()) out.push_back(breach);
        }
    };
    for (const NamedBox& c : characterBoxes(run)) under(c.name, [&](const LevelBox& b) { return b.overlaps(c.box); });
    int rope = 0;
    // A rope is tested as the straight line between its anchors, and its number is its place in
    // the view's list, not an element index.
    for (const CuttableRope* r : run.view().ropes) {
        const eng::Vec2 a = run.toLevel(r->anchorA), b = run.toLevel(r->anchorB);
        under("rope " + std::to_string(rope++), [&](const LevelBox& box) { return box.crossedBy(a, b); });
    }
    for (size_t k = 0; k < solution.size(); ++k) {
        const Move& m = solution[k];
        under("move " + std::to_string(k), [&](const LevelBox& box) { return passesUnder(m, box); });
    }
    return out;
}

// An entry without a solution is still checked for its characters and ropes, as the move list just
// stays empty. A solution that is there but cannot be read ends the check with that one message.
std::vector<std::string> entryBreaches(const rapidjson::Value& entry, const Screen& screen, int world, int index) {
    if (!entry.IsObject() || !entry.HasMember("j")) return {"no level object"};
    Moves solution;
    std::string why;
    if (entry.HasMember("d") && entry["d"].IsObject() && entry["d"].HasMember("solution") &&
        !movesFromScript(entry["d"]["solution"], solution, why))
        return {"the recorded solution cannot be read: " + why};
    const int par = entry.HasMember("tr") && entry["tr"].IsInt() ? entry["tr"].GetInt() : 0;
    return buttonBreaches(entry["j"], solution, screen, world, index, par);
}

}  // namespace solver
