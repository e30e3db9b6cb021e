/*
 * Builds the outfit and head descriptions the figure kit draws from, starting at the defaults in
 * Outfit and HeadLook. Each setter writes its fields at once and returns the same object, so calls
 * chain and the last write to a field wins. Nothing is drawn or checked here; the finished value
 * is read from the public member at the end of the chain.
 */
#pragma once

#include "recipes/characters/Figure.h"

// Chainable setters that keep the body and head tables one readable line per picture.
namespace pictures {

class Dress {
  public:
    Dress& skin(const char* c) {
        o.skin = Color::hex(c);
        return *this;
    }
    // Omitted pattern arguments reset an earlier pattern to None.
    Dress& shirt(const char* c, Pattern p = Pattern::None, const char* pc = "000000") {
        o.shirt = Color::hex(c);
        o.shirtPattern = p;
        o.shirtPatternColor = Color::hex(pc);
        return *this;
    }
    Dress& sleeves(Sleeve s, const char* c = nullptr) {
        o.sleeve = s;
        // Without a colour the field stays as it was; its initial alpha 0 means the sleeves take
        // the shirt's colour.
        if (c) o.sleeveColor = Color::hex(c);
        return *this;
    }
    Dress& plainSleeves() {
        o.patternOnSleeves = false;
        return *this;
    }
    Dress& gloves(const char* c) {
        o.gloves = Color::hex(c);
        return *this;
    }
    Dress& legs(Legwear w, const char* c = "5b6270", Pattern p = Pattern::None, const char* pc = "000000") {
        o.legwear = w;
        o.trousers = Color::hex(c);
        o.trouserPattern = p;
        o.trouserPatternColor = Color::hex(pc);
        return *this;
    }
    // The height is a share of the lower leg, stored unclamped; 0.55 covers just over half.
    Dress& boots(const char* c, double height) {
        o.boots = Color::hex(c);
        o.bootHeight = height;
        return *this;
    }
    Dress& shoes(const char* c) {
        o.shoes = Color::hex(c);
        return *this;
    }
    Dress& barefoot() {
        // Alpha 0 means no shoes, whereas leaving out the call keeps Outfit's default pair.
        o.shoes = Color{0, 0, 0, 0};
        return *this;
    }
    Dress& belt(const char* c) {
        o.belt = Color::hex(c);
        return *this;
    }
    Dress& chest(Chest kind, const char* a = "ffffff", const char* b = nullptr) {
        o.chest = kind;
        o.chestA = Color::hex(a);
        // Unlike sleeves(), a missing second colour is cleared, so chest(Chest::Coat) replaces
        // Outfit's default c23b3b with none.
        o.chestB = b ? Color::hex(b) : Color{0, 0, 0, 0};
        return *this;
    }
    // The skin that wears it gives the shirt its effect colour.
    Dress& fromSkin() {
        o.shirtFromSkin = true;
        return *this;
    }
    Dress& seed(uint64_t s) {
        o.seed = s;
        return *this;
    }

    // Copy this out when the chain starts from a temporary, which dies with the full expression.
    Outfit o;
};

class Look {
  public:
    Look& shape(HeadShape s) {
        h.shape = s;
        return *this;
    }
    Look& skin(const char* c) {
        h.skin = Color::hex(c);
        return *this;
    }
    Look& eyes(Eyes e, const char* c = "2a2131") {
        h.eyes = e;
        h.eyeColor = Color::hex(c);
        return *this;
    }
    Look& mouth(Mouth m) {
        h.mouth = m;
        return *this;
    }
    Look& hair(Hair kind, const char* c = "4a3326") {
        h.hair = kind;
        h.hairColor = Color::hex(c);
        return *this;
    }
    Look& beard(Beard b, const char* c = nullptr) {
        h.beard = b;
        // Untouched, the beard keeps alpha 0 and follows the hair's colour.
        if (c) h.beardColor = Color::hex(c);
        return *this;
    }
    Look& gear(Gear g, const char* a = "6b4b3a", const char* b = "e0b040") {
        h.gear = g;
        h.gearA = Color::hex(a);
        h.gearB = Color::hex(b);
        return *this;
    }
    Look& blush() {
        h.blush = true;
        return *this;
    }
    Look& scar() {
        h.scar = true;
        return *this;
    }
    Look& seed(uint64_t s) {
        h.seed = s;
        return *this;
    }

    // The hero mark and mouthInside have no setter above and must be set here directly.
    HeadLook h;
};

}  // namespace pictures
