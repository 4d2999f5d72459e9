/*
 * Decides which linked program plays which part in drawing, and which effect options survive on
 * this driver. The choice itself works only on the table, the link results and a copy of the
 * options, and gives back roles, levels, options and messages together. It starts from the base
 * programs and lets the later steps replace them with richer variants. A wrapper feeds it from the
 * global option table, publishes the result and writes switched-off options back. Lighting models
 * then name groups of roles for drawing.
 */
#include "render/shader/shader_roles.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "render/shader/shader_sources.h"
#include "shell/base/program_options.h"

ShaderRoles shader_roles{};
CapabilityLevels capability_levels{};

namespace {

// The link results of one table, looked up by name and by feature flags.
struct Links {
    // Both arrays run in parallel: links[i] is the result for rows[i], and a row with a null name
    // ends them.
    const ShaderProgram* rows;
    const ShaderLink* links;

    // Gives 0 for a name that is not in the table as well as for a row that did not link, so
    // callers need a single test for "no program".
    GLuint handle(const char* name) const
    {
        for (int row = 0; rows[row].name != nullptr; ++row)
            if (std::strcmp(rows[row].name, name) == 0) return links[row].compiled != 0 ? links[row].handle : 0;
        return 0;
    }
    // A feature with no row in the table at all gives false, so it counts as not failed.
    template <class Test>
    bool any_failed(Test test) const
    {
        for (int row = 0; rows[row].name != nullptr; ++row)
            if (test(rows[row].flags) && links[row].compiled == 0) return true;
        return false;
    }
    // The largest (flags & mask) among the linked rows the test accepts.
    template <class Test>
    unsigned largest(unsigned mask, Test test) const
    {
        // The masked bits are compared as one number, so the row with the highest bit wins. The
        // result stays 0 when no accepted row linked with a bit of the mask.
        unsigned best = 0;
        for (int row = 0; rows[row].name != nullptr; ++row)
            if (links[row].compiled != 0 && test(rows[row].flags) && (rows[row].flags & mask) > best)
                best = rows[row].flags & mask;
        return best;
    }
};

// Tests from the most occluders down, so if several bits are set the largest count wins.
unsigned occluder_count(unsigned ao_bits)
{
    if ((ao_bits & FEATURE_AO_12) != 0) return 12;
    if ((ao_bits & FEATURE_AO_6) != 0) return 6;
    if ((ao_bits & FEATURE_AO_4) != 0) return 4;
    return 0;
}

// Builds a table name from its parts: "sh_difftex_ao", 12 and "_bump" give "sh_difftex_ao12_bump".
// The result must match the table's spelling exactly, or the lookup gives 0.
std::string variant(const char* head, unsigned count, const char* tail)
{
    return std::string(head) + std::to_string(count) + tail;
}

// Must run before the other choosers, since ground, diff, difftex and difftex_tcgen set here are
// the fallbacks that they overwrite.
void fill_essential_roles(const Links& l, ShaderRoles& r)
{
    r.simp = l.handle("sh_simp");
    r.simpd = l.handle("sh_simpd");
    r.simptex = l.handle("sh_simptex");
    r.simpdtex = l.handle("sh_simpdtex");
    r.diff = l.handle("sh_diff");
    r.difftex = l.handle("sh_difftex");
    r.ground = l.handle("sh_ground");
    r.copy = l.handle("sh_copy");
    r.ghost = l.handle("sh_ghost");
    r.topsimptex = l.handle("sh_topsimptex");
    r.stain = l.handle("sh_stain");
    r.staincopy = l.handle("sh_staincopy");
    r.shadow = l.handle("sh_shadow");
    r.shadow_floor = l.handle("sh_shadow_floor");
    r.difftex_tcgen = l.handle("sh_difftex_tcgen");
}

// Finds the floor programs by the address of their vertex source, not by name, and takes the
// linked one with the largest flags value; on a tie the earlier row stays. If none linked, the
// essential ground program and a level of 0 remain.
void choose_ground(const Links& l, RoleSelection& out)
{
    int best = -1;
    for (int row = 0; l.rows[row].name != nullptr; ++row)
        if (l.links[row].compiled != 0 && l.rows[row].vertex == &vs_floor &&
            (best < 0 || l.rows[row].flags > l.rows[best].flags))
            best = row;
    if (best < 0) return;
    out.roles.ground = l.links[best].handle;
    out.levels.ground_ao_level = occluder_count(l.rows[best].flags);
}

// Level 4 is preferred to level 1 when both linked. With neither, the blood role stays 0 and the
// option is switched off.
void choose_blood(const Links& l, RoleSelection& out)
{
    if ((out.levels.blood_bits & FEATURE_BLOOD_4) != 0) {
        out.messages += "Fluid blood supported (level 4 of 4)\n";
        out.roles.blood = l.handle("sh_blood");
    } else if ((out.levels.blood_bits & FEATURE_BLOOD_1) != 0) {
        out.messages += "Fluid blood supported (level 1 of 4)\n";
        out.roles.blood = l.handle("sh_blood_1");
    } else {
        out.messages += "Fluid blood not supported (level 0 of 4)\n";
        out.options.fluid = 0;
    }
}

// Puts the variants for count occluders in place of the plain programs. The bump roles are touched
// only if with_bump is set, so with occlusion alone they stay 0.
void use_occluded_variants(const Links& l, unsigned count, bool with_bump, RoleSelection& out)
{
    ShaderRoles& r = out.roles;
    r.diff = l.handle(variant("sh_diff_ao", count, "").c_str());
    r.difftex = l.handle(variant("sh_difftex_ao", count, "").c_str());
    r.difftex_tcgen = l.handle(variant("sh_difftex_tcgen_ao", count, "").c_str());
    if (with_bump) {
        r.bump = l.handle(variant("sh_difftex_ao", count, "_bump").c_str());
        r.tcgen_bump = l.handle(variant("sh_difftex_tcgen_ao", count, "_bump").c_str());
    }
    out.levels.object_ao_level = count;
}

// Bump mapping alone, occlusion alone and both together use different programs, so each case is
// tested on its own rows; with both options off nothing changes. The two option values are read
// before a case switches them off, so one call never falls through into another case.
void choose_bump_and_occlusion(const Links& l, RoleSelection& out)
{
    RoleOptions& o = out.options;
    if (o.bumpmapping != 0 && o.ambientocclusion == 0) {
        // The flags are compared for equality, so a failed row with an extra bit, such as 0x220,
        // does not count against plain bump mapping.
        if (l.any_failed([](unsigned f) { return f == 0x200 || f == 0x300; })) {
            o.bumpmapping = 0;
            out.messages += "Bumpmapping not supported\n";
        } else {
            out.messages += "Bumpmapping supported\n";
            out.roles.bump = l.handle("sh_difftex_bump");
            out.roles.tcgen_bump = l.handle("sh_difftex_tcgen_bump");
        }
    } else if (o.ambientocclusion != 0 && o.bumpmapping == 0) {
        // The level comes from the rows with generated texture coordinates and without bump. If
        // the best of them that linked carries FEATURE_AO_6 and not FEATURE_AO_12, count is 6 and
        // the names ending in "ao6" are used.
        const unsigned count = occluder_count(l.largest(0xE0, [](unsigned f) {
            return (f & FEATURE_GENERATED_TEXCOORD) != 0 && (f & FEATURE_BUMP) == 0;
        }));
        if (count == 0) {
            out.messages += "Ambient Occlusion not supported (level 0 of 12)\n";
            o.ambientocclusion = 0;
            return;
        }
        out.messages += "Ambient Occlusion supported (level " + std::to_string(count) + " of 12)\n";
        use_occluded_variants(l, count, false, out);
    } else if (o.ambientocclusion != 0 && o.bumpmapping != 0) {
        const unsigned count = occluder_count(l.largest(0xE0, [](unsigned f) {
            return (f & FEATURE_GENERATED_TEXCOORD) != 0 && (f & FEATURE_BUMP) != 0;
        }));
        if (count == 0) {
            out.messages += "Ambient Occlusion + Bumpmapping (together) not supported (level 0 of 12) - try "
                            "enabling 1 by 1\n";
            // Both go off together, even if one of them alone would have linked; the choice is
            // left to the user, as the message says.
            o.bumpmapping = 0;
            o.ambientocclusion = 0;
            return;
        }
        out.messages += "Ambient Occlusion + Bumpmapping supported (level " + std::to_string(count) + " of 12)\n";
        use_occluded_variants(l, count, true, out);
    }
}

// The three effects are judged independently, and an option that is off is not examined, so it
// adds no message and leaves its roles at 0. One failed program is enough to drop its whole
// effect, because the passes of an effect work together.
void choose_post_effects(const Links& l, RoleSelection& out)
{
    RoleOptions& o = out.options;
    ShaderRoles& r = out.roles;
    if (o.motionblur != 0) {
        // Tests the bit alone, so rows that combine motion blur with other flags count too, unlike
        // the equality tests of the two effects below.
        if (l.any_failed([](unsigned f) { return (f & FEATURE_MOTION_BLUR) != 0; })) {
            out.messages += "Motion Blur not supported!\n";
            o.motionblur = 0;
        } else {
            out.messages += "Motion blur -might- be supported! Attempting to init...\n";
            r.combine = l.handle("sh_combine");
            r.smooth = l.handle("sh_smooth");
            r.final = l.handle("sh_final");
        }
    }
    if (o.depthoffield != 0) {
        if (l.any_failed([](unsigned f) { return f == FEATURE_DEPTH_OF_FIELD; })) {
            out.messages += "Depth of field not supported!\n";
            r.depthfilter = r.gaussian = 0;
            o.depthoffield = 0;
        } else {
            out.messages += "Depth of field supported!\n";
            r.depthfilter = l.handle("sh_depthfilter");
            r.gaussian = l.handle("sh_gaussian");
        }
    }
    if (o.anaglyphic != 0) {
        if (l.any_failed([](unsigned f) { return f == FEATURE_ANAGLYPH; })) {
            out.messages += "Anaglyphic rendering not supported!\n";
            o.anaglyphic = 0;
            r.anaglyph = r.texture = 0;
        } else {
            out.messages += "Anaglyphic rendering supported!\n";
            r.anaglyph = l.handle("sh_anaglyph");
            r.texture = l.handle("sh_texture");
        }
    }
}

}  // namespace

