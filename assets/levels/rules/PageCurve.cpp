/*
 * Loads the page curve from a JSON file and answers questions about its worlds and pages.
 * loadPageCurve is strict about what a world or row must have, stopping at the first fault with a
 * message, and falls back to defaults for most optional members. The lookups search the loaded
 * vectors and return pointers into them, or null when nothing matches. The derived limits build on
 * those lookups and give 0 for an unknown world. pageName writes a page's name and parsePageName
 * accepts just the names it would write.
 */
#include "PageCurve.h"

#include "core/utils/ApplicationUtils.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace levelrules {

namespace {

// Wants exactly two integers in rising order; equal ends are allowed. A reversed pair still writes
// `low` and `high` before returning false, so callers must go by the result and not by the values.
bool range(const rapidjson::Value& row, const char* key, int& low, int& high) {
    if (!row.HasMember(key)) return false;
    const rapidjson::Value& v = row[key];
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsInt() || !v[1].IsInt()) return false;
    low = v[0].GetInt();
    high = v[1].GetInt();
    return low <= high;
}

// Entries that are not strings are dropped, and a value that is not an array gives an empty list,
// so neither counts as a loading error.
std::vector<std::string> names(const rapidjson::Value& v) {
    std::vector<std::string> out;
    if (!v.IsArray()) return out;
    for (const auto& n : v.GetArray()) {
        if (n.IsString()) out.emplace_back(n.GetString());
    }
    return out;
}

// Checks that `o` is an object first, so a null value can stand in for a missing section and
// yields the default.
double number(const rapidjson::Value& o, const char* key, double otherwise) {
    return o.IsObject() && o.HasMember(key) && o[key].IsNumber() ? o[key].GetDouble() : otherwise;
}

}  // namespace

// The pointer leads into `worlds` and holds only while that vector is unchanged. If an index
// occurs twice, the first entry wins.
const WorldCurve* PageCurve::world(int index) const {
    for (const WorldCurve& w : worlds) {
        if (w.world == index) return &w;
    }
    return nullptr;
}

const PageRow* PageCurve::row(int worldIndex, int page) const {
    const WorldCurve* w = world(worldIndex);
    if (!w) return nullptr;
    for (const PageRow& r : w->pages) {
        if (r.page == page) return &r;
    }
    return nullptr;
}

// Families add up over the pages: what page 0 adds is still allowed on page 2. Rows are compared
// by page number, so their order in the file does not matter.
std::set<std::string> PageCurve::allowedFamilies(int worldIndex, int page) const {
    std::set<std::string> out;
    const WorldCurve* w = world(worldIndex);
    if (!w) return out;
    for (const PageRow& r : w->pages) {
        if (r.page <= page) out.insert(r.adds.begin(), r.adds.end());
    }
    return out;
}

int PageCurve::worldSize(int worldIndex) const {
    const WorldCurve* w = world(worldIndex);
    return w ? w->levelsPerPage * static_cast<int>(w->pages.size()) : 0;
}

// A share of 0.2 in a world of 48 levels is 9.6, so 9 levels may have the same main family. The
// 1e-9 saves a level when the product falls just short of a whole number. An unknown world has
// size 0 and so a cap of 0.
int PageCurve::mainFamilyCap(int worldIndex) const {
    return static_cast<int>(std::floor(variety.mainShare * worldSize(worldIndex) + 1e-9));
}

// With mostlyOver the count must be strictly more than the share, hence the floor plus one: 0.5 of
// 10 levels gives 6. Otherwise it is three quarters rounded up: 7.5 of 10 gives 8. A page without
// a "mostly" range asks for nothing.
int PageCurve::mostlyAtLeast(int worldIndex, int page) const {
    const WorldCurve* w = world(worldIndex);
    const PageRow* r = row(worldIndex, page);
    if (!w || !r || !r->hasMostly) return 0;
    if (r->hasMostlyOver) return static_cast<int>(std::floor(r->mostlyOver * w->levelsPerPage + 1e-9)) + 1;
    return static_cast<int>(std::ceil(0.75 * w->levelsPerPage - 1e-9));
}

// Entries count from 0, so the finale is the introduction at levelsPerPage - 1. Null also comes
// back when the row has a finale range but no introduction at that last entry.
const Intro* PageCurve::finale(int worldIndex, int page) const {
    const WorldCurve* w = world(worldIndex);
    const PageRow* r = row(worldIndex, page);
    if (!w || !r || !r->hasFinale) return nullptr;
    for (const Intro& intro : r->intros) {
        if (intro.at == w->levelsPerPage - 1) return &intro;
    }
    return nullptr;
}

