/*
 * Registers the folders one by one, so list order becomes search order.
 */
#include "core/resources/ResourceSearchPaths.h"

#include "engine/platform/Files.h"

void appendResourceSearchPaths(eng::Files& files) {
    for (const char* folder : kResourceSearchPaths) files.addSearchPath(folder);
}