// Makes no GL calls and changes no globals, so the same table, results and options give the same
// selection every time.
RoleSelection select_shader_roles(const ShaderProgram* rows, const ShaderLink* links, const RoleOptions& options)
{
    const Links l{rows, links};
    RoleSelection out{};
    out.options = options;
    RoleOptions& o = out.options;
    out.levels.essential_ok = l.any_failed([](unsigned f) { return (f & FEATURE_ESSENTIAL) != 0; }) ? 0 : 1;
    // Accepts every row, since the mask already limits the result to the blood bits.
    out.levels.blood_bits = l.largest(FEATURE_BLOOD_1 | FEATURE_BLOOD_4, [](unsigned) { return true; });
    if (l.any_failed([](unsigned f) { return f == FEATURE_RAYTRACING; })) o.raytracing = 0;
    if (o.raytracing == 0) out.messages += "Raytracing not supported\n";
    if (o.shaders != 0) {
        // A failed essential program leaves the base roles at 0, but the steps below still run;
        // the caller of apply_role_selection must check essential_ok before it draws.
        if (out.levels.essential_ok == 0) {
            o.shaders = 0;
            out.messages += "Unable to support shaders at all. You might want to try updating your graphics "
                            "driver if you have not done so.\n";
        } else {
            fill_essential_roles(l, out.roles);
        }
    }
    out.levels.ground_ao_level = 0;
    // Comes after the essential roles, so that a better floor program replaces the basic one and
    // not the other way round.
    if (o.softshadow != 0) choose_ground(l, out);
    if (o.fluid != 0) choose_blood(l, out);
    choose_bump_and_occlusion(l, out);
    choose_post_effects(l, out);
    return out;
}

