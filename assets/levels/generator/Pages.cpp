// The generation records of the committed pages. Making a page again is a reviewed change: the
// seeds below are those whose intended solutions won when the page was made.
#include "Pages.h"

namespace levelgen {

namespace {

Composition one(const char* name, uint64_t seed) { return Composition{{name}, {seed}}; }
Composition two(const char* a, uint64_t sa, const char* b, uint64_t sb) { return Composition{{a, b}, {sa, sb}}; }
Composition three(const char* a, uint64_t sa, const char* b, uint64_t sb, const char* c, uint64_t sc) {
    return Composition{{a, b, c}, {sa, sb, sc}};
}
// Laid in a narrower part of the level: its characters stay clear of the power-up button.
Composition narrowed(Composition c, int right) {
    c.right = right;
    return c;
}

}  // namespace

const std::vector<Page>& pages() {
    static const std::vector<Page> list = {
        {"world0-0",
         0,
         {
             one("tutorial_cut", 1),
             one("tutorial_rope", 1),
             one("cut_enemy", 1),
             one("tutorial_two_ropes", 1),
             one("tutorial_high_rope", 1),
             one("tutorial_plank", 1),
             one("rope_crate", 1),
             one("bomb_blast", 1),
             one("plank_drop", 1),
             one("switch_release", 2),
             one("breakable_shelf", 1),
             one("switch_release", 1),
             two("cut_enemy", 2, "rope_crate", 2),
             one("swing_weight", 1),
             one("balloon_hold", 1),
             one("poison_drop", 1),
             one("mover_ride", 1),
             one("floating_bomb", 1),
             two("plank_drop", 2, "decoy_fixed_block", 1),
             three("bomb_blast", 6, "rope_crate", 2006, "decoy_fixed_block", 1106),
         }},
        {"world0-1",
         0,
         {
             one("tutorial_pin", 1),
             one("pin_split", 11),
             two("rope_crate", 11, "pin_split", 1011),
             one("swing_weight", 11),
             one("tutorial_trapdoor", 1),
             two("pin_split", 12, "cut_enemy", 1012),
             two("cut_enemy", 11, "pin_trapdoor", 1011),
             two("plank_drop", 13, "rope_crate", 1013),
             narrowed(two("swing_weight", 44, "cut_enemy", 1044), 160),
             one("plank_drop", 11),
             two("swing_weight", 12, "pin_split", 1012),
             two("pin_trapdoor", 11, "rope_crate", 1011),
             three("cut_enemy", 12, "rope_crate", 1012, "pin_split", 2012),
             two("plank_drop", 14, "cut_enemy", 1014),
             one("tutorial_hostage_cut", 1),
             one("tutorial_hostage_rope", 1),
             two("pin_trapdoor", 42, "cut_enemy", 1042),
             narrowed(two("hostage_beside", 22, "cut_enemy", 1022), 160),
             two("swing_weight", 21, "rope_crate", 1021),
             // Two pinned planks and a crate on a rope, within the right edge: the page's last level
             // stays clear of the power-up button.
             narrowed(three("pin_split", 101, "pin_split", 1101, "rope_crate", 2101), 165),
         }},
        {"world1-0",
         1,
         {
             // The shoot tutorials: an enemy in plain view on the ground, clear of the power-up
             // button in the bottom right corner, then a rope cut by the star.
             one("throw_direct", 25),
             one("throw_rope", 1),
             one("throw_direct", 9),
             one("throw_bomb", 1),
             one("throw_switch", 1),
             one("throw_direct", 3),
             one("throw_breakable", 1),
             one("throw_trapdoor", 1),
             one("throw_mover", 1),
             one("throw_bounce", 1),
             one("throw_hero_body", 1),
             one("throw_rope", 2),
             narrowed(one("throw_switch", 2), 160),
             one("throw_bounce", 33),
             one("throw_bomb", 10),
             one("throw_hit_count", 1),
         }},
    };
    return list;
}

const Page* findPage(const std::string& name) {
    for (const Page& p : pages()) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace levelgen
