#pragma once

#include <algorithm>
#include <list>
#include <vector>

namespace RemovalList {

// Takes every element of `dropped` out of `list`, comparing pointers only (the elements are still
// alive: the caller frees them afterwards).
template <typename Element, typename Base>
void eraseAll(std::list<Element*>& list, const std::vector<Base*>& dropped) {
    list.remove_if([&](Element* item) {
        return std::find(dropped.begin(), dropped.end(), static_cast<Base*>(item)) != dropped.end();
    });
}

}  // namespace RemovalList
