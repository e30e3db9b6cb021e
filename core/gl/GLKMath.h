#pragma once

#include <vector>

namespace Utils {

struct GLKVector3 {
    float x, y, z;
};

// Column-major: element (row r, column c) at m[4c + r]; the translation sits at m[12..14].
struct GLKMatrix4 {
    float m[16];
};

extern const GLKMatrix4 GLKMatrixIdentity;

// The last entry is the top.
struct GLKMatrixStack {
    std::vector<GLKMatrix4> matrices;
};

float GLKVector3LengthSquared(GLKVector3 v);
float GLKVector3Length(GLKVector3 v);
GLKVector3 GLKVector3Scale(GLKVector3 v, float s);
// A zero vector gives a zero vector.
GLKVector3 GLKVector3Normalize(GLKVector3 v);

GLKMatrix4 GLKMatrix4MakeOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);
// a × b: b acts first on column vectors.
GLKMatrix4 GLKMatrix4Multiply(const GLKMatrix4& a, const GLKMatrix4& b);
GLKMatrix4 GLKMatrix4MakeTranslation(float x, float y, float z);
GLKMatrix4 GLKMatrix4MakeScale(float x, float y, float z);
// About the axis (x, y, z), normalised first; counter-clockwise looking down the axis.
GLKMatrix4 GLKMatrix4MakeRotation(float radians, float x, float y, float z);

// One identity matrix; the allocator is not read.
GLKMatrixStack GLKMatrixStackCreate(const void* allocator);
void GLKMatrixStackLoadMatrix4(GLKMatrixStack& stack, const GLKMatrix4& m);
void GLKMatrixStackMultiplyMatrix4(GLKMatrixStack& stack, const GLKMatrix4& m);
void GLKMatrixStackTranslate(GLKMatrixStack& stack, float x, float y, float z);
void GLKMatrixStackScale(GLKMatrixStack& stack, float x, float y, float z);
void GLKMatrixStackRotate(GLKMatrixStack& stack, float radians, float x, float y, float z);
void GLKMatrixStackPush(GLKMatrixStack& stack);
// The last matrix stays: popping it leaves the stack as it is.
void GLKMatrixStackPop(GLKMatrixStack& stack);
GLKMatrix4 GLKMatrixStackGetMatrix4(const GLKMatrixStack& stack);

}  // namespace Utils
