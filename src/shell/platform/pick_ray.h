#pragma once

// Pick rays and screen projection from the view matrices stored at the end of the 3D pass, not
// from whatever matrices are current (the 2D pass changes them).

struct ViewMatrices {
    double modelview[16];
    double projection[16];
    int viewport[4];
    int valid;
};

extern ViewMatrices stored_view;

// Copies the current GL viewport, model-view and projection matrices into stored_view
// (the renderer calls it when the 3D scene is drawn).
void store_view_matrices();

// Window position (origin top-left) to the near (depth 0) and far (depth 1) world points.
void unproject_ray_with(const ViewMatrices& view, float x, float y, double* near_point, double* far_point);
void unproject_ray(float x, float y, double* near_point, double* far_point);

// World point to window coordinates, y turned to a top-left origin as window_height - y.
void project_to_screen_with(const ViewMatrices& view, int window_height, float x, float y, float z, double* out);
// With the stored matrices and the height option.
void project_to_screen(float x, float y, float z, double* out);
