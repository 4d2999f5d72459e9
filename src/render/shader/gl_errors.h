#pragma once
#include <GL/glew.h>

// Empties GL's error flags (bounded: without a context the query may never report none).
inline void clear_gl_errors()
{
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Whether anything raised a GL error since the last clear; the flags are emptied.
inline bool take_gl_error()
{
    const bool raised = glGetError() != GL_NO_ERROR;
    clear_gl_errors();
    return raised;
}
