/*
 * Converts both ways between a stored generation record and a pack entry: one function reads a
 * record into a composition, the other builds a composition into an entry that carries its own
 * record. Building first checks names, worlds, chain places and width, then passes one
 * LevelBuilder through the templates from left to right, so that bodies and actions gather in that
 * order. The entry is written only after the last check has passed, so a failed call leaves it as
 * it was.
 */
#include "Composition.h"

#include "LevelBuilder.h"
#include "Templates.h"

namespace levelgen {

using rapidjson::Value;

Region playArea(int world) { return world == 0 ? Region{-160, 210} : Region{-150, 210}; }

// On false, `out` may be untouched or partly filled, so use it only on true. Equal counts of
// templates and seeds, and known names, are left for composeCandidate to check.
bool compositionFromRecord(const Value& gen, Composition& out, std::string& why) {
    auto fail = [&why](const char* reason) {
        why = reason;
        return false;
    };
    if (!gen.IsObject()) return fail("no generation record");
    const auto templates = gen.FindMember("templates"), seeds = gen.FindMember("seeds");
    if (templates == gen.MemberEnd() || !templates->value.IsArray() || seeds == gen.MemberEnd() ||
        !seeds->value.IsArray())
        return fail("the record lacks its templates or seeds");
    // Clears an earlier result, so the lists don't grow on reuse and absent optional members keep
    // their defaults.
    out = Composition{};
    for (const auto& name : templates->value.GetArray()) {
        if (!name.IsString()) return fail("a template name is not a text");
        out.templates.push_back(name.GetString());
    }
    for (const auto& seed : seeds->value.GetArray()) {
        if (!seed.IsUint64()) return fail("a seed is not a whole number");
        out.seeds.push_back(seed.GetUint64());
    }
    const auto chained = gen.FindMember("chained");
    if (chained != gen.MemberEnd()) {
        if (!chained->value.IsBool()) return fail("\"chained\" is not true or false");
        out.chained = chained->value.GetBool();
    }
    const auto right = gen.FindMember("right");
    if (right != gen.MemberEnd()) {
        if (!right->value.IsInt()) return fail("\"right\" is not a whole number");
        out.right = right->value.GetInt();
    }
    const auto version = gen.FindMember("version");
    // A missing version is refused like a different one, since the same seeds could then build
    // another level.
    if (version == gen.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != kGeneratorVersion)
        return fail("made by another version of the generator");
    return true;
}

bool composeCandidate(const Composition& composition, int world, Value& entry,
                      rapidjson::Document::AllocatorType& a, std::string& error) {
    // Refusing an empty list also keeps the division by parts.size() below from dividing by zero.
    if (composition.templates.empty() || composition.templates.size() != composition.seeds.size()) {
        error = "a composition needs one seed per template";
        return false;
    }
    std::vector<const Template*> parts;
    int widths = 0;
    for (const std::string& name : composition.templates) {
        const Template* t = findTemplate(name);
        if (!t) {
            error = "no template \"" + name + "\"";
            return false;
        }
        if (t->world != world) {
            error = "template \"" + name + "\" belongs to world " + std::to_string(t->world);
            return false;
        }
        parts.push_back(t);
        widths += t->minWidth;
    }
    if (composition.chained) {
        if (parts.size() < 2) {
            error = "a chain needs two instances or more";
            return false;
        }
        for (size_t k = 0; k < parts.size(); ++k) {
            // The ends are exempt on their outer side: of three parts, the first needs kChainOut,
            // the second both flags and the third kChainIn. The place in the message counts from
            // 0.
            if ((k > 0 && !(parts[k]->chains & kChainIn)) || (k + 1 < parts.size() && !(parts[k]->chains & kChainOut))) {
                error = "template \"" + std::string(parts[k]->name) + "\" cannot take place " + std::to_string(k) +
                        " of a chain";
                return false;
            }
        }
    }
    Region area = playArea(world);
    if (composition.right != 0) {
        // In world 0, whose left edge is -160, this accepts -60 to 210.
        if (composition.right < area.left + 100 || composition.right > area.right) {
            error = "the right edge " + std::to_string(composition.right) + " is outside the level's play area";
            return false;
        }
        area.right = composition.right;
    }
    const int gap = 10;
    const int free = area.width() - widths - gap * (static_cast<int>(parts.size()) - 1);
    if (free < 0) {
        error = "the templates do not fit side by side";
        return false;
    }

    LevelBuilder level;
    level.box(0, kGroundTop + 20, kRight - kLeft, 40, {"f"});
    // Each instance gets its own width and a share of what is left over.
    int left = area.left;
    for (size_t k = 0; k < parts.size(); ++k) {
        // The last instance runs to the area's edge and so absorbs the division's remainder. With
        // world 0, right edge 165 and minimum widths 120 and 100, free is 325 - 220 - 10 = 95 and
        // each share 47: the regions are -160 to 7 and 17 to 165.
        const int width = parts[k]->minWidth + free / static_cast<int>(parts.size());
        const Region region{left, k + 1 == parts.size() ? area.right : left + width};
        // Seeded by its own name and seed, an instance's draws don't depend on how many its
        // neighbours made.
        GeneratorRandom random(parts[k]->name, composition.seeds[k]);
        // Must precede build(), which needs to know whether a neighbour comes before or after;
        // chainDone() is asked afterwards.
        if (composition.chained) level.setChain(k > 0, k + 1 < parts.size());
        parts[k]->build(level, random, region);
        if (composition.chained && !level.chainDone()) {
            error = "template \"" + std::string(parts[k]->name) + "\" did not take its place in the chain";
            return false;
        }
        left = region.right + gap;
    }
    // The hero comes after the templates because heroBodyRequired() has its answer only once they
    // are built.
    if (world == 0) {
        level.character(Character::SwordHero, kSwordHeroX, kGroundTop);
    } else if (level.heroBodyRequired()) {
        level.character(Character::ThrowingHero, kThrowingHeroX, kGroundTop, {"sc"});
    } else {
        level.character(Character::ThrowingHero, kThrowingHeroX, kGroundTop);
    }

    entry.SetObject();
    entry.AddMember("tr", level.actionCount(), a);
    entry.AddMember("j", level.level(a), a);
    Value gen(rapidjson::kObjectType);
    Value names(rapidjson::kArrayType), seeds(rapidjson::kArrayType);
    // Passing the allocator copies the text, so the entry doesn't point into the composition's
    // strings.
    for (const std::string& name : composition.templates) names.PushBack(Value(name.c_str(), a), a);
    for (uint64_t seed : composition.seeds) seeds.PushBack(seed, a);
    // AddMember moves its value and leaves the source null, so each array or object must be
    // complete before it is added.
    gen.AddMember("templates", names, a);
    gen.AddMember("seeds", seeds, a);
    // Defaults are left out here and restored by compositionFromRecord.
    if (composition.chained) gen.AddMember("chained", true, a);
    if (composition.right != 0) gen.AddMember("right", composition.right, a);
    gen.AddMember("version", kGeneratorVersion, a);
    Value d(rapidjson::kObjectType);
    d.AddMember("gen", gen, a);
    d.AddMember("intended", level.intended(a), a);
    d.AddMember("moving", level.moving(a), a);
    entry.AddMember("d", d, a);
    return true;
}

}  // namespace levelgen
