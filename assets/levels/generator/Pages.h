#pragma once

#include "Composition.h"

#include <string>
#include <vector>

namespace levelgen {

// A page of a world: its pack name, its world and the generation record of each level in page
// order (the templates and the seeds chosen when the page was made).
struct Page {
    std::string name;
    int world;
    std::vector<Composition> levels;
};

const std::vector<Page>& pages();
const Page* findPage(const std::string& name);

}  // namespace levelgen
