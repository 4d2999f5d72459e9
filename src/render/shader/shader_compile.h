#pragma once
// Compiling and linking the program table on the current GL context (GL 2.0).
#include <GL/glew.h>

#include "render/shader/shader_table.h"

// Links the vertex source with the fragment source prefix + header + fragment (header may be null).
// The linked program, or 0 after "failed:" on stdout. A fragment compile log that is not empty is
// printed as "fragment program: <name>" and the log on stdout, warnings included.
GLuint compile_program(const char* vertex, const char* header, const char* fragment, const char* name,
                       const char* prefix);
// Compiles rows until the empty row into their link slots. Non-zero when an essential program failed.
int compile_shader_rows(const ShaderProgram* rows, ShaderLink* links);
// The table into shader_links. The slots' old programs are not deleted here: after a video-mode change
// their names may belong to someone else in the new context; release_shader_programs deletes them.
int compile_shader_table();
// Deletes every linked program of the table and empties the slots (the graphics release).
void release_shader_programs();
