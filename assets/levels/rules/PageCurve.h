#pragma once

#include <set>
#include <string>
#include <vector>

namespace levelrules {

// A hand-laid level that must sit at one entry of its page.
struct Intro {
    int at = 0;
    std::vector<std::string> templates;
};

// One page's row of the curve: the par range, the range most of its levels lie within, the
// ceiling of the share of naive tries that win, the template families the page brings in.
struct PageRow {
    int page = 0;
    int parLow = 1, parHigh = 1;
    bool hasMostly = false;
    int mostlyLow = 1, mostlyHigh = 1;
    double naive = 1.0;
    std::vector<std::string> adds;
    std::vector<Intro> intros;
    double cutAll = 1.0;  // the share of the page's levels cut-all may win, at most
    double chained = 0.0;  // the share of the page's levels that are chains, at least
    // More than this share of the page within "mostly" (none: at least three quarters).
    bool hasMostlyOver = false;
    double mostlyOver = 0.0;
    // The page ends on a hand-laid finale, the row's intro at its last entry, of a par in this
    // range (in place of the page's own).
    bool hasFinale = false;
    int finaleLow = 0, finaleHigh = 0;
};

struct WorldCurve {
    int world = 0;
    int levelsPerPage = 0;
    std::vector<PageRow> pages;  // by page index
};

struct VarietyRules {
    double nearDistance = 0;
    int familiesPerPageFrom = 0;
    int familiesPerPage = 0;
    double mainShare = 1.0;
    int sameShapePerPage = 0;
    // The first page the shape rule holds on: a world's first page teaches each mechanic by its
    // plain move, so its levels share shapes by design.
    int shapesFrom = 0;
    // From this page of each world on, no level but an introduction is won with three stars by
    // one plain move.
    int plainWinsFrom = 1000;
};

struct PageCurve {
    std::vector<WorldCurve> worlds;  // by world index
    VarietyRules variety;

    const WorldCurve* world(int index) const;
    const PageRow* row(int world, int page) const;
    // The families a page may use: those added on it and on the earlier pages of its world.
    std::set<std::string> allowedFamilies(int world, int page) const;
    // The levels of a world: its pages times their levels.
    int worldSize(int world) const;
    // The most levels of a world one family may be the main one of.
    int mainFamilyCap(int world) const;
    // The fewest levels of a page within its "mostly" range (none when it has no range).
    int mostlyAtLeast(int world, int page) const;
    // The intro a page ends on when its row asks for a finale; null otherwise, or when the row
    // has no intro at its last entry.
    const Intro* finale(int world, int page) const;
};

// False with the reason when the file is missing or not a curve.
bool loadPageCurve(const std::string& path, PageCurve& curve, std::string& error);

// "world0-3" → 0 and 3; false for any other name.
bool parsePageName(const std::string& name, int& world, int& page);
std::string pageName(int world, int page);

}  // namespace levelrules
