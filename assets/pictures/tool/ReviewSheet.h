#pragma once

#include "kit/Recipe.h"

#include <string>
#include <vector>

namespace pictures {

// A review sheet of one kind for a person to look at: every picture of the recipes, read back from
// `folder`, on a grid of cells on a grey checker (so white and transparent parts show), each with
// its name under it; a picture too large for its cell is shown smaller. False, with the reason,
// when a picture is missing or unreadable or the sheet cannot be written.
bool writeReviewSheet(const std::vector<Recipe>& recipes, const std::string& folder, const std::string& out,
                      std::string* error);

}  // namespace pictures
