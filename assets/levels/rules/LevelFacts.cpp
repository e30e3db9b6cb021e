/*
 * Turns the JSON of a pack entry into the flat LevelFacts record that the rules compare.
 * levelFacts reads the recorded figures under "d" first, then walks the level's own lists under
 * "j" to collect elements and count heroes and hostages. A member that is missing or of the wrong
 * type leaves its field at the default, so no error is reported. The solution shape is built one
 * move at a time: solutionShape gathers a move's effect names and moveKinds reduces them to
 * letters.
 */
#include "LevelFacts.h"

#include "PageCurve.h"

#include <algorithm>
#include <map>

namespace levelrules {

namespace {

// Absent and non-boolean values both read as false. HasMember has to come first, because rapidjson
// asserts when a missing key is indexed; `o` must already be known to be an object.
bool flag(const rapidjson::Value& o, const char* key) { return o.HasMember(key) && o[key].IsBool() && o[key].GetBool(); }

}  // namespace

// The first template names the family. The function returns a reference, so an empty list needs a
// string that outlives the call. Levels without templates thereby share one empty family name and
// count as the same family in comparisons.
const std::string& LevelFacts::mainFamily() const {
    static const std::string none;
    return templates.empty() ? none : templates.front();
}

// The tests run in a fixed order and add a letter at most once, so the order and repeats of
// `effects` do not matter: {"kill", "rope", "hit"} gives "RE". Shapes can therefore be compared as
// plain strings. "removed" matches no test, so alone it gives "O".
std::string moveKinds(const std::vector<std::string>& effects) {
    auto has = [&](const char* kind) { return std::find(effects.begin(), effects.end(), kind) != effects.end(); };
    std::string kinds;
    if (has("rope")) kinds += static_cast<char>(MoveKind::Rope);
    if (has("split")) kinds += static_cast<char>(MoveKind::Split);
    if (has("trigger")) kinds += static_cast<char>(MoveKind::Bomb);
    if (has("switch")) kinds += static_cast<char>(MoveKind::Switch);
    if (has("kill") || has("hit")) kinds += static_cast<char>(MoveKind::Enemy);
    return kinds.empty() ? std::string(1, static_cast<char>(MoveKind::Other)) : kinds;
}

// [["rope", "kill"], ["split"]] becomes "RE-S". A move that is empty or not an array still adds
// "O", which keeps one group of letters per move. Since moveKinds does not return an empty string,
// `shape` is empty only before the first move, and that is what places the separators.
std::string solutionShape(const rapidjson::Value& effects) {
    std::string shape;
    if (!effects.IsArray()) return shape;
    for (const auto& move : effects.GetArray()) {
        std::vector<std::string> kinds;
        if (move.IsArray()) {
            for (const auto& k : move.GetArray()) {
                if (k.IsString()) kinds.emplace_back(k.GetString());
            }
        }
        shape += (shape.empty() ? "" : "-") + moveKinds(kinds);
    }
    return shape;
}

LevelFacts levelFacts(const rapidjson::Value& entry) {
    LevelFacts f;
    if (!entry.IsObject()) return f;
    if (entry.HasMember("tr") && entry["tr"].IsInt()) f.par = entry["tr"].GetInt();
    if (entry.HasMember("d") && entry["d"].IsObject()) {
        const rapidjson::Value& d = entry["d"];
        if (d.HasMember("winFrame") && d["winFrame"].IsInt()) f.winFrame = d["winFrame"].GetInt();
        if (d.HasMember("gen") && d["gen"].IsObject()) {
            const rapidjson::Value& gen = d["gen"];
            if (gen.HasMember("templates") && gen["templates"].IsArray()) {
                for (const auto& t : gen["templates"].GetArray()) {
                    if (t.IsString()) f.templates.emplace_back(t.GetString());
                }
            }
            f.chained = flag(gen, "chained");
        }
        if (d.HasMember("checks") && d["checks"].IsObject()) {
            const rapidjson::Value& checks = d["checks"];
            if (checks.HasMember("naive") && checks["naive"].IsNumber()) f.naive = checks["naive"].GetDouble();
            // Both records must be present before the tries count as recorded. triesRecorded is
            // what tells a measured 0 or false from a default.
            if (checks.HasMember("plain") && checks["plain"].IsObject() && checks.HasMember("cutAll") &&
                checks["cutAll"].IsObject()) {
                const rapidjson::Value& plain = checks["plain"];
                const rapidjson::Value& all = checks["cutAll"];
                f.triesRecorded = true;
                if (plain.HasMember("threeStarWins") && plain["threeStarWins"].IsInt())
                    f.plainThreeStarWins = plain["threeStarWins"].GetInt();
                f.cutAllWon = flag(all, "won");
                f.cutAllThreeStars = flag(all, "threeStars");
            }
            // An empty "breaches" list still sets buttonsMeasured: measured with nothing found
            // differs from not measured.
            if (checks.HasMember("buttons") && checks["buttons"].IsObject() && checks["buttons"].HasMember("breaches") &&
                checks["buttons"]["breaches"].IsArray()) {
                f.buttonsMeasured = true;
                for (const auto& b : checks["buttons"]["breaches"].GetArray()) {
                    if (b.IsString()) f.buttonBreaches.emplace_back(b.GetString());
                }
            }
            if (checks.HasMember("effects")) {
                f.shape = solutionShape(checks["effects"]);
                if (checks["effects"].IsArray()) {
                    // Counts the raw entries of a move, so it can exceed the letters in the shape:
                    // ["kill", "hit"] adds 2 here but a single "E" there.
                    for (const auto& move : checks["effects"].GetArray()) f.effectsCount += move.IsArray() ? move.Size() : 0;
                }
            }
        }
    }
    // The figures from "d" are already in `f` at this point; without a level object only the
    // elements and the hero and hostage counts stay at their defaults.
    if (!entry.HasMember("j") || !entry["j"].IsObject()) return f;
    // Lists by name, so that two levels' elements pair up whatever order their writers used.
    std::map<std::string, const rapidjson::Value*> lists;
    // The map holds pointers into `entry`, which stays unchanged for the whole call. Members that
    // are not arrays are no element lists and are passed over.
    for (auto m = entry["j"].MemberBegin(); m != entry["j"].MemberEnd(); ++m) {
        if (m->value.IsArray()) lists[m->name.GetString()] = &m->value;
    }
    for (const auto& [name, list] : lists) {
        for (const auto& e : list->GetArray()) {
            if (!e.IsObject()) continue;
            Element el;
            el.list = name;
            if (e.HasMember("t") && e["t"].IsInt()) el.type = e["t"].GetInt();
            // Anything but exactly two numbers leaves hasCentre false, and x and y are then plain
            // zeros rather than a position.
            if (e.HasMember("ce") && e["ce"].IsArray() && e["ce"].Size() == 2 && e["ce"][0].IsNumber() &&
                e["ce"][1].IsNumber()) {
                el.hasCentre = true;
                el.x = e["ce"][0].GetDouble();
                el.y = e["ce"][1].GetDouble();
            }
            const bool ki = flag(e, "ki"), kis = flag(e, "kis"), hs = flag(e, "hs");
            // A bool adds 0 or 1. An element flagged both "ki" and "kis" counts once in both hero
            // totals.
            f.swordHeroes += ki;
            f.throwingHeroes += kis;
            f.hostages += hs;
            el.hero = ki || kis;
            el.character = el.hero || hs || flag(e, "vi");
            f.elements.push_back(el);
        }
    }
    return f;
}

}  // namespace levelrules
