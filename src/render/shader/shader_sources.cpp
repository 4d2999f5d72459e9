/*
 * Turns embedded GLSL files into the strings handed to the compiler, as plain text work without GL
 * calls. Each constant pairs #define lines with up to four file texts, so one file can serve
 * several programs: shader_file_object_vert alone backs five vertex sources. The program table
 * points at these constants, and the assemble functions join the parts in a fixed order whenever a
 * row's source is asked for, building the string anew.
 */
#include "render/shader/shader_sources.h"

#include "render/shaders/shader_files.h"

namespace {
// Pieces shared by several sources. GLSL needs a name declared before its use, so each is listed
// ahead of the file that follows it.
const char* const kStretch = shader_file_stretch_glsl;
const char* const kOccluders = shader_file_occluders_glsl;
const char* const kReflection = shader_file_reflection_search_glsl;
// The closing newline matters in every defines string: the next text is appended directly, and
// without it the first line of the file would become part of the macro.
const char* const kTextured = "#define TEXTURED\n";
}  // namespace

// Slots of pieces left out here are null-initialised, which is what ends the list: this one holds
// two texts and two nulls.
const ShaderSource vs_object{"object", "", {kStretch, shader_file_object_vert}};
const ShaderSource vs_textured{"textured", kTextured, {kStretch, shader_file_object_vert}};
// The same object file as above, switched by three macros. CAMERA_W is defined for the generated
// and bump variants and left undefined for vs_object and vs_textured.
const ShaderSource vs_generated{"generated", "#define TEXTURED\n#define GENERATED\n#define CAMERA_W 1.0\n",
                                {kStretch, shader_file_object_vert}};
const ShaderSource vs_bump{"bump", "#define TEXTURED\n#define BUMP\n#define CAMERA_W 1.0\n",
                           {kStretch, shader_file_object_vert}};
const ShaderSource vs_generated_bump{"generated bump",
                                     "#define TEXTURED\n#define GENERATED\n#define BUMP\n#define CAMERA_W 1.0\n",
                                     {kStretch, shader_file_object_vert}};
const ShaderSource vs_floor{"floor", "", {shader_file_floor_vert}};
const ShaderSource vs_screen{"screen", "", {shader_file_screen_vert}};
const ShaderSource vs_ghost{"ghost", "", {kStretch, shader_file_ghost_vert}};
const ShaderSource vs_full_screen{"full-screen", "", {shader_file_fullscreen_vert}};
const ShaderSource vs_shadow_volume{"shadow volume", "", {kStretch, shader_file_shadow_volume_vert}};
const ShaderSource vs_floor_shadow{"floor shadow", "", {kStretch, shader_file_floor_shadow_vert}};
const ShaderSource vs_stain{"stain", "", {shader_file_stain_vert}};
const ShaderSource vs_blood{"blood", "", {shader_file_blood_vert}};
const ShaderSource vs_sphere_reflection{"sphere reflection", "", {kReflection, shader_file_sphere_reflection_vert}};
const ShaderSource vs_capsule_reflection{"capsule reflection", "", {kReflection, shader_file_capsule_reflection_vert}};
const ShaderSource vs_ray{"ray", "", {shader_file_ray_vert}};

