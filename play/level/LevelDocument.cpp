/*
 * Walks the level's element arrays in the order of kElementArrays, parses each item into a new
 * CutElement and appends those that parse. Faults are logged and passed over, so a position in
 * `elements` need not match the item's position in its array.
 */
#include "play/level/LevelDocument.h"

#include "engine/base/Log.h"
#include "model/levels/LevelSizeBound.h"

#include <string>

namespace LevelDocument {

void readElements(const rapidjson::Value& level, eng::RefVector<CutElement>& elements) {
    if (!level.IsObject()) {
        eng::log("Level document: the root is not an object; the level is empty");
        return;
    }
    for (const char* key : LevelSizeBound::kElementArrays) {
        auto array = level.FindMember(key);
        if (array == level.MemberEnd() || !array->value.IsArray()) continue;
        const rapidjson::Value& items = array->value;
        for (rapidjson::SizeType i = 0; i < items.Size(); ++i) {
            if (!items[i].IsObject()) {
                eng::log("Level document: \"%s\" item %u is not an object; skipped", key, i);
                continue;
            }
            CutElement* element = CutElement::create();
            std::string fault;
            // False for keepY negates y and also makes the element read its "p" and "tp" lists.
            if (!element->prepareWithDictionary(items[i], false, &fault)) {
                eng::log("Level document: \"%s\" item %u: %s; skipped", key, i, fault.c_str());
                continue;
            }
            elements.pushBack(element);
        }
    }
}

}  // namespace LevelDocument
