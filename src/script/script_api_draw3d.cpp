// Script functions that draw in world coordinates from the draw3d hook: spheres, boxes and capsules
// (rotated by three angles in degrees, or by a rotation table as get_body_info and get_obj_rot give
// it), flat rings and the small default fighter.
#include <GL/glew.h>
#include "render/fighter_draw.h"
#include "render/shapes.h"
#include "script/script_api.h"
#include "script/script_draw_support.h"
#include "script/script_lua.h"

namespace {

// Turns Lua arguments into shapes drawn straight into the 3D scene. The sphere, box and capsule
// functions gather their numbers and a rotation in a ShapeArgs, mostly through shape_args, and
// hand it to a small wrapper that picks the numbers its shape needs. The ring and the figure skip
// ShapeArgs and pass floats directly. Arguments are read first, graphics are checked next and
// drawing comes last, so a bad argument raises its error before anything is drawn.
const double kZero[3] = {0, 0, 0};

// The numbers that place and size a shape: arguments 1..count.
struct ShapeArgs {
    // Six slots fit the largest shape, the box: centre in v[0..2], sides in v[3..5]. A sphere
    // keeps its radius in v[3], a capsule its length in v[3] and its radius in v[4].
    double v[6];
    dReal rotation[12];
};

// Exactly `plain` arguments (no rotation) or `rotated` ones; `angles`: the extra arguments are three
// angles in degrees, else one rotation table.
ShapeArgs shape_args(lua_State* state, int plain, int rotated, bool angles, const char* usage)
{
    int given = lua_gettop(state);
    // A partial rotation is refused: draw_box takes 6 or 9 arguments, so 7 or 8 raise the usage
    // error.
    if (given != plain && given != rotated) script_error(state, usage);
    ShapeArgs a{};
    for (int k = 0; k < plain; ++k) a.v[k] = luaL_checknumber(state, 1 + k);
    // The rotation starts right after the plain numbers: for a capsule, plain is 5, so the angles
    // or the table begin at argument 6.
    if (given == plain) identity_rotation(a.rotation);
    else if (angles) script_rotation_degrees(state, plain + 1, a.rotation);
    else script_rotation_table(state, plain + 1, a.rotation);
    script_need_graphics(state);
    return a;
}

void draw_sphere(const ShapeArgs& a)
{
    draw_body_sphere_d(a.v, kZero, kZero, a.rotation, a.v[3], SHAPE_PLAIN, nullptr, nullptr);
}

void draw_box(const ShapeArgs& a)
{
    draw_body_box_d(a.v, kZero, kZero, a.rotation, a.v + 3, SHAPE_PLAIN, nullptr, nullptr);
}

// Arguments: position, length, radius.
void draw_capsule(const ShapeArgs& a)
{
    draw_body_capsule_d(a.v, kZero, kZero, a.rotation, a.v[3], a.v[4], SHAPE_PLAIN, nullptr, nullptr);
}

}  // namespace

int script_draw_sphere(lua_State* state)
{
    script_need_args(state, 4, "Usage: draw_sphere( number pos_x, number pos_y, number pos_z, number radius)\n");
    ShapeArgs a{};
    for (int k = 0; k < 4; ++k) a.v[k] = luaL_checknumber(state, 1 + k);
    // This form takes no rotation, but draw_sphere reads one, so the identity must be filled in
    // here.
    identity_rotation(a.rotation);
    script_need_graphics(state);
    draw_sphere(a);
    return 0;
}

int script_draw_sphere_m(lua_State* state)
{
    draw_sphere(shape_args(
        state, 4, 5, false,
        "Usage: draw_sphere_m( number pos_x, number pos_y, number pos_z, number radius, table matrix_rot)\n"));
    return 0;
}

int script_draw_box(lua_State* state)
{
    draw_box(shape_args(state, 6, 9, true,
                        "Usage: draw_box( number pos_x, number pos_y, number pos_z, number size_x, number size_y, "
                        "number size_z, number rotation_x, rotation_y, rotation_z)\n"));
    return 0;
}

int script_draw_box_m(lua_State* state)
{
    draw_box(shape_args(state, 6, 7, false,
                        "Usage: draw_box_m( number pos_x, number pos_y, number pos_z, number size_x, number size_y, "
                        "number size_z, table matrix_rot)\n"));
    return 0;
}

int script_draw_capsule(lua_State* state)
{
    draw_capsule(shape_args(state, 5, 8, true,
                            "Usage: draw_capsule( number pos_x, number pos_y, number pos_z, number height, number "
                            "radius, number rotation_x, rotation_y, rotation_z)\n"));
    return 0;
}

int script_draw_capsule_m(lua_State* state)
{
    draw_capsule(shape_args(state, 5, 6, false,
                            "Usage: draw_capsule_m( number pos_x, number pos_y, number pos_z, number height, number "
                            "radius, table matrix_rot)\n"));
    return 0;
}

int script_draw_disk_3d(lua_State* state)
{
    script_need_args(state, 10,
                     "Usage: draw_disk_3d(number pos_x, number pos_y, number pos_z, number inner, number outer, "
                     "integer slices, integer loops, number start, number sweep, integer blend)\n");
    float centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = float(luaL_checknumber(state, 1 + k));
    float inner = float(luaL_checknumber(state, 4)), outer = float(luaL_checknumber(state, 5));
    int slices = script_int_arg(state, 6), loops = script_int_arg(state, 7);
    float start = float(luaL_checknumber(state, 8)), sweep = float(luaL_checknumber(state, 9));
    int blend = script_int_arg(state, 10);
    // Must come before the bind below, which is already an OpenGL call and needs a context.
    script_need_graphics(state);
    // Binding 0 drops the texture that earlier drawing may have left bound, which could otherwise
    // show on the ring.
    glBindTexture(GL_TEXTURE_2D, 0);
    draw_ring_3d(centre, inner, outer, slices, loops, start, sweep, blend);
    return 0;
}

int script_draw_zelk(lua_State* state)
{
    float s[3];
    // There is no count check: luaL_checknumber itself raises an error for a missing argument, and
    // extra ones are ignored.
    for (int k = 0; k < 3; ++k) s[k] = float(luaL_checknumber(state, 1 + k));
    script_need_graphics(state);
    draw_scaled_figure(s[0], s[1], s[2]);
    return 0;
}
