#pragma once
// Whether the driver can run the GLSL path: OpenGL 2.0 (every program call is a 2.0 entry point) and
// framebuffer objects.
#include <string>

struct ShaderSupport {
    int result;           // 0 the path can run, 1 it cannot
    const char* message;  // for the error stream when it cannot, else null
};

// Appends the capability tokens of the checks to line (",NOOGL20", ",NORAYTRACER", ",NOGLARB",
// ",NOGLARBFS", ",NOGLARBVS" as they apply) and decides. extensions is the GL extension string.
ShaderSupport shader_support_from(bool gl_2_0, const char* extensions, int raytracing, std::string& line);

// The same on the current context through GLEW, appending to the capability line; on failure prints
// the message and switches the option shaders off. 0 or 1.
int check_shader_support();
