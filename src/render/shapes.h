#pragma once
// Shape drawers of the fixed-function path: boxes, spheres, capsules and joints of bodies and objects,
// rings, outlines, billboards and spots. All draw in draw_colour (draw_colour.h) and leave lighting on,
// blending on, texturing off and the standard blend function in force.
//
// World space has z up and the floor at z = 0; planar shadows fall along the light direction (1, 0.4, 1).
#include <GL/glew.h>

struct Texture;
struct GLUquadric;

// The `type` argument of the shape drawers.
enum ShapeFlag : int {
    SHAPE_PLAIN = 1,        // plain lit shape
    SHAPE_SHADOW = 4,       // planar shadow on the floor
    SHAPE_TEXTURED = 8,     // textured, alpha-tested at half the draw colour's alpha, optional bump map
    SHAPE_FACING_DISC = 32, // camera-facing disc (spheres only)
    SHAPE_JOINT_DISC = 64,  // joint hemisphere marker with the flat disc across the cut
    SHAPE_JOINT_HALF = 128, // joint hemisphere marker
};

// Built by init_shape_resources (display lists, quadrics, spot texture), released by free_shape_resources.
struct ShapeLists {
    GLuint icosphere, glut_sphere, textured_sphere, disc, quad, joint_disc, ring, thin_ring;
    GLuint capsule_side, capsule_top, capsule_bottom;
};
extern ShapeLists shape_lists;
extern GLUquadric* sphere_quadric;
extern GLUquadric* disk_quadric;
extern GLuint spot_texture;
extern float billboard_matrix[16];
extern bool shader_path_active;  // the GLSL path takes the shapes; never set until that path exists

// Needs a current GL context (and glewInit). Returns 0 on success, 1 when a list or quadric failed.
int init_shape_resources();
void free_shape_resources();
int build_display_lists();

// Materials and transforms.
void material_from_draw_colour();
void standard_material(float r, float g, float b, float a);
void shadow_colour();
// rotation: 3 x 4 row-major as the physics engine stores it.
void push_body_transform(const float position[3], const float rotation[12]);
void push_shadow_projection();
void draw_box_geometry(const float sides[3]);

// Shape drawers. Velocities are not used on the fixed path. texture and bump may be null.
void draw_body_box(const float position[3], const float linear[3], const float angular[3],
                   const float rotation[12], const float sides[3], int type, Texture* texture, Texture* bump);
void draw_body_sphere(const float position[3], const float linear[3], const float angular[3],
                      const float rotation[12], float radius, int type, Texture* texture, Texture* bump);
void draw_body_capsule(const float position[3], const float linear[3], const float angular[3],
                       const float rotation[12], float length, float radius, int type, Texture* texture,
                       Texture* bump);
// bx, cy, dz choose the half to keep (all zero: the whole sphere); flag 64 adds the flat disc.
void draw_joint(const float position[3], const float rotation[12], float radius, float bx, float cy, float dz,
                int flag, Texture* texture, Texture* bump);

// The same with the physics engine's double-precision values.
void draw_body_box_d(const double position[3], const double linear[3], const double angular[3],
                     const double rotation[12], const double sides[3], int type, Texture* texture, Texture* bump);
void draw_body_sphere_d(const double position[3], const double linear[3], const double angular[3],
                        const double rotation[12], double radius, int type, Texture* texture, Texture* bump);
void draw_body_capsule_d(const double position[3], const double linear[3], const double angular[3],
                         const double rotation[12], double length, double radius, int type, Texture* texture,
                         Texture* bump);
void draw_joint_d(const double position[3], const double rotation[12], double radius, double bx, double cy,
                  double dz, int flag, Texture* texture, Texture* bump);
// An untextured, unrotated SHAPE_PLAIN sphere: the markers of grips, hinge anchors and the camera target.
void draw_marker_sphere_d(const double position[3], double radius);

// Other primitives.
void draw_rect(float x1, float y1, float x2, float y2);
// The bound texture on the rectangle with its top-left corner at (x, y), y growing downwards; the texture's
// row 0 at the top, or at the bottom when bottom_up (a frame-buffer copy). Leaves the GL state as it is.
void draw_textured_rect(float x, float y, float w, float h, bool bottom_up);
void draw_partial_disk_2d(float x, float y, float inner, float outer, int slices, int loops, float start,
                          float sweep, int additive);
void draw_ring(const float centre[3], float inner, float outer, int additive, Texture* texture);
void draw_ring_3d(const float centre[3], float inner, float outer, int slices, int loops, float start, float sweep,
                  int additive);
void draw_square_outline(float x, float y, float z, float ignored, float weight, float size);

void begin_billboards();
void draw_billboard(float x, float y, float z, float size);
void begin_spots();
void end_spots();
void draw_spot(const float position[3], float size);
