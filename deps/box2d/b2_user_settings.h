// Box2D settings for this game: polygons of up to 20 vertices. Box2D includes this file
// when B2_USER_SETTINGS is defined; the build sets it on the box2d target and every consumer.
#pragma once

#include <stdarg.h>
#include <stdint.h>

#define b2_lengthUnitsPerMeter 1.0f

// Level bodies are cut into convex pieces of up to 20 corners.
#define b2_maxPolygonVertices 20

struct B2_API b2BodyUserData {
    b2BodyUserData() { pointer = 0; }
    uintptr_t pointer;
};

struct B2_API b2FixtureUserData {
    b2FixtureUserData() { pointer = 0; }
    uintptr_t pointer;
};

struct B2_API b2JointUserData {
    b2JointUserData() { pointer = 0; }
    uintptr_t pointer;
};

B2_API void* b2Alloc_Default(int32 size);
B2_API void b2Free_Default(void* mem);

inline void* b2Alloc(int32 size) {
    return b2Alloc_Default(size);
}

inline void b2Free(void* mem) {
    b2Free_Default(mem);
}

B2_API void b2Log_Default(const char* string, va_list args);

inline void b2Log(const char* string, ...) {
    va_list args;
    va_start(args, string);
    b2Log_Default(string, args);
    va_end(args);
}
