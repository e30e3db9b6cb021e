#pragma once

#include "engine/base/Types.h"

namespace gallery {

// The launch's managers, brought up in the launch's order for a gallery run: the resource search
// paths, the device metrics and the screen manager for `frame` (pixels), the shop's bundles, the
// world manager with its records (the database copied on the first run), the publisher bridge and
// the settings.
// Main thread only; once per run.
void bringUpManagers(const eng::Size& frame);

}  // namespace gallery
