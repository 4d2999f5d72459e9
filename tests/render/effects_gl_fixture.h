#pragma once
// GL helpers of the shader-path effect tests: a small GLSL program of the test's own standing in for
// the path's programs, and the object transform as the path loads it (texture matrix 0).
#include <GL/glew.h>

#include <string>

// Compiles and links a vertex and a fragment source (GLSL 1.10); 0 with the log in error.
GLuint build_test_program(const char* vertex, const char* fragment, std::string& error);

// world = m local + pos (m row-major) into texture matrix 0, and the mirrored form (third row of m and
// pos.z negated).
void load_object_transform(const float m[9], const float pos[3]);
void load_mirrored_object_transform(const float m[9], const float pos[3]);

// The RGBA pixel at window coordinates from the bottom-left corner, read from the bound framebuffer.
struct Rgba {
    int r, g, b, a;
};
Rgba read_rgba(int x, int y);
