#pragma once
// The passes that draw the queued solids with their lighting programs: the lit objects pass (ambient
// light, the mirror images below the floor, each opaque object's id in the stencil buffer), and the
// shaded lists the ghosts and the sun light are drawn with.
#include <GL/glew.h>

struct DrawObject;
struct Texture;
struct WorldLook;

// Whether a pass over objects of one transparency draws this one (passes skip shading 2).
bool object_in_pass(const DrawObject& object, int transparent);
// A texture the programs can sample: loaded and with a GL name.
bool texture_usable(const Texture* texture);

// The colour of an object in the lit pass: its colour times the ambient colour; the mirror image also
// times the mirror colour, its alpha times the mirror alpha.
void lit_colour(const float colour[4], const WorldLook& look, bool mirror, float out[4]);

// The colour rules of draw_shaded_list.
enum ShadedColourMode : int {
    SHADED_OWN = 1,          // the object's colour
    SHADED_SUN = 2,          // rgb times the sunshine colour, alpha kept
    SHADED_SUN_MIRROR = 3,   // rgb times the sunshine and the mirror colour, alpha kept
    SHADED_GHOST_MIRROR = 4, // rgb times the mirror colour times 6, alpha halved
};
void shaded_colour(int mode, const float colour[4], const WorldLook& look, float out[4]);

// Chooses, binds and makes current the program and textures of one queued object: the lighting
// model's roles, textured or bump-mapped where the object's textures allow, and "rotmat" for generated
// texture coordinates. Returns the program (the mirror image uses the same one).
GLuint pick_object_program(const DrawObject& object);

// Draws every queued object whose transparency is transparent_sel with program (textured_program, when
// given, for objects of flags exactly 8 with a diffuse texture) in the colour of colour_mode. With
// use_stencil_ids, object k of the list is drawn only where the stencil holds k (mod 256).
void draw_shaded_list(GLuint program, GLuint textured_program, int transparent_sel, int colour_mode,
                      bool use_stencil_ids);

// Whether the lit pass writes the objects' ids into the stencil buffer this frame: the ray-traced mode
// and the sun pass both select objects by them.
bool lit_pass_writes_ids();

// Steps 1 to 3 of the lit objects pass: every opaque object in ambient light with its mirror image (with
// the option reflection), ids in the stencil where lit_pass_writes_ids; ends with the stencil test off
// and depth function less-or-equal. The frame runs the ray-traced extras and the shadows after it.
void draw_lit_object_list();
