#include "effects_gl_fixture.h"

#include <vector>

namespace {
GLuint compile(GLenum kind, const char* source, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error += log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GLuint build_test_program(const char* vertex, const char* fragment, std::string& error)
{
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error), fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (vs == 0 || fs == 0)
        return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error += log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void load_object_transform(const float m[9], const float pos[3])
{
    GLfloat t[16] = {};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            t[col * 4 + row] = m[row * 3 + col];
    for (int k = 0; k < 3; ++k)
        t[12 + k] = pos[k];
    t[15] = 1.0f;
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(t);
    glMatrixMode(GL_MODELVIEW);
}

void load_mirrored_object_transform(const float m[9], const float pos[3])
{
    const float mirrored[9] = {m[0], m[1], m[2], m[3], m[4], m[5], -m[6], -m[7], -m[8]};
    const float at[3] = {pos[0], pos[1], -pos[2]};
    load_object_transform(mirrored, at);
}

Rgba read_rgba(int x, int y)
{
    glFinish();
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}
