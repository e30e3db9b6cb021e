// The figure kit's tables: the body templates (the body atlas layout and the skins' names) and the
// heads; every dead head is its living head redrawn dead at the same size.
#include "recipes/Recipes.h"
#include "recipes/characters/Dress.h"
#include "recipes/characters/FigureScale.h"

#include <map>

namespace pictures {

namespace {

using P = Pattern;
using S = Sleeve;
using L = Legwear;
using C = Chest;

// One body template. name is the picture's path in the resource folder; its last part is also the
// key by which figureOutfit and the catalogue lookup find the body. dress is the outfit as the
// table writes it, before resolve applies the catalogue's colour.
struct BodyRow {
    const char* name;
    Dress dress;
};

// Skin tones.
const char* const kLight = "f2c29b";
// The cowboy takes kTan in both the body and the head table, and the caveman writes d9956a in
// both, which keeps a face and its body in one tone. Changing a constant moves all its rows
// together; a tone written as text has to be edited in each table.
const char* const kTan = "d99a6c";
const char* const kBrown = "a8693f";
const char* const kDark = "7a4a2a";

// Builds the whole table anew on each call, so a caller that wants many rows should go through it
// once, as characterRecipes does. Each row is a chain of calls on a fresh Dress, and what a row
// does not mention keeps the defaults. Recipes come out in the order of these rows. File names
// must differ across rows: figureOutfit stops at the first match, while characterRecipes would
// make a recipe for each.
std::vector<BodyRow> bodyTable() {
    return {
        // clang-format off
{"Characters/character_body_base.png", Dress().shirt("c9ced6").legs(L::Long, "5b6270").shoes("3a3340")},
{"Characters/armor_body.png", Dress().fromSkin().shirt("9d9c9c", P::Plates, "6c6c74").gloves("6c6c74").legs(L::Long, "8d8d95", P::Plates, "6c6c74").shoes("55555c").belt("6b4b3a")},
{"Characters/black_cop_body.png", Dress().skin(kDark).shirt("2b3550").chest(C::Badge, "e8c547").legs(L::Long, "1f2638").shoes("1b1b22").belt("1b1b22")},
{"Characters/black_suit_body.png", Dress().fromSkin().shirt("2a2a2e").chest(C::Jacket, "ffffff", "1b1b1f").legs(L::Long, "26262a").shoes("141416")},
{"Characters/blue_suit_body.png", Dress().shirt("2f5fa8").chest(C::Jacket, "ffffff", "1d2f57").legs(L::Long, "2a5596").shoes("2b2b33")},
{"Characters/brock_tamber_body.png", Dress().skin(kTan).shirt("6f7d3c").chest(C::Tank).sleeves(S::None).legs(L::Long, "4b4436").boots("3a2f25", 0.5).belt("2d2a26")},
{"Characters/caveman_body.png", Dress().fromSkin().skin("d9956a").shirt("c97a32", P::Dots, "8a4b1c").chest(C::Tank).sleeves(S::None).legs(L::Skirt, "c97a32", P::Dots, "8a4b1c").barefoot()},
{"Characters/clown_body.png", Dress().shirt("f4d03f", P::Dots, "e74c3c").chest(C::Ruff, "ffffff", "3498db").gloves("ffffff").legs(L::Long, "5dade2", P::Dots, "ffffff").shoes("e74c3c")},
{"Characters/cop_body.png", Dress().shirt("8fb3dd").chest(C::Badge, "e8c547").legs(L::Long, "27324a").shoes("1b1b22").belt("1b1b22")},
{"Characters/cowboy_body.png", Dress().skin(kTan).shirt("e8c25a", P::Check, "b5651d").chest(C::Vest, "7a4a2a").legs(L::Long, "3d5a80").boots("7a4a2a", 0.6).shoes("5a3a22").belt("5a3a22")},
{"Characters/devil_body.png", Dress().skin("d6453d").shirt("b3202a").chest(C::Collar, "2a1a1a").gloves("2a1a1a").legs(L::Long, "8e1a22").shoes("2a1a1a").belt("2a1a1a")},
{"Characters/diamond_suit_body.png", Dress().shirt("a8dff0", P::Diamonds, "ffffff").chest(C::Jacket, "ffffff", "5fb8d6").legs(L::Long, "8ccfe6", P::Diamonds, "ffffff").shoes("e8f8ff")},
{"Characters/duel_alien_body.png", Dress().skin("a77bd6").shirt("7b4fb8", P::Panels, "5a3a8c").chest(C::Disc, "cfd6de", "43e0b0").gloves("43e0b0").legs(L::Long, "6a43a0", P::Panels, "5a3a8c").shoes("3a2a5a")},
{"Characters/duel_king_body.png", Dress().shirt("b3202a").chest(C::Ermine, "f4f0e6", "2a2131").legs(L::Robe, "b3202a").belt("e0b040").shoes("e0b040")},
{"Characters/duel_king_body_2.png", Dress().shirt("3d3f9e").chest(C::Ermine, "f4f0e6", "2a2131").legs(L::Robe, "3d3f9e").belt("e0b040").shoes("6b4b3a")},
{"Characters/duel_pink_t_shirt_body.png", Dress().shirt("f28cbf").sleeves(S::Short).legs(L::Long, "3d5a80").shoes("ffffff")},
{"Characters/duel_red_t_shirt_body.png", Dress().skin(kBrown).shirt("d6453d").sleeves(S::Short).legs(L::Long, "2f2f3a").shoes("f2f2f2")},
{"Characters/duel_t_shirt_body.png", Dress().shirt("3aa0c8").sleeves(S::Short).legs(L::Long, "55606e").shoes("f2f2f2")},
{"Characters/footballer_body.png", Dress().fromSkin().shirt("e33b30").chest(C::Stripe, "ffffff", "b52a22").sleeves(S::Short).legs(L::Shorts, "ffffff").boots("e33b30", 0.7).shoes("1b1b22")},
{"Characters/gangster_body.png", Dress().shirt("5a4636", P::Pinstripe, "8a7462").chest(C::Jacket, "f2ede4", "7a1f1f").legs(L::Long, "5a4636", P::Pinstripe, "8a7462").shoes("241a14")},
{"Characters/gold_suit_body.png", Dress().shirt("d9a92e").chest(C::Jacket, "fff4d0", "8a5a10").legs(L::Long, "c99a22").shoes("6b4b1a")},
{"Characters/gray_girl_suit_body.png", Dress().shirt("8e949c").chest(C::Jacket, "ffffff", "c44d6e").legs(L::Skirt, "7d838b").shoes("2a2a2e")},
{"Characters/gray_suit_body.png", Dress().shirt("8e949c").chest(C::Jacket, "ffffff", "3a4a6a").legs(L::Long, "7d838b").shoes("2a2a2e")},
{"Characters/green_suit_body.png", Dress().shirt("3f8f4a").chest(C::Jacket, "ffffff", "e0b040").legs(L::Long, "357a40").shoes("1b2a1e")},
{"Characters/happy_tree_body.png", Dress().skin("8a5a34").shirt("8a5a34", P::Bark, "6b4226").gloves("5bb04a").legs(L::Long, "7a4e2c", P::Bark, "6b4226").shoes("5b3a20")},
{"Characters/hitman_body.png", Dress().shirt("2a2a30").chest(C::Jacket, "ffffff", "b3202a").gloves("1b1b1f").legs(L::Long, "26262a").shoes("141416")},
{"Characters/homer_body.png", Dress().shirt("d9a441", P::Zigzag, "8a5a22").plainSleeves().legs(L::Long, "6b5440").shoes("3a2a20")},
{"Characters/hostage_body.png", Dress().shirt("d8d2c4").chest(C::Rope, "c9a66b").legs(L::Long, "6f7480").shoes("4a4a52")},
{"Characters/lara_croft_body.png", Dress().skin(kTan).shirt("c8b68a").chest(C::Pockets, "c8b68a").sleeves(S::Short).legs(L::Long, "5e6b3a").boots("5a3a22", 0.6).shoes("4a2e1a").belt("5a3a22")},
{"Characters/luigi_body.png", Dress().skin("a06a3a").shirt("a06a3a", P::Feathers, "7a4e26").gloves("a06a3a").legs(L::Long, "a06a3a", P::Feathers, "7a4e26").shoes("f5a623")},
{"Characters/lumberjack_body.png", Dress().fromSkin().shirt("d32a22", P::Check, "2a1a1a").legs(L::Long, "3d5a80").boots("7a4a2a", 0.5).shoes("5a3a22").belt("5a3a22")},
{"Characters/mario_body.png", Dress().skin("f4e6b0").shirt("f4e6b0", P::Feathers, "d8c27a").gloves("f4e6b0").legs(L::Long, "f4e6b0", P::Feathers, "d8c27a").shoes("f5a623")},
{"Characters/martian_body.png", Dress().fromSkin().skin("7fd36b").shirt("41b256", P::Panels, "2e8a40").chest(C::Disc, "cfd6de", "f0e040").gloves("cfd6de").legs(L::Long, "379a4a").shoes("cfd6de")},
{"Characters/minimalist_black_body.png", Dress().skin("3a3a42").shirt("3a3a42").legs(L::Long, "3a3a42").shoes("3a3a42")},
{"Characters/minimalist_white_body.png", Dress().skin("f4f4f4").shirt("f4f4f4").legs(L::Long, "f4f4f4").shoes("f4f4f4")},
{"Characters/mummy_body.png", Dress().fromSkin().skin("efe6c8").shirt("efe6c8", P::Wraps, "b8ab86").gloves("efe6c8").legs(L::Long, "efe6c8", P::Wraps, "b8ab86").shoes("efe6c8")},
{"Characters/nicky_larson_body.png", Dress().shirt("c8a878").chest(C::Coat, "f2ede4", "5a4636").belt("8a6a40").legs(L::Long, "4a4a52").shoes("2a1a14")},
{"Characters/pirate_body.png", Dress().skin(kTan).shirt("f2ede4", P::StripesH, "c0392b").chest(C::Vest, "3e3c5c").belt("c0392b").legs(L::Long, "4a3a2e").boots("2a2a2e", 0.6).shoes("1b1b1f")},
{"Characters/prisoner_body.png", Dress().shirt("e8e8e8", P::StripesH, "3a3a44").legs(L::Long, "e8e8e8", P::StripesH, "3a3a44").shoes("3a3a44")},
{"Characters/pulp_fiction_body.png", Dress().shirt("e07b39").chest(C::Collar, "f4d6a0").legs(L::Long, "6b4a2e").shoes("3a2a20").belt("3a2a20")},
{"Characters/punk_body.png", Dress().shirt("2a2a30").chest(C::Coat, "d6453d").legs(L::Long, "3d5a80", P::Patches, "5d7aa0").boots("1b1b1f", 0.55).shoes("1b1b1f").seed(21)},
{"Characters/red_suit_body.png", Dress().shirt("c0392b").chest(C::Jacket, "ffffff", "2a2131").legs(L::Long, "a93226").shoes("2a1a1a")},
{"Characters/rick_body.png", Dress().fromSkin().shirt("e4f4f5").chest(C::Coat, "8ccfb0").legs(L::Long, "4a4a52").shoes("3a2a20")},
{"Characters/robot_suit_body.png", Dress().fromSkin().skin("b7c0c7").shirt("95a4ac", P::Panels, "6f7d86").chest(C::Disc, "f0c040", "e05a3a").gloves("6f7d86").legs(L::Long, "8a98a0", P::Panels, "6f7d86").shoes("5a666e")},
{"Characters/roman_body.png", Dress().fromSkin().skin(kTan).shirt("b70b28").chest(C::Straps, "6b4b3a", "e0b040").sleeves(S::Short).legs(L::Skirt, "b70b28", P::StripesV, "8a0a20").boots("6b4b3a", 0.8).shoes("6b4b3a").belt("c8963a")},
{"Characters/samurai_body.png", Dress().fromSkin().shirt("724e4e").chest(C::Obi, "e8e0d0", "2a3560").legs(L::Long, "2a3560", P::StripesV, "243058").shoes("e8e0d0")},
{"Characters/silver_suit_body.png", Dress().shirt("b8bec6").chest(C::Jacket, "ffffff", "4a5a7a").legs(L::Long, "a8aeb6").shoes("3a3a44")},
{"Characters/skull_body.png", Dress().skin("2a2a30").shirt("2a2a30", P::Bones, "f2f0e6").gloves("f2f0e6").legs(L::Long, "2a2a30", P::Bones, "f2f0e6").shoes("2a2a30")},
{"Characters/soldier_body.png", Dress().fromSkin().shirt("78a562", P::Camo, "4e6b3c").chest(C::Pockets).legs(L::Long, "6f9a5a", P::Camo, "4e6b3c").boots("3a3a2a", 0.5).shoes("2a2a1e").belt("4a4a32").seed(7)},
{"Characters/super_duelist_body.png", Dress().shirt("2f6fd0").chest(C::Emblem, "f4d03f", "d6453d").gloves("d6453d").legs(L::Long, "2f6fd0").boots("d6453d", 0.6).shoes("b3202a").belt("f4d03f")},
{"Characters/swimmer_body.png", Dress().shirt(kLight).sleeves(S::None).legs(L::Shorts, "e0413a", P::StripesV, "ffffff").barefoot()},
{"Characters/t_shirt_body.png", Dress().shirt("f2f2f2").sleeves(S::Short).legs(L::Long, "3d5a80").shoes("e0413a")},
{"Characters/tarvo_body.png", Dress().fromSkin().shirt("0f5560").chest(C::Obi, "e8e0d0", "1b1b1f").legs(L::Long, "0d4a54").shoes("1b1b1f")},
{"Characters/tarvo_body2.png", Dress().fromSkin().shirt("0e65b6").chest(C::Obi, "f2ede4", "1b1b1f").legs(L::Long, "0c58a0").shoes("1b1b1f")},
{"Characters/tarvo_body_pink.png", Dress().fromSkin().shirt("e158bf").chest(C::Obi, "f2ede4", "6b2a5a").legs(L::Long, "c94aa8").shoes("3a2040")},
{"Characters/trapper_body.png", Dress().fromSkin().shirt("ab8c6f", P::Fur, "8a6e54").chest(C::Buttons, "5a3a22").gloves("5a3a22").legs(L::Long, "6b4b3a").boots("4a3a2a", 0.6).shoes("3a2a1e").seed(5)},
{"Characters/underware_body.png", Dress().shirt("f4f4f4").chest(C::Tank).sleeves(S::None).legs(L::Shorts, "f28cbf", P::Dots, "ffffff").boots("f4f4f4", 0.4).shoes("f4f4f4")},
{"Characters/vampire_body.png", Dress().fromSkin().skin("e8e4f0").shirt("2a2a30").chest(C::Cape, "f2ede4", "b3202a").legs(L::Long, "26262a").shoes("141416")},
{"Characters/viking_body.png", Dress().skin("f0c8a0").shirt("5d6f82").chest(C::Vest, "b08a5a").belt("5a3a22").gloves("8a6a48").legs(L::Long, "6b5440").boots("8a6a48", 0.7).shoes("5a3a22")},
{"Characters/witch_body.png", Dress().skin("a8d08a").shirt("3a2a4e").chest(C::Laces, "e0b040").legs(L::Robe, "3a2a4e").shoes("2a2131")},
{"Characters/zombie_body.png", Dress().skin("a3b889").shirt("6f7f6a", P::Patches, "8a9a7a").sleeves(S::Short).legs(L::Long, "5a5a6a", P::Patches, "7a7a8a").shoes("3a3a3a").seed(13)},
        // clang-format on
    };
}

// One living head. look is what the table writes; resolve adds the catalogue's colours to a copy
// of it.
struct HeadRow {
    const char* name;
    Look look;
};

using H = HeadShape;
using E = Eyes;
using M = Mouth;
using Hr = Hair;
using B = Beard;
using G = Gear;

// Living heads. Dead heads are derived below: every "<base>_head_dead.png" the catalogue names is
// "<base>_head.png" drawn dead.
std::vector<HeadRow> headTable() {
    // The folder is dropped wherever a head is looked up, so the rows under Characters/ and
    // Characters/Killer/ share one set of names, and the killer_ prefix is what keeps
    // armor_head.png and killer_armor_head.png apart. A repeated name would make figureHead use
    // the first row but the dead heads the last. Removing a row that kDeadHeads relies on removes
    // its dead picture too: without normal_head.png no recipe is made for normal_head_dead.png.
    return {
        // clang-format off
{"Characters/character_head_base.png", Look()},
{"Characters/armor_head.png", Look().gear(G::KnightHelmet, "9d9c9c").eyes(E::Dots, "f0e040")},
{"Characters/caveman_head.png", Look().skin("d9956a").hair(Hr::Wild, "5a3a22").beard(B::Full).eyes(E::Angry).mouth(M::Teeth).seed(3)},
{"Characters/clown_head.png", Look().skin("f8f4ee").hair(Hr::None).gear(G::ClownWig, "e8702a", "e0202a").mouth(M::Grin).blush()},
{"Characters/cowboy_head.png", Look().skin(kTan).hair(Hr::Short, "6b4b3a").beard(B::Moustache).gear(G::CowboyHat, "8a5a34", "3a2a20").mouth(M::Flat)},
{"Characters/gangster_head.png", Look().hair(Hr::Side, "2a2a2e").beard(B::Stubble).eyes(E::Angry).mouth(M::Frown).scar()},
{"Characters/happy_tree_head.png", Look().shape(H::Tree).skin("c89a64").hair(Hr::None).gear(G::Leaf, "5bb04a").eyes(E::Round).mouth(M::Smile).blush().seed(4)},
{"Characters/hostage_head.png", Look().hair(Hr::Short, "8a6a48").eyes(E::Round).mouth(M::Open)},
{"Characters/lumberjack_head.png", Look().skin("e6b08a").hair(Hr::Short, "8a3a22").beard(B::Full).gear(G::Beanie, "d32a22", "f2f2f2")},
{"Characters/martian_head.png", Look().shape(H::Alien).skin("7fd36b").hair(Hr::None).eyes(E::Glow, "1b1b1f").mouth(M::Flat).gear(G::Antennae, "6b4b3a", "f0e040")},
{"Characters/minimalist_black_head.png", Look().skin("3a3a42").hair(Hr::None).eyes(E::Dots, "ffffff").mouth(M::None)},
{"Characters/minimalist_white_head.png", Look().skin("f4f4f4").hair(Hr::None).mouth(M::None)},
{"Characters/mummy_head.png", Look().skin("efe6c8").hair(Hr::None).gear(G::Bandages, "efe6c8").eyes(E::Glow, "d08a20").mouth(M::None)},
{"Characters/normal_head.png", Look().hair(Hr::Short, "6b4b3a")},
{"Characters/pirate_head.png", Look().skin(kTan).hair(Hr::None).gear(G::Bandana, "c0392b", "ffffff").eyes(E::Patch).beard(B::Full, "3a2a20").mouth(M::Grin)},
{"Characters/prisoner_head.png", Look().hair(Hr::Short, "3a3a3a").beard(B::Stubble).eyes(E::Angry).mouth(M::Frown)},
{"Characters/pumpkin_head.png", Look().shape(H::Pumpkin).skin("f08a24").hair(Hr::None)},
{"Characters/punk_head.png", Look().hair(Hr::Mohawk, "e0409a").eyes(E::Angry).mouth(M::Frown)},
{"Characters/rick_head.png", Look().skin("e8dcc8").hair(Hr::Wild, "f0f0f0").eyes(E::Glasses, "3a3a44").mouth(M::Flat).seed(9)},
{"Characters/roman_head.png", Look().skin(kTan).hair(Hr::None).gear(G::CrestHelmet, "c8963a", "b3202a").mouth(M::Flat)},
{"Characters/samurai_head.png", Look().skin("f0c8a0").hair(Hr::None).gear(G::Kabuto, "3a3a4a", "e0b040").beard(B::Moustache, "1b1b1f").eyes(E::Angry).mouth(M::Flat)},
{"Characters/swimmer_head.png", Look().hair(Hr::Short, "e8c25a").eyes(E::Shades, "3aa0e0")},
{"Characters/tarvo_head.png", Look().hair(Hr::None).gear(G::NinjaMask, "0f5560").eyes(E::Angry)},
{"Characters/trapper_head.png", Look().skin("e6b08a").hair(Hr::None).gear(G::FurHat, "8a6e54", "c9b89a").beard(B::Full, "6b4b3a").mouth(M::Flat)},
{"Characters/vampire_head.png", Look().skin("e8e4f0").hair(Hr::Side, "1b1b1f").eyes(E::Angry, "b3202a").mouth(M::Fangs)},
{"Characters/viking_head.png", Look().skin("f0c8a0").hair(Hr::None).gear(G::HornHelmet, "9d9c9c", "f2ede4").beard(B::Long, "d9a441").mouth(M::Flat)},
{"Characters/witch_head.png", Look().skin("a8d08a").hair(Hr::Long, "2a2131").gear(G::WitchHat, "3a2a4e", "e0b040").mouth(M::Grin)},
{"Characters/zombie_head.png", Look().skin("a3b889").hair(Hr::Short, "4a4a3a").eyes(E::Sleepy).mouth(M::Stitched).scar()},
{"Characters/Killer/killer_armor_head.png", Look().gear(G::KnightHelmet, "b5b4b4").eyes(E::Dots, "43e0ff")},
{"Characters/Killer/killer_black_cop_head.png", Look().skin(kDark).hair(Hr::None).gear(G::PoliceCap, "1f2638", "e8c547").eyes(E::Shades, "1b1b1f").mouth(M::Flat)},
{"Characters/Killer/killer_brock_tamber_head.png", Look().skin(kTan).hair(Hr::Short, "3a2a20").beard(B::Stubble).eyes(E::Angry).mouth(M::Flat).scar()},
{"Characters/Killer/killer_caveman_head.png", Look().skin("d9956a").hair(Hr::Wild, "7a4a22").beard(B::Full).mouth(M::Grin).seed(8)},
{"Characters/Killer/killer_chicken2_head.png", Look().shape(H::Chicken).skin("c08a5a").hair(Hr::None).mouth(M::Beak).gear(G::Comb, "e0413a")},
{"Characters/Killer/killer_chicken_head.png", Look().shape(H::Chicken).skin("f8f0d8").hair(Hr::None).eyes(E::Round).mouth(M::Beak).gear(G::Comb, "e0413a")},
{"Characters/Killer/killer_clown_head.png", Look().skin("f8f4ee").hair(Hr::None).gear(G::ClownWig, "3aa0e0", "e0202a").mouth(M::Smile).blush()},
{"Characters/Killer/killer_cop_head.png", Look().hair(Hr::None).gear(G::PoliceCap, "2b3550", "e8c547").beard(B::Moustache, "6b4b3a").mouth(M::Flat)},
{"Characters/Killer/killer_cowboy_head.png", Look().skin(kTan).hair(Hr::Short, "8a5a34").gear(G::CowboyHat, "d9a441", "6b4b3a")},
{"Characters/Killer/killer_devil_head.png", Look().skin("d6453d").hair(Hr::None).gear(G::Horns, "2a2131").beard(B::Goatee, "2a2131").eyes(E::Angry).mouth(M::Fangs)},
{"Characters/Killer/killer_girl_head.png", Look().hair(Hr::Ponytail, "7a3a22").eyes(E::Lashes).blush()},
{"Characters/Killer/killer_girl_old_head.png", Look().skin("f0d0b8").hair(Hr::Bun, "d8d8d8").eyes(E::Glasses, "8a6a48").blush()},
{"Characters/Killer/killer_girl_tarvo_head.png", Look().hair(Hr::Ponytail, "2a2131").gear(G::NinjaMask, "e158bf").eyes(E::Lashes)},
{"Characters/Killer/killer_hitman_head.png", Look().hair(Hr::None).eyes(E::Angry).mouth(M::Flat)},
{"Characters/Killer/killer_homer_head.png", Look().hair(Hr::Curly, "8a5a34").beard(B::Moustache).eyes(E::Glasses, "3a3a44").mouth(M::Open)},
{"Characters/Killer/killer_hostage_head.png", Look().hair(Hr::Short, "8a6a48").eyes(E::Round)},
{"Characters/Killer/killer_king_head.png", Look().hair(Hr::Short, "6b4b3a").beard(B::Full).gear(G::Crown, "e0b040", "d6453d")},
{"Characters/Killer/killer_lumberjack_head.png", Look().skin("e6b08a").hair(Hr::Short, "8a3a22").beard(B::Full).gear(G::Beanie, "d32a22", "f2f2f2").mouth(M::Grin)},
{"Characters/Killer/killer_martian_head.png", Look().shape(H::Alien).skin("7fd36b").hair(Hr::None).eyes(E::Glow, "1b1b1f").gear(G::Antennae, "6b4b3a", "f0e040")},
{"Characters/Killer/killer_mummy_head.png", Look().skin("efe6c8").hair(Hr::None).gear(G::Bandages, "efe6c8").eyes(E::Glow, "43a0e0").mouth(M::None)},
{"Characters/Killer/killer_nicky_larson_head.png", Look().hair(Hr::Fringe, "2a2a2e").mouth(M::Grin)},
{"Characters/Killer/killer_no_face_head.png", Look().shape(H::Blank).hair(Hr::Short, "2a2a2e")},
{"Characters/Killer/killer_old_head.png", Look().skin("f0d0b8").hair(Hr::Side, "e8e8e8").beard(B::Moustache, "e8e8e8").eyes(E::Glasses, "6b4b3a")},
{"Characters/Killer/killer_old_king_head.png", Look().skin("f0d0b8").hair(Hr::Short, "e8e8e8").beard(B::Long, "e8e8e8").gear(G::Crown, "e0b040", "3a7ad6")},
{"Characters/Killer/killer_pig_head.png", Look().shape(H::Pig).skin("f5a8b8").hair(Hr::None).mouth(M::Snout).gear(G::TopHat, "2a2a2e", "3f8f4a")},
{"Characters/Killer/killer_pirate_head.png", Look().skin(kTan).hair(Hr::Long, "2a2a2e").gear(G::Tricorn, "2a2a2e", "e0b040").eyes(E::Patch).beard(B::Goatee).mouth(M::Grin)},
{"Characters/Killer/killer_poop_head.png", Look().shape(H::Poop).skin("8a5a34").hair(Hr::None).eyes(E::Round)},
{"Characters/Killer/killer_pulp_fiction_head.png", Look().skin(kTan).hair(Hr::Side, "3a2a20").beard(B::Stubble).eyes(E::Shades, "d08a30").mouth(M::Flat)},
{"Characters/Killer/killer_pumpkin_head.png", Look().shape(H::Pumpkin).skin("f6a03a").hair(Hr::None)},
{"Characters/Killer/killer_punk_head.png", Look().hair(Hr::Mohawk, "3aa0e0").eyes(E::Angry).mouth(M::Grin)},
{"Characters/Killer/killer_purple_martian_head.png", Look().shape(H::Alien).skin("a77bd6").hair(Hr::None).eyes(E::Glow, "1b1b1f").gear(G::Antennae, "6b4b3a", "e7a030")},
{"Characters/Killer/killer_rick_head.png", Look().skin("e8dcc8").hair(Hr::Wild, "f0f0f0").eyes(E::Glasses, "3aa0c8").mouth(M::Grin).seed(10)},
{"Characters/Killer/killer_robot_head.png", Look().shape(H::Robot).skin("95a4ac").hair(Hr::None).eyes(E::Visor, "43e0b0").mouth(M::Teeth).gear(G::Antennae, "6b4b3a", "e05a3a")},
{"Characters/Killer/killer_roman_head.png", Look().skin(kTan).hair(Hr::None).gear(G::CrestHelmet, "e0b040", "b70b28")},
{"Characters/Killer/killer_samurai_head.png", Look().skin("f0c8a0").hair(Hr::None).gear(G::Kabuto, "724e4e", "e0b040").eyes(E::Angry).mouth(M::Flat)},
{"Characters/Killer/killer_skull_head.png", Look().shape(H::Skull).skin("f2f0e6").hair(Hr::None).eyes(E::Dots, "e0402a").mouth(M::Teeth)},
{"Characters/Killer/killer_soldier_head.png", Look().hair(Hr::None).gear(G::Cap, "5a7a48", "3a4a2a").eyes(E::Angry).mouth(M::Flat)},
{"Characters/Killer/killer_tarvo_head.png", Look().hair(Hr::None).gear(G::NinjaMask, "0a3f48").eyes(E::Angry)},
{"Characters/Killer/killer_tarvo_head2.png", Look().hair(Hr::Spiky, "2a2a2e").eyes(E::Angry)},
{"Characters/Killer/killer_tarvo_head_black.png", Look().hair(Hr::None).gear(G::NinjaMask, "2c2c2c").eyes(E::Angry)},
{"Characters/Killer/killer_tarvo_head_red.png", Look().hair(Hr::Spiky, "e0413a").eyes(E::Angry)},
{"Characters/Killer/killer_trapper_head.png", Look().skin("e6b08a").hair(Hr::None).gear(G::FurHat, "ab8c6f", "e8dcc8").beard(B::Stubble, "6b4b3a")},
{"Characters/Killer/killer_vampire_head.png", Look().skin("e8e4f0").hair(Hr::Side, "1b1b1f").eyes(E::Dots, "b3202a").mouth(M::Fangs)},
{"Characters/Killer/killer_viking_head.png", Look().skin("f0c8a0").hair(Hr::None).gear(G::HornHelmet, "9d9c9c", "f2ede4").beard(B::Long, "c0602a").mouth(M::Grin)},
{"Characters/Killer/killer_witch_head.png", Look().skin("f2c29b").hair(Hr::Long, "7a2a8a").gear(G::WitchHat, "2a2131", "7a2a8a").eyes(E::Lashes)},
{"Characters/Killer/killer_zombie_head.png", Look().skin("a3b889").hair(Hr::Short, "4a4a3a").eyes(E::Sleepy).mouth(M::Grin).scar()},
        // clang-format on
    };
}

// The dead heads: each one's living head of the table above, redrawn dead.
struct DeadHeadRow {
    // A row of one field, as the look comes from the living head. The struct keeps the entries in
    // the form of an opening brace followed by the name, which the build reads.
    const char* name;
};

// A new dead head needs its name here and its living head in headTable. Each name must end in
// _dead.png, because characterRecipes swaps that ending for .png; in a name without it rfind finds
// nothing and replace throws std::out_of_range. The order of the rows is free, as the living heads
// are all gathered before this table is read.
const DeadHeadRow kDeadHeads[] = {
    // clang-format off
    {"Characters/armor_head_dead.png"},
    {"Characters/caveman_head_dead.png"},
    {"Characters/clown_head_dead.png"},
    {"Characters/cowboy_head_dead.png"},
    {"Characters/gangster_head_dead.png"},
    {"Characters/happy_tree_head_dead.png"},
    {"Characters/hostage_head_dead.png"},
    {"Characters/lumberjack_head_dead.png"},
    {"Characters/martian_head_dead.png"},
    {"Characters/minimalist_black_head_dead.png"},
    {"Characters/minimalist_white_head_dead.png"},
    {"Characters/mummy_head_dead.png"},
    {"Characters/normal_head_dead.png"},
    {"Characters/pirate_head_dead.png"},
    {"Characters/prisoner_head_dead.png"},
    {"Characters/pumpkin_head_dead.png"},
    {"Characters/punk_head_dead.png"},
    {"Characters/rick_head_dead.png"},
    {"Characters/roman_head_dead.png"},
    {"Characters/samurai_head_dead.png"},
    {"Characters/swimmer_head_dead.png"},
    {"Characters/tarvo_head_dead.png"},
    {"Characters/trapper_head_dead.png"},
    {"Characters/vampire_head_dead.png"},
    {"Characters/viking_head_dead.png"},
    {"Characters/witch_head_dead.png"},
    {"Characters/zombie_head_dead.png"},
    // clang-format on
};

// The part after the last slash: Characters/Killer/killer_cop_head.png gives killer_cop_head.png.
// Without a slash rfind returns npos, and adding 1 wraps it round to 0, so the whole text comes
// back. A path that ends in a slash gives an empty text.
std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The outfit a body is drawn with: the table's, with the shirt colour replaced by the skin's
// effect colour where the row's outfit has shirtFromSkin set, the catalogue has a skin for this
// body, and that skin sets an effect colour. Otherwise the colour in the row stands, so it must be
// a usable one even where the flag is set. Both the recipes and figureOutfit come through here,
// which keeps them in the same colours.
Outfit resolve(const Catalogue& catalogue, const BodyRow& row) {
    Outfit outfit = row.dress.o;
    SkinColors skin;
    // The order matters: effectSet is read only once the lookup has succeeded. Only the shirt
    // colour changes; pattern, gloves and legs keep what the table gives them, so those colours
    // have to suit the catalogue's one.
    if (outfit.shirtFromSkin && catalogue.skinForBody(baseName(row.name), skin) && skin.effectSet)
        outfit.shirt = skin.effect;
    return outfit;
}

// The look a head is drawn with. It has no flag to check as the body version does: each head the
// catalogue has a skin for takes that skin's values, and the others keep the table's look
// unchanged. The row's type picks between the two resolve functions.
HeadLook resolve(const Catalogue& catalogue, const HeadRow& row) {
    HeadLook look = row.look.h;
    SkinColors skin;
    if (catalogue.skinForHead(baseName(row.name), skin)) {
        look.hero = skin.killer;
        // A skin that does not bleed gets a mouth in a darker shade of its own blood colour; one
        // that bleeds keeps the mouth colour of the look. This is settled before the look is
        // stored, so the dead head made from it carries the same value.
        if (!skin.bleeds) look.mouthInside = skin.blood.darker(0.2);
    }
    return look;
}

}  // namespace

// Finds the resolved outfit for a body picture. bodyPicture is the file name without folder, such
// as armor_body.png; a full path matches nothing. On false out is left as it was, so the caller
// must check the result before using it. The search walks the table from the top and resolves only
// the row it finds.
bool figureOutfit(const Catalogue& catalogue, const std::string& bodyPicture, Outfit& out) {
    for (const BodyRow& row : bodyTable()) {
        if (baseName(row.name) != bodyPicture) continue;
        out = resolve(catalogue, row);
        return true;
    }
    return false;
}

// The same search over the living heads, those of the Killer folder included. The dead heads are
// not in headTable, so armor_head_dead.png gives false; armor_head.png gives the look, and
// drawHead's last argument decides whether it is drawn dead.
bool figureHead(const Catalogue& catalogue, const std::string& headPicture, HeadLook& out) {
    for (const HeadRow& row : headTable()) {
        if (baseName(row.name) != headPicture) continue;
        out = resolve(catalogue, row);
        return true;
    }
    return false;
}

// Makes the recipes in three passes: bodies, living heads, dead heads. The second pass fills a map
// that the third reads, so those two cannot change places. The catalogue is used only while the
// list is built; each draw function owns copies of its layout and its outfit or look, and so does
// not depend on the tables or on anything local to this call.
std::vector<Recipe> characterRecipes(const Catalogue& catalogue) {
    // One layout serves every recipe here, so bodies and heads are drawn to the same scale and
    // their sizes come from the same numbers. The two rule texts below say h = 480 in words: they
    // are descriptions and do not follow a change of kFigureHeight.
    const FigureLayout layout = FigureLayout::at(kFigureHeight);
    const std::string templateRule =
        "body template: the atlas width A truncated by the body column's height, at h = 480";
    const std::string headRule = "head: the head box grown by its margin, at h = 480";
    std::vector<Recipe> out;
    // The loop runs over a temporary vector, which lives until the loop ends. A reference into row
    // must not be kept beyond that, so the draw function gets an outfit of its own.
    for (const BodyRow& row : bodyTable()) {
        const Outfit outfit = resolve(catalogue, row);
        Recipe r;
        r.name = row.name;
        // A label for picking recipes by function, not a call: it has to be kept in step by hand
        // with the lambda below.
        r.function = "drawBodyTemplate";
        r.size = {layout.templateWidth, layout.templateHeight};
        r.rule = templateRule;
        r.draw = [layout, outfit](Canvas& c) { drawBodyTemplate(c, layout, outfit); };
        // r is built anew in each pass of the loop, so it can be moved from here; that saves
        // copying its texts and its draw function with the outfit inside.
        out.push_back(std::move(r));
    }
    // Resolved living heads by file name without folder, kept only for the dead heads further
    // down.
    std::map<std::string, HeadLook> living;
    for (const HeadRow& row : headTable()) {
        const HeadLook look = resolve(catalogue, row);
        // Stores the look after resolve, so a dead head takes over the catalogue's colours as well
        // as the table's. Assigning through [] replaces an earlier entry of the same name.
        living[baseName(row.name)] = look;
        Recipe r;
        r.name = row.name;
        r.function = "drawHead";
        // Every head gets the same picture size whatever its hat or hair, so the size cannot be
        // tuned per row.
        r.size = {layout.headPictureWidth, layout.headPictureHeight};
        r.rule = headRule;
        r.draw = [layout, look](Canvas& c) { drawHead(c, layout, look, false); };
        out.push_back(std::move(r));
    }
    for (const DeadHeadRow& row : kDeadHeads) {
        // From the row's name to the key in living: Characters/armor_head_dead.png becomes
        // armor_head_dead.png, rfind finds the ending at 10, and its 9 characters become .png,
        // which leaves armor_head.png. The 9 is the length of _dead.png and must change with it.
        std::string alive = baseName(row.name);
        alive.replace(alive.rfind("_dead.png"), 9, ".png");
        const auto found = living.find(alive);
        // No living head means no recipe for this name, and the loop goes on without an error of
        // its own.
        if (found == living.end()) continue;  // the tool's table check names it
        // A copy, because the lambda keeps it after living is destroyed.
        const HeadLook look = found->second;
        Recipe r;
        r.name = row.name;
        // Named apart from drawHead so that dead heads can be picked on their own, though both
        // kinds end in the same drawHead call and differ only in its last argument.
        r.function = "drawDeadHead";
        r.size = {layout.headPictureWidth, layout.headPictureHeight};
        r.rule = "dead head: the size and placement of its living head";
        r.draw = [layout, look](Canvas& c) { drawHead(c, layout, look, true); };
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace pictures
