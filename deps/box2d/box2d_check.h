// Include Box2D through this header: it fails the build when a target was compiled
// without our settings (8 vertices instead of 20 silently corrupts memory).
#pragma once

#include <box2d/box2d.h>

static_assert(b2_maxPolygonVertices == 20, "Box2D must be built and used with B2_USER_SETTINGS");
