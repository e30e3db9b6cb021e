#pragma once

#include "engine/base/RefVector.h"
#include "play/level/CutElement.h"

#include <rapidjson/document.h>

// Reading a level object: its element arrays (`LevelSizeBound::kElementArrays`), in the order
// that is the order of the view's element list. Bad data never stops the level: an element that
// cannot be read is skipped with one log line naming its array, its position and the key. (A level
// too large to play is refused before it gets here, where its name is known.)
namespace LevelDocument {

// Appends the elements of `level` to `elements`. A root that is not an object adds nothing (one
// log line); a missing array, or a member that is not an array, adds nothing.
void readElements(const rapidjson::Value& level, eng::RefVector<CutElement>& elements);

}  // namespace LevelDocument