// Use `curve` only after a true result. A file that cannot be read or parsed leaves it as it was,
// but a fault further in leaves it reset and holding just the worlds read before the fault.
bool loadPageCurve(const std::string& path, PageCurve& curve, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + " cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string fault;
    // The game's depth-bounded parser: a hostile nesting must not exhaust the stack.
    rapidjson::Document doc = ApplicationUtils::documentFromJsonString(text.str(), &fault);
    if (doc.HasParseError()) {
        error = path + " is not a page curve: " + fault;
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember("worlds") || !doc["worlds"].IsArray()) {
        error = path + " is not a page curve";
        return false;
    }
    curve = PageCurve{};
    for (const auto& w : doc["worlds"].GetArray()) {
        WorldCurve world;
        if (!w.IsObject() || !w.HasMember("world") || !w["world"].IsInt() || !w.HasMember("levelsPerPage") ||
            !w["levelsPerPage"].IsInt() || !w.HasMember("pages") || !w["pages"].IsArray()) {
            error = path + ": a world without its index, levelsPerPage or pages";
            return false;
        }
        world.world = w["world"].GetInt();
        world.levelsPerPage = w["levelsPerPage"].GetInt();
        for (const auto& p : w["pages"].GetArray()) {
            PageRow row;
            // The call to `range` both checks "par" and fills the row's limits, so the bounds are
            // set once this test has passed.
            if (!p.IsObject() || !p.HasMember("page") || !p["page"].IsInt() ||
                !range(p, "par", row.parLow, row.parHigh) || !p.HasMember("naive") || !p["naive"].IsNumber()) {
                error = path + ": world " + std::to_string(world.world) + " has a page row without page, par or naive";
                return false;
            }
            row.page = p["page"].GetInt();
            row.naive = p["naive"].GetDouble();
            // A malformed "mostly" is treated as absent, whereas a malformed "finale" below fails
            // the load.
            row.hasMostly = range(p, "mostly", row.mostlyLow, row.mostlyHigh);
            if (p.HasMember("cutAll") && p["cutAll"].IsNumber()) row.cutAll = p["cutAll"].GetDouble();
            if (p.HasMember("chained") && p["chained"].IsNumber()) row.chained = p["chained"].GetDouble();
            if (p.HasMember("mostlyOver") && p["mostlyOver"].IsNumber()) {
                row.hasMostlyOver = true;
                row.mostlyOver = p["mostlyOver"].GetDouble();
            }
            if (p.HasMember("finale")) {
                row.hasFinale = range(p, "finale", row.finaleLow, row.finaleHigh);
                if (!row.hasFinale) {
                    error = path + ": world " + std::to_string(world.world) + " page " + std::to_string(row.page) +
                            " has a finale that is not a par range";
                    return false;
                }
            }
            if (p.HasMember("adds")) row.adds = names(p["adds"]);
            if (p.HasMember("intro") && p["intro"].IsArray()) {
                for (const auto& i : p["intro"].GetArray()) {
                    if (!i.IsObject() || !i.HasMember("at") || !i["at"].IsInt() || !i.HasMember("templates")) {
                        error = path + ": an intro without its entry or templates";
                        return false;
                    }
                    row.intros.push_back(Intro{i["at"].GetInt(), names(i["templates"])});
                }
            }
            world.pages.push_back(row);
        }
        curve.worlds.push_back(world);
    }
    // A null value takes the place of a missing "variety", so every number below gets its default.
    // With a mainShare of 1.0 the cap equals the size of the world and one family may fill it.
    static const rapidjson::Value none;
    const rapidjson::Value& v = doc.HasMember("variety") ? doc["variety"] : none;
    curve.variety.nearDistance = number(v, "nearDistance", 0);
    // The cast drops any fraction, so 2.9 in the file counts as 2.
    curve.variety.familiesPerPageFrom = static_cast<int>(number(v, "familiesPerPageFrom", 0));
    curve.variety.familiesPerPage = static_cast<int>(number(v, "familiesPerPage", 0));
    curve.variety.mainShare = number(v, "mainShare", 1.0);
    curve.variety.sameShapePerPage = static_cast<int>(number(v, "sameShapePerPage", 1000));
    curve.variety.shapesFrom = static_cast<int>(number(v, "shapesFrom", 0));
    curve.variety.plainWinsFrom = static_cast<int>(number(v, "plainWinsFrom", 1000));
    return true;
}

bool parsePageName(const std::string& name, int& world, int& page) {
    // Takes a character only if something follows the second number. "world1-2x" then converts
    // three items instead of two and is refused.
    char rest = 0;
    // Writing the name again and comparing refuses spellings that %d lets through, such as
    // "world01-2" or "world+1-2". `world` and `page` may have been overwritten even when the
    // result is false.
    return std::sscanf(name.c_str(), "world%d-%d%c", &world, &page, &rest) == 2 && world >= 0 && page >= 0 &&
           name == pageName(world, page);
}

std::string pageName(int world, int page) { return "world" + std::to_string(world) + "-" + std::to_string(page); }

}  // namespace levelrules
