#pragma once

#include "LevelFacts.h"
#include "PageCurve.h"

#include <string>
#include <vector>

namespace levelrules {

// A solved candidate: its figures and whether the solver accepted it.
struct Candidate {
    int id = 0;  // the candidate's number, for the record and the messages
    bool accepted = false;
    LevelFacts facts;
};

// What the page already has around it: the levels of the world's other committed pages, and
// the main families of the levels just before and after the page (empty: none).
struct WorldSoFar {
    std::vector<LevelFacts> levels;
    std::string before, after;
};

struct PageChoice {
    std::vector<int> chosen;  // candidate indexes, in page order; empty when the page starves
    std::string report;       // why it starved, rule by rule; or the choice's summary
};

// Chooses and orders a page of `levels` from the candidates by the page's curve row and the
// variety rules: intros at their entries, the rest chosen family by family (the families the
// world has used least first) and ordered to rise.
PageChoice choosePage(const std::vector<Candidate>& candidates, const PageCurve& curve, int world, int page,
                      int levels, const WorldSoFar& around);

}  // namespace levelrules
