/*
 * Builds small GLSL programs, loads an object's transform into texture matrix 0 and reads single
 * pixels back. All of it needs a current GL context. A failed build returns 0, frees its GL
 * objects and leaves the logs in the error string.
 */
#include "effects_gl_fixture.h"

namespace {
// The status of a shader (compiled) or program (linked); its log is added to error when it failed.
bool succeeded(GLuint object, bool is_program, std::string& error)
{
    GLint ok = 0;
    // Starts empty, so a success adds nothing to error. A longer log is cut to fit the buffer.
    char log[2048] = "";
    if (is_program) {
        glGetProgramiv(object, GL_LINK_STATUS, &ok);
        if (!ok)
            glGetProgramInfoLog(object, sizeof log, nullptr, log);
    } else {
        glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
        if (!ok)
            glGetShaderInfoLog(object, sizeof log, nullptr, log);
    }
    error += log;
    return ok != 0;
}

GLuint compile(GLenum kind, const char* source, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    if (succeeded(shader, false, error))
        return shader;
    glDeleteShader(shader);
    return 0;
}
}  // namespace

GLuint build_test_program(const char* vertex, const char* fragment, std::string& error)
{
    // Both stages are compiled before either is checked, so error holds the logs of both when both
    // fail.
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error), fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);  // 0 is ignored
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps an attached shader until its program goes, so this only marks the two for release
    // along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (succeeded(program, true, error))
        return program;
    glDeleteProgram(program);
    return 0;
}

void load_object_transform(const float m[9], const float pos[3])
{
    // GL expects columns one after another while m is stored by rows, so m[1] (row 0, column 1)
    // goes to t[4] and the position to t[12] to t[14].
    GLfloat t[16] = {};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            t[col * 4 + row] = m[row * 3 + col];
    for (int k = 0; k < 3; ++k)
        t[12 + k] = pos[k];
    t[15] = 1.0f;
    // Each texture unit has its own texture matrix, so the unit must be chosen before the load.
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(t);
    glMatrixMode(GL_MODELVIEW);
}

void load_mirrored_object_transform(const float m[9], const float pos[3])
{
    // Negating the third row and pos.z turns each world point (x, y, z) into (x, y, -z), a
    // reflection in the plane z = 0. It also reverses the winding of triangles.
    const float mirrored[9] = {m[0], m[1], m[2], m[3], m[4], m[5], -m[6], -m[7], -m[8]};
    const float at[3] = {pos[0], pos[1], -pos[2]};
    load_object_transform(mirrored, at);
}

Rgba read_rgba(int x, int y)
{
    glFinish();
    // The zeros remain if the read fails, as GL then leaves the buffer alone.
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}
