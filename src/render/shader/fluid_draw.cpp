/*
 * Draws the fluid particles' quads from client memory, first as a blended image mirrored in z,
 * then upright and unblended. The mirror draw is also the step that builds the vertices, even with
 * reflections off, so it has to run before the upright draw and after the frame's particles are
 * added. Both go through bind_arrays, which sets up the vertex layout and the program, and
 * finish_draw, which turns the arrays and the program off again.
 */
#include "render/shader/fluid_draw.h"

#include <cmath>

#include "render/shader/fluid_blood.h"
#include "render/world_look_state.h"
#include "shell/base/program_options.h"

namespace {
// Negates z: (1, 2, 3) becomes (1, 2, -3).
constexpr GLfloat kMirror[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

bool fluid_shown(const FluidBlood& fluid) { return option_table[OPT_FLUID].value != 0 && fluid.count > 0; }

void uniform4(GLuint program, const char* name, float x, float y, float z, float w)
{
    // Sets the value on the program in use, so bind_arrays must have made this program current
    // first. A name the program lacks gives location -1, which GL ignores.
    if (program != 0)
        glUniform4f(glGetUniformLocation(program, name), x, y, z, w);
}

void bind_arrays(const FluidVertex* v, GLuint program)
{
    // With no buffer bound, GL takes the pointers below as client addresses; with one bound it
    // would read them as offsets into it. The vertices must stay allocated until the draw call.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(FluidVertex), v->position);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, sizeof(FluidVertex), v->corner);
    const float* sets[4] = {v->set0, v->set1, v->set2, v->set3};
    for (int unit = 0; unit < 4; ++unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(4, GL_FLOAT, sizeof(FluidVertex), sets[unit]);
    }
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(FluidVertex), v->colour);
    glShadeModel(GL_SMOOTH);
    glUseProgram(program);
}

void finish_draw()
{
    glUseProgram(0);
    // Counting down leaves client unit 0 selected, as bind_arrays does.
    for (int unit = 3; unit >= 0; --unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glFrontFace(GL_CCW);
    const float* bg = world_look.background_color;
    glClearColor(bg[0], bg[1], bg[2], 0.0f);
}

// The row vector (0.7071, 0.7071, 0) times the modelview's rotation, normalised.
void eye_light_direction(float out[3])
{
    GLfloat mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    const float row[3] = {0.7071f, 0.7071f, 0.0f};
    float length = 0.0f;
    for (int j = 0; j < 3; ++j) {
        // mv is column-major, so mv[j * 4 + i] is row i of column j. Multiplying from the left
        // applies the transpose, which for a pure rotation is the inverse and turns an eye-space
        // direction back into model space.
        out[j] = row[0] * mv[j * 4 + 0] + row[1] * mv[j * 4 + 1] + row[2] * mv[j * 4 + 2];
        length += out[j] * out[j];
    }
    length = std::sqrt(length);
    if (length > 0.0f)
        for (int j = 0; j < 3; ++j)
            out[j] /= length;
}
}  // namespace

void draw_mirrored_fluid_blood(FluidBlood& fluid, GLuint blood_program)
{
    if (!fluid_shown(fluid))
        return;
    glDisable(GL_LINE_SMOOTH);
    glActiveTexture(GL_TEXTURE0);
    // The texture matrix belongs to the active unit, hence unit 0 is chosen first. The mode then
    // returns to the modelview, which the push and the mirror below act on.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    if (build_fluid_vertices(fluid) == 0)
        return;
    bind_arrays(fluid.vertices, blood_program);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    uniform4(blood_program, "mirrorcolor", 1.0f, 1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glMultMatrixf(kMirror);
    const float* m = world_look.mirror_color;
    uniform4(blood_program, "mirrorcolor", m[0], m[1], m[2], 1.0f);
    if (option_table[OPT_REFLECTION].value != 0) {
        // The images are depth-tested but write no depth, so they cannot hide what is drawn later.
        glDepthMask(GL_FALSE);
        glDrawArrays(GL_TRIANGLES, 0, fluid.vertex_count);
        glDepthMask(GL_TRUE);
    }
    glPopMatrix();
    finish_draw();
}

void draw_fluid_blood(const FluidBlood& fluid, GLuint blood_program, float move)
{
    // A zero vertex_count means nothing was built since the last reset.
    if (!fluid_shown(fluid) || fluid.vertex_count == 0 || fluid.vertices == nullptr)
        return;
    bind_arrays(fluid.vertices, blood_program);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    float d[3];
    // Reads the modelview current at this moment, so the camera must already be set.
    eye_light_direction(d);
    if (blood_program != 0)
        glUniform1f(glGetUniformLocation(blood_program, "move"), move);
    uniform4(blood_program, "lightdir", d[0], d[1], d[2], move);
    uniform4(blood_program, "mirrorcolor", 1.0f, 1.0f, 1.0f, 0.5f);
    glDrawArrays(GL_TRIANGLES, 0, fluid.vertex_count);
    finish_draw();
}

void draw_mirrored_fluid_blood(GLuint blood_program) { draw_mirrored_fluid_blood(fluid_blood, blood_program); }

void draw_fluid_blood(GLuint blood_program, float move) { draw_fluid_blood(fluid_blood, blood_program, move); }
