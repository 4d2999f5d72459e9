/*
 * Turns the rows of the program table into linked GL programs and records each outcome in the link
 * slot with the same index. Both shader stages pass through one compile helper that does not look
 * at the compile status; the link status decides whether a program can be used. Releasing walks
 * the same slots and empties them, so a handle of 0 stands for "no program" throughout.
 */
#include "render/shader/shader_compile.h"

#include <cstdio>
#include <string>

#include "render/shader/shader_sources.h"

namespace {

GLuint compiled_shader(GLenum kind, const std::string& source)
{
    const GLuint shader = glCreateShader(kind);
    const GLchar* text = source.c_str();
    // The null length array tells GL that the text ends at its zero byte; GL copies it here, so
    // source may go after the call.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

GLuint compile_program(const char* vertex, const char* header, const char* fragment, const char* name,
                       const char* prefix)
{
    const GLuint program = glCreateProgram();
    const GLuint vertex_shader = compiled_shader(GL_VERTEX_SHADER, vertex);
    std::string assembled = prefix != nullptr ? prefix : "";
    if (header != nullptr) assembled += header;
    assembled += fragment;
    const GLuint fragment_shader = compiled_shader(GL_FRAGMENT_SHADER, assembled);
    char log[10000];
    GLsizei length = 0;
    glGetShaderInfoLog(fragment_shader, sizeof log, &length, log);
    if (length > 0) std::printf("fragment program: %s\n%s\n", name, log);
    glAttachShader(program, vertex_shader);
    glAttachShader(program, fragment_shader);
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go with it when it is deleted.
    glDeleteShader(vertex_shader);
    glDeleteShader(fragment_shader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        std::printf("failed:\n");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

int compile_shader_rows(const ShaderProgram* rows, ShaderLink* links)
{
    int essential_failed = 0;
    // A failed row does not end the loop, since role selection later reads the compiled mark of
    // the rows after it too.
    for (int row = 0; rows[row].name != nullptr; ++row) {
        const ShaderProgram& p = rows[row];
        const std::string vertex = assemble_vertex_source(*p.vertex);
        const std::string fragment = fragment_body(*p.fragment);
        const GLuint handle = compile_program(vertex.c_str(), p.header, fragment.c_str(), p.name, p.prefix);
        links[row].handle = handle;
        links[row].compiled = handle != 0 ? 1 : 0;
        if (handle == 0 && (p.flags & FEATURE_ESSENTIAL) != 0) essential_failed = 1;
    }
    // Pushes the compile logs out at once, so they are not held in the buffer if a later step of
    // the start crashes.
    std::fflush(stdout);
    return essential_failed;
}

int compile_shader_table() { return compile_shader_rows(shader_program_table, shader_links); }

void release_shader_programs()
{
    for (ShaderLink& link : shader_links) {
        if (link.handle != 0) glDeleteProgram(link.handle);
        link = ShaderLink{};
    }
}
