// The faults the layout check still finds and that are not mended yet, each with what it is. A case
// on this list is reported as skipped, with its findings, while the fault shows; once it no longer
// shows, the case fails until its entry is struck, so the list can only shrink.
#pragma once

#include <string>

namespace layout {

// What is still wrong on the screen ("<group>/<case>") at the size ("320x568"), or null.
const char* openFault(const std::string& screen, const std::string& size);

}  // namespace layout