namespace {

struct OptionSlot {
    int RoleOptions::*field;
    OptionRow row;
};
// Pairs each field with its option row and serves for both reading and writing back, so an option
// added to RoleOptions needs one entry here to take part in both directions.
constexpr OptionSlot kRoleOptionRows[] = {
    {&RoleOptions::shaders, OPT_SHADERS},
    {&RoleOptions::raytracing, OPT_RAYTRACING},
    {&RoleOptions::fluid, OPT_FLUID},
    {&RoleOptions::bumpmapping, OPT_BUMPMAPPING},
    {&RoleOptions::ambientocclusion, OPT_AMBIENTOCCLUSION},
    {&RoleOptions::motionblur, OPT_MOTIONBLUR},
    {&RoleOptions::depthoffield, OPT_DEPTHOFFIELD},
    {&RoleOptions::anaglyphic, OPT_ANAGLYPHIC},
    {&RoleOptions::softshadow, OPT_SOFTSHADOW},
};

}  // namespace

// Call it after compile_shader_table, whose link slots it reads. The options are input and output:
// one that is switched off here stays off in option_table, and a later start sees it as off.
void apply_role_selection()
{
    RoleOptions options{};
    for (const OptionSlot& slot : kRoleOptionRows) options.*slot.field = option_table[slot.row].value;
    const RoleSelection chosen = select_shader_roles(shader_program_table, shader_links, options);
    shader_roles = chosen.roles;
    capability_levels = chosen.levels;
    for (const OptionSlot& slot : kRoleOptionRows) option_table[slot.row].value = chosen.options.*slot.field;
    std::fputs(chosen.messages.c_str(), stderr);
}

// The entries point to members of ShaderRoles and hold no handles, so a model stays valid when a
// new start fills the roles with other programs. The null name ends the list for
// set_lighting_model.
const LightingModel lighting_models[] = {
    {"default", &ShaderRoles::diff, &ShaderRoles::difftex, &ShaderRoles::bump},
    {nullptr, nullptr, nullptr, nullptr},
};
const LightingModel* current_lighting_model = &lighting_models[0];

// Returns 0 when the name is found. An unknown name returns 1 and keeps the current model, so the
// pointer is never null.
int set_lighting_model(const char* name)
{
    for (const LightingModel* model = lighting_models; model->name != nullptr; ++model) {
        if (std::strcmp(model->name, name) == 0) {
            current_lighting_model = model;
            return 0;
        }
    }
    return 1;
}