const ShaderSource fs_diffuse{"diffuse", "", {shader_file_lit_frag}};
// Index 0, 1 and 2 stand for 4, 6 and 12 occluders here and in the other occlusion arrays. The
// program table picks by index and flags its row to match, so reordering would file a variant
// under the wrong level.
const ShaderSource fs_diffuse_occluded[3] = {
    {"diffuse occluded 4", "#define OCCLUDERS 4\n", {kOccluders, shader_file_lit_frag}},
    {"diffuse occluded 6", "#define OCCLUDERS 6\n", {kOccluders, shader_file_lit_frag}},
    {"diffuse occluded 12", "#define OCCLUDERS 12\n", {kOccluders, shader_file_lit_frag}},
};
const ShaderSource fs_textured{"textured", kTextured, {shader_file_lit_frag}};
// Four and six occluders take the soft term, twelve the diffuse one.
const ShaderSource fs_textured_occluded[3] = {
    {"textured occluded 4", "#define TEXTURED\n#define OCCLUDERS 4\n#define SOFT_OCCLUSION\n",
     {kOccluders, shader_file_lit_frag}},
    {"textured occluded 6", "#define TEXTURED\n#define OCCLUDERS 6\n#define SOFT_OCCLUSION\n",
     {kOccluders, shader_file_lit_frag}},
    {"textured occluded 12", "#define TEXTURED\n#define OCCLUDERS 12\n", {kOccluders, shader_file_lit_frag}},
};
const ShaderSource fs_bump{"bump", "", {shader_file_bump_frag}};
// Unlike the textured family, the twelve-occluder variant takes SOFT_OCCLUSION here too.
const ShaderSource fs_bump_occluded[3] = {
    {"bump occluded 4", "#define OCCLUDERS 4\n#define SOFT_OCCLUSION\n", {kOccluders, shader_file_bump_frag}},
    {"bump occluded 6", "#define OCCLUDERS 6\n#define SOFT_OCCLUSION\n", {kOccluders, shader_file_bump_frag}},
    {"bump occluded 12", "#define OCCLUDERS 12\n#define SOFT_OCCLUSION\n", {kOccluders, shader_file_bump_frag}},
};
const ShaderSource fs_blank{"blank", "", {shader_file_blank_frag}};
const ShaderSource fs_floor_occlusion[3] = {
    {"floor occlusion 4", "#define OCCLUDERS 4\n#define FLOOR_OCCLUSION\n", {kOccluders, shader_file_floor_occlusion_frag}},
    {"floor occlusion 6", "#define OCCLUDERS 6\n#define FLOOR_OCCLUSION\n", {kOccluders, shader_file_floor_occlusion_frag}},
    {"floor occlusion 12", "#define OCCLUDERS 12\n#define FLOOR_OCCLUSION\n", {kOccluders, shader_file_floor_occlusion_frag}},
};
const ShaderSource fs_floor_copy{"floor copy", "", {shader_file_floor_copy_frag}};
const ShaderSource fs_ghost{"ghost", "", {shader_file_ghost_frag}};
const ShaderSource fs_simple{"simple", "", {shader_file_simple_frag}};
const ShaderSource fs_simple_textured{"simple textured", kTextured, {shader_file_simple_frag}};
const ShaderSource fs_simple_sun{"simple sun", "#define SUN\n", {shader_file_simple_frag}};
const ShaderSource fs_simple_sun_textured{"simple sun textured", "#define SUN\n#define TEXTURED\n", {shader_file_simple_frag}};
const ShaderSource fs_sky{"sky", "", {shader_file_sky_frag}};
const ShaderSource fs_stain{"stain", "", {shader_file_stain_frag}};
const ShaderSource fs_stain_copy{"stain copy", "", {shader_file_stain_copy_frag}};
const ShaderSource fs_floor_shadow{"floor shadow", "", {shader_file_floor_shadow_frag}};
// BLOBS is the only difference between the texts of these two sources, and each has a feature bit
// of its own in the table.
const ShaderSource fs_blood_4{"blood 4", "#define BLOBS 4\n", {shader_file_blood_frag}};
const ShaderSource fs_blood_1{"blood 1", "#define BLOBS 1\n", {shader_file_blood_frag}};
const ShaderSource fs_combine{"combine", "", {shader_file_combine_frag}};
const ShaderSource fs_smooth{"smooth", "", {shader_file_smooth_frag}};
const ShaderSource fs_final{"final", "", {shader_file_final_frag}};
const ShaderSource fs_bump_map{"bump map", "", {shader_file_bumpmap_frag}};
const ShaderSource fs_depth_filter{"depth filter", "", {shader_file_depth_filter_frag}};
const ShaderSource fs_gaussian{"gaussian", "", {shader_file_gaussian_frag}};
const ShaderSource fs_anaglyph{"anaglyph", "", {shader_file_anaglyph_frag}};
const ShaderSource fs_texture{"texture", "", {shader_file_texture_frag}};
const ShaderSource fs_ray_background{"ray background", "", {shader_file_ray_background_frag}};
const ShaderSource fs_reflection{"reflection", "", {shader_file_reflection_frag}};
const ShaderSource fs_reflection_background{"reflection background", "", {shader_file_reflection_background_frag}};
// The rows using these two carry the ray-trace header, which is put ahead of the defines, so
// OCCLUDERS is not yet defined while the header is preprocessed.
const ShaderSource fs_shiny_diffuse{"shiny diffuse", "#define OCCLUDERS 12\n", {kOccluders, shader_file_shiny_frag}};
const ShaderSource fs_shiny_textured{"shiny textured", "#define TEXTURED\n#define OCCLUDERS 12\n",
                                     {kOccluders, shader_file_shiny_frag}};
const ShaderSource fs_ray_spheres{"ray spheres", "", {shader_file_ray_spheres_frag}};
const ShaderSource fs_ray_cylinders{"ray cylinders", "", {shader_file_ray_cylinders_frag}};
const ShaderSource fs_ray_boxes{"ray boxes", "", {shader_file_ray_boxes_frag}};

namespace {
// Tests all four slots and skips nulls, so a source that fills every slot needs no terminator.
void append_pieces(std::string& out, const ShaderSource& source)
{
    for (const char* piece : source.pieces)
        if (piece != nullptr) out += piece;
}
}  // namespace

// A vertex source gets neither prefix nor header, so a row's ocount constant exists in its
// fragment stage only.
std::string assemble_vertex_source(const ShaderSource& vertex)
{
    std::string out = vertex.defines;
    append_pieces(out, vertex);
    return out;
}

std::string fragment_body(const ShaderSource& fragment)
{
    std::string out = fragment.defines;
    append_pieces(out, fragment);
    return out;
}

// For the row with three ray-traced spheres the result is the line "const int ocount = 3;", the
// ray-trace header, then the text of fs_ray_spheres. The constant leads, so header and body can
// both use it. Null stands for an absent part and has to be tested, because building or extending
// a std::string from a null pointer is undefined.
std::string assemble_fragment_source(const ShaderSource& fragment, const char* prefix, const char* header)
{
    std::string out = prefix != nullptr ? prefix : "";
    if (header != nullptr) out += header;
    return out + fragment_body(fragment);
}
