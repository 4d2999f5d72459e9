/*
 * Saves the GL viewport and matrices, then converts between window pixels and world points from
 * that copy. store_view_matrices has to run with the scene's matrices loaded before stored_view
 * gives useful results.
 */
#include "shell/platform/pick_ray.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "shell/base/program_options.h"

ViewMatrices stored_view{};

void store_view_matrices()
{
    glGetIntegerv(GL_VIEWPORT, stored_view.viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, stored_view.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, stored_view.projection);
    stored_view.valid = 1;
}

void unproject_ray_with(const ViewMatrices& view, float x, float y, double* near_point, double* far_point)
{
    // Mouse y counts down from the top, GL window y up from the bottom: in a viewport 600 high, 0
    // becomes 599 and 599 becomes 0.
    const double window_y = view.viewport[3] - static_cast<int>(y) - 1;
    // Window depth 0 lies on the near plane and 1 on the far plane, which gives the two ends of
    // the ray.
    gluUnProject(x, window_y, 0.0, view.modelview, view.projection, view.viewport, &near_point[0], &near_point[1],
                 &near_point[2]);
    gluUnProject(x, window_y, 1.0, view.modelview, view.projection, view.viewport, &far_point[0], &far_point[1],
                 &far_point[2]);
}

void unproject_ray(float x, float y, double* near_point, double* far_point)
{
    unproject_ray_with(stored_view, x, y, near_point, far_point);
}

void project_to_screen_with(const ViewMatrices& view, int window_height, float x, float y, float z, double* out)
{
    gluProject(x, y, z, view.modelview, view.projection, view.viewport, &out[0], &out[1], &out[2]);
    // Turns GL's y back to counting from the top: at height 600, 150 becomes 450.
    out[1] = window_height - out[1];
}

void project_to_screen(float x, float y, float z, double* out)
{
    project_to_screen_with(stored_view, option_table[OPT_HEIGHT].value, x, y, z, out);
}
