/*
 * Decides from the GL version and the extension string whether the GLSL path may start, and
 * records each shortfall as a capability token. The decision itself makes no GL calls;
 * check_shader_support feeds it the live context, which must be current with GLEW initialised.
 */
#include "render/shader/shader_support.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

#include "render/shader/capability_line.h"
#include "shell/base/program_options.h"

ShaderSupport shader_support_from(bool gl_2_0, const char* extensions, int raytracing, std::string& line)
{
    // A null string counts as having no extensions, since strstr needs a real string.
    if (extensions == nullptr) extensions = "";
    int count = 0;
    if (gl_2_0)
        count = 1;
    else
        line += kCapNoGl20;
    if (raytracing == 0) line += kCapNoRaytracer;
    struct Extension {
        const char* name;
        const char* missing;
    };
    constexpr Extension kShaderExtensions[] = {
        {"GL_ARB_shader_objects", kCapNoArb},
        {"GL_ARB_fragment_shader", kCapNoArbFragment},
        {"GL_ARB_vertex_shader", kCapNoArbVertex},
    };
    for (const Extension& e : kShaderExtensions) {
        if (std::strstr(extensions, e.name) != nullptr)
            ++count;
        else
            line += e.missing;
    }
    // count includes the 2.0 check, so zero means neither 2.0 nor an ARB extension. A 1.5 driver
    // with all three extensions reaches count 3 and is turned down by the next test instead.
    if (count == 0) return {1, "No shader extension found. Abort"};
    // The ARB extensions alone are not enough: every program call goes through the 2.0 entry points,
    // which a 1.x driver leaves null.
    if (!gl_2_0) return {1, "OpenGL 2.0 not supported. Abort.\n"};
    if (std::strstr(extensions, "GL_EXT_framebuffer_object") == nullptr)
        return {1, "GL_EXT_framebuffer_object not supported. Abort.\n"};
    return {0, nullptr};
}

int check_shader_support()
{
    const bool gl_2_0 = GLEW_VERSION_2_0 != 0;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const ShaderSupport support =
        shader_support_from(gl_2_0, extensions, option_table[OPT_RAYTRACING].value, capability_line);
    if (support.result != 0) {
        std::fputs(support.message, stderr);
        option_table[OPT_SHADERS].value = 0;
    }
    return support.result;
}
