#include "Flavour.h"

#include "GeneratorRandom.h"
#include "Templates.h"
#include "model/levels/WorldDescriptor.h"

#include <algorithm>

namespace levelgen {

namespace {

// The catalogue's theme types that have a flavour.
constexpr int kPirate = 16;
constexpr int kViking = 21;
constexpr int kCastle = 11;
constexpr int kMars = 10;
constexpr int kLaboratory = 24;

// Drawn this many times as often as a template without the flavour: enough that a theme still
// shows among all the families a late page allows.
constexpr int kFavouredWeight = 6;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The width proposals fill: from the play area's left edge to the proposed right edge.
int areaWidth(int world) { return kProposedRight - playArea(world).left; }

// Draws one template of the world: weighted, among those `allowed` accepts.
const Template* draw(GeneratorRandom& r, int world, const Flavour& flavour,
                     bool (*allowed)(const Template&, int), int need, const std::set<std::string>* families) {
    std::vector<std::pair<const Template*, int>> pool;
    int total = 0;
    for (const Template& t : templates()) {
        if (t.world != world || !allowed(t, need) || (families && !families->count(t.name))) continue;
        const bool favoured = std::find(flavour.favoured.begin(), flavour.favoured.end(), t.name) != flavour.favoured.end();
        const int weight = favoured ? kFavouredWeight : 1;
        pool.emplace_back(&t, weight);
        total += weight;
    }
    if (total == 0) return nullptr;
    int pick = r.between(0, total - 1);
    for (const auto& [t, weight] : pool) {
        if (pick < weight) return t;
        pick -= weight;
    }
    return pool.back().first;
}

// A puzzle of its own: no tutorial (their strokes are the tutorials' own) and no decoy.
// A finale is a page's own hand-laid set piece, never one proposal among others.
bool handLaid(const Template& t) { return startsWith(t.name, "tutorial_") || startsWith(t.name, "finale_"); }
bool puzzle(const Template& t, int) { return !handLaid(t) && !startsWith(t.name, "decoy_"); }
bool anyBeside(const Template& t, int) { return !handLaid(t); }
bool chainLink(const Template& t, int need) { return (t.chains & need) == need; }

}  // namespace

int pageTheme(int world, int page) {
    WorldDescriptor descriptor;
    descriptor.setPosition(world);
    return descriptor.themeForPage(page);
}

Flavour flavourForTheme(int theme, int world) {
    const bool sword = world == 0;
    switch (theme) {
        case kPirate:
        case kViking:
            return {theme == kPirate ? "pirate" : "viking",
                    sword ? std::vector<std::string>{"rope_crate", "swing_weight", "hostage_beside", "poison_drop",
                                                     "decoy_hostage_rope"}
                          : std::vector<std::string>{"throw_rope", "throw_trapdoor", "throw_hero_body",
                                                     "throw_swing_cut"}};
        case kLaboratory:
            return {"laboratory", sword ? std::vector<std::string>{"switch_release", "motor_paddle", "mover_ride",
                                                                  "switch_guard", "motor_gate"}
                                        : std::vector<std::string>{"throw_switch", "throw_mover",
                                                                   "throw_switch_shelf"}};
        case kCastle:
            return {"fortress", sword ? std::vector<std::string>{"breakable_shelf", "bomb_blast", "plank_drop"}
                                      : std::vector<std::string>{"throw_breakable", "throw_hit_count", "throw_bomb",
                                                                 "throw_bomb_chain", "throw_plank_drop"}};
        case kMars:
            return {"planet", sword ? std::vector<std::string>{"floating_bomb", "inverse_lift", "balloon_hold"}
                                    : std::vector<std::string>{"throw_bounce", "throw_mover", "throw_inverse_lift",
                                                                "throw_floating_bomb"}};
        default:
            return {};
    }
}

Composition proposeComposition(int world, int page, uint64_t seed, const std::set<std::string>* allowed) {
    const Flavour flavour = flavourForTheme(pageTheme(world, page), world);
    GeneratorRandom r("page " + std::to_string(world) + "-" + std::to_string(page), seed);
    // Later pages put more side by side; the last half of a world has no single-stroke level.
    const int most = page < 2 ? 1 : page < 6 ? 2 : 3;
    const int fewest = page >= (world == 0 ? 11 : 6) ? 2 : 1;
    const int count = r.between(fewest, most);
    const int area = areaWidth(world);
    // One level in five of several instances is a chain; on the last half of a world, one in two,
    // ending on an instance that the chain sets up and that still takes a move of its own, so
    // that the chain asks for more than one move.
    const bool late = fewest == 2;
    const bool chained = count >= 2 && r.chance(late ? 50 : 20);
    for (int tries = 0; tries < 16; ++tries) {
        Composition c;
        c.chained = chained;
        c.right = kProposedRight;
        int width = 0;
        for (int k = 0; k < count; ++k) {
            const Template* t = nullptr;
            if (c.chained) {
                const int need = (k > 0 ? kChainIn : 0) | (k + 1 < count ? kChainOut : 0) |
                                 (late && k + 1 == count ? kChainSetUp : 0);
                t = draw(r, world, flavour, chainLink, need, allowed);
                // A page before the first such instance ends its chains as the early pages do.
                if (!t && (need & kChainSetUp)) t = draw(r, world, flavour, chainLink, need & ~kChainSetUp, allowed);
            } else {
                t = draw(r, world, flavour, k == 0 ? puzzle : anyBeside, 0, allowed);
            }
            if (!t) break;
            c.templates.push_back(t->name);
            c.seeds.push_back(1 + r.next() % 1000000);
            width += t->minWidth + (k > 0 ? 10 : 0);
        }
        if (static_cast<int>(c.templates.size()) != count) continue;
        if (width <= area) return c;
        // A chain too wide for the proposed edge takes the play area's whole width: the solver
        // keeps its characters and strokes clear of the power-up button's corner.
        if (c.chained && width <= playArea(world).width()) {
            c.right = playArea(world).right;
            return c;
        }
    }
    // Nothing of that many fits: a single puzzle.
    const Template* t = draw(r, world, flavour, puzzle, 0, allowed);
    return Composition{{t ? t->name : ""}, {1 + r.next() % 1000000}, false, kProposedRight};
}

}  // namespace levelgen
