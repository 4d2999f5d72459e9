// Choosing the programs for the rendering roles from the link results, with broken programs injected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/shader/shader_roles.h"
#include "render/shader/shader_table.h"

namespace {

// The values are given by position in the order of the fields, the fourth and fifth being bump
// mapping and occlusion; a field inserted between them would shift the rest.
constexpr RoleOptions kAllOn{1, 1, 1, 0, 0, 1, 1, 1, 1};  // bump mapping and occlusion per case

GLuint fake_handle(int row) { return static_cast<GLuint>(100 + row); }
GLuint handle_of(const char* name) { return fake_handle(shader_row_by_name(name)); }

// One run of the selection: which programs fail, what is asked for, and what must be left of the
// options. The messages are compared as one string, so their order and line ends count too.
struct RoleCase {
    const char* name;
    std::vector<const char*> broken;  // every row of these names failed to link
    RoleOptions options;
    RoleOptions want_options;
    std::string messages;
};

// Works on its own copy of the options, so kAllOn stays unchanged and each case names only the
// fields in which it differs.
RoleOptions with(RoleOptions o, int RoleOptions::*field, int value)
{
    o.*field = value;
    return o;
}
RoleOptions with(RoleOptions o, int RoleOptions::*a, int va, int RoleOptions::*b, int vb)
{
    return with(with(o, a, va), b, vb);
}

// The lines for motion blur, depth of field and anaglyph when all three are on and link. They come
// last, so most cases simply append them.
const std::string kRest = "Motion blur -might- be supported! Attempting to init...\nDepth of field supported!\n"
                          "Anaglyphic rendering supported!\n";
const std::string kFluid4 = "Fluid blood supported (level 4 of 4)\n";

// A failed effect clears its own option, while a lower level keeps it: with the 12 variant broken,
// occlusion stays on at level 6. Bump mapping and occlusion wanted together are judged by the
// combined variants, and if none links both go off, even though each might work alone. A failed
// essential program clears only the shaders option, and the later effects are still judged and
// reported. Ray tracing speaks only when it is unavailable, including when it was off from the
// start, unlike the effects in the last case, which are silent when off.
const RoleCase kCases[] = {
    {"everything links", {}, kAllOn, kAllOn, kFluid4 + kRest},
    {"raytracing off already", {}, with(kAllOn, &RoleOptions::raytracing, 0), with(kAllOn, &RoleOptions::raytracing, 0),
     "Raytracing not supported\n" + kFluid4 + kRest},
    {"a ray-traced variant fails", {"sh_raytraceboxes"}, kAllOn, with(kAllOn, &RoleOptions::raytracing, 0),
     "Raytracing not supported\n" + kFluid4 + kRest},
    {"the flags-0 shiny program fails", {"sh_difftex_ao12_shiny"}, kAllOn, kAllOn, kFluid4 + kRest},
    {"an essential program fails", {"sh_staincopy"}, kAllOn, with(kAllOn, &RoleOptions::shaders, 0),
     "Unable to support shaders at all. You might want to try updating your graphics driver if you have not done "
     "so.\n" + kFluid4 + kRest},
    {"four-blob blood fails", {"sh_blood"}, kAllOn, kAllOn, "Fluid blood supported (level 1 of 4)\n" + kRest},
    {"both blood programs fail", {"sh_blood", "sh_blood_1"}, kAllOn, with(kAllOn, &RoleOptions::fluid, 0),
     "Fluid blood not supported (level 0 of 4)\n" + kRest},
    {"bump mapping", {}, with(kAllOn, &RoleOptions::bumpmapping, 1), with(kAllOn, &RoleOptions::bumpmapping, 1),
     kFluid4 + "Bumpmapping supported\n" + kRest},
    {"bump mapping fails", {"sh_difftex_tcgen_bump"}, with(kAllOn, &RoleOptions::bumpmapping, 1), kAllOn,
     kFluid4 + "Bumpmapping not supported\n" + kRest},
    {"occlusion", {}, with(kAllOn, &RoleOptions::ambientocclusion, 1), with(kAllOn, &RoleOptions::ambientocclusion, 1),
     kFluid4 + "Ambient Occlusion supported (level 12 of 12)\n" + kRest},
    {"occlusion down to six", {"sh_difftex_tcgen_ao12"}, with(kAllOn, &RoleOptions::ambientocclusion, 1),
     with(kAllOn, &RoleOptions::ambientocclusion, 1), kFluid4 + "Ambient Occlusion supported (level 6 of 12)\n" + kRest},
    {"no occlusion variant", {"sh_difftex_tcgen_ao4", "sh_difftex_tcgen_ao6", "sh_difftex_tcgen_ao12"},
     with(kAllOn, &RoleOptions::ambientocclusion, 1), kAllOn,
     kFluid4 + "Ambient Occlusion not supported (level 0 of 12)\n" + kRest},
    {"occlusion with bump mapping", {},
     with(kAllOn, &RoleOptions::ambientocclusion, 1, &RoleOptions::bumpmapping, 1),
     with(kAllOn, &RoleOptions::ambientocclusion, 1, &RoleOptions::bumpmapping, 1),
     kFluid4 + "Ambient Occlusion + Bumpmapping supported (level 12 of 12)\n" + kRest},
    {"occlusion with bump mapping down to four", {"sh_difftex_tcgen_ao12_bump", "sh_difftex_tcgen_ao6_bump"},
     with(kAllOn, &RoleOptions::ambientocclusion, 1, &RoleOptions::bumpmapping, 1),
     with(kAllOn, &RoleOptions::ambientocclusion, 1, &RoleOptions::bumpmapping, 1),
     kFluid4 + "Ambient Occlusion + Bumpmapping supported (level 4 of 12)\n" + kRest},
    {"no bump occlusion variant turns both off at once",
     {"sh_difftex_tcgen_ao4_bump", "sh_difftex_tcgen_ao6_bump", "sh_difftex_tcgen_ao12_bump"},
     with(kAllOn, &RoleOptions::ambientocclusion, 1, &RoleOptions::bumpmapping, 1), kAllOn,
     kFluid4 + "Ambient Occlusion + Bumpmapping (together) not supported (level 0 of 12) - try enabling 1 by 1\n" +
         kRest},
    {"motion blur fails", {"sh_smooth"}, kAllOn, with(kAllOn, &RoleOptions::motionblur, 0),
     kFluid4 + "Motion Blur not supported!\nDepth of field supported!\nAnaglyphic rendering supported!\n"},
    {"depth of field fails", {"sh_gaussian"}, kAllOn, with(kAllOn, &RoleOptions::depthoffield, 0),
     kFluid4 + "Motion blur -might- be supported! Attempting to init...\nDepth of field not supported!\n"
               "Anaglyphic rendering supported!\n"},
    {"anaglyph fails", {"sh_texture"}, kAllOn, with(kAllOn, &RoleOptions::anaglyphic, 0),
     kFluid4 + "Motion blur -might- be supported! Attempting to init...\nDepth of field supported!\n"
               "Anaglyphic rendering not supported!\n"},
    {"effects off say nothing", {"sh_blood", "sh_blood_1", "sh_combine", "sh_gaussian", "sh_anaglyph"},
     RoleOptions{1, 1, 0, 0, 0, 0, 0, 0, 0}, RoleOptions{1, 1, 0, 0, 0, 0, 0, 0, 0}, ""},
};

// Compares field by field, so a new option has to be added here as well, or a difference in it
// would pass unnoticed.
bool equal(const RoleOptions& a, const RoleOptions& b)
{
    return a.shaders == b.shaders && a.raytracing == b.raytracing && a.fluid == b.fluid &&
           a.bumpmapping == b.bumpmapping && a.ambientocclusion == b.ambientocclusion && a.motionblur == b.motionblur &&
           a.depthoffield == b.depthoffield && a.anaglyphic == b.anaglyphic && a.softshadow == b.softshadow;
}

// A set of link results made without GL: every row counts as linked until its name appears in the
// broken list. The results are indexed by table row, just as the selection reads them.
struct Injected {
    ShaderLink links[kShaderProgramCount];
    explicit Injected(const std::vector<const char*>& broken)
    {
        for (int row = 0; row < kShaderProgramCount; ++row) links[row] = {fake_handle(row), 1};
        // The whole table is searched for each name without stopping at the first match, because
        // several rows may share a name and all of them have to fail.
        for (const char* name : broken)
            for (int row = 0; row < kShaderProgramCount; ++row)
                if (std::string(shader_program_table[row].name) == name) links[row] = {0, 0};
    }
    // Passes the real program table with the invented results, so the names and variants under
    // test are those of the table itself.
    RoleSelection choose(const RoleOptions& options) const
    {
        return select_shader_roles(shader_program_table, links, options);
    }
};

TEST(ShaderRoles, OptionsAndMessagesPerBrokenProgram)
{
    for (const RoleCase& c : kCases) {
        // Names the case in the output of a failure, which would otherwise point to the same lines
        // for every entry.
        SCOPED_TRACE(c.name);
        const RoleSelection s = Injected(c.broken).choose(c.options);
        EXPECT_EQ(s.messages, c.messages);
        EXPECT_TRUE(equal(s.options, c.want_options));
    }
}

TEST(ShaderRoles, EssentialRolesAndLevels)
{
    RoleSelection s = Injected({}).choose(kAllOn);
    EXPECT_EQ(s.levels.essential_ok, 1u);
    // Both blood programs link here. With sh_blood broken, further down, the value is 0x8, so the
    // two working together do not give 0x18.
    EXPECT_EQ(s.levels.blood_bits, 0x10u);  // the largest, not the union
    EXPECT_EQ(s.roles.diff, handle_of("sh_diff"));
    EXPECT_EQ(s.roles.simpdtex, handle_of("sh_simpdtex"));
    EXPECT_EQ(s.roles.shadow_floor, handle_of("sh_shadow_floor"));
    EXPECT_EQ(s.roles.difftex_tcgen, handle_of("sh_difftex_tcgen"));
    EXPECT_EQ(s.roles.blood, handle_of("sh_blood"));
    EXPECT_EQ(s.roles.final, handle_of("sh_final"));
    EXPECT_EQ(s.roles.gaussian, handle_of("sh_gaussian"));
    EXPECT_EQ(s.roles.texture, handle_of("sh_texture"));
    EXPECT_EQ(s.roles.bump, 0u);
    // With soft shadows the floor takes its largest occlusion variant.
    EXPECT_EQ(s.roles.ground, handle_of("sh_ground_ao12"));
    EXPECT_EQ(s.levels.ground_ao_level, 12u);
    // Occlusion is off in kAllOn, yet the floor still gets a variant: its choice follows soft
    // shadows alone and steps down from 12 to 6 when the larger one fails.
    s = Injected({"sh_ground_ao12"}).choose(kAllOn);
    EXPECT_EQ(s.roles.ground, handle_of("sh_ground_ao6"));
    EXPECT_EQ(s.levels.ground_ao_level, 6u);
    s = Injected({}).choose(with(kAllOn, &RoleOptions::softshadow, 0));
    EXPECT_EQ(s.roles.ground, handle_of("sh_ground"));
    EXPECT_EQ(s.levels.ground_ao_level, 0u);

    // The essential programs stand or fall together: sh_copy alone is broken, but diff and simp
    // are left empty although their own programs linked.
    s = Injected({"sh_copy"}).choose(kAllOn);
    EXPECT_EQ(s.levels.essential_ok, 0u);
    EXPECT_EQ(s.roles.diff, 0u);
    EXPECT_EQ(s.roles.simp, 0u);
    s = Injected({"sh_blood"}).choose(kAllOn);
    EXPECT_EQ(s.levels.blood_bits, 0x8u);
    EXPECT_EQ(s.roles.blood, handle_of("sh_blood_1"));
}

TEST(ShaderRoles, OcclusionAndBumpVariantsByCount)
{
    // The sh_difftex_tcgen family decides the count for all three roles. Its 12 variant is broken,
    // so diff and difftex also go down to 6, although their own 12 variants linked.
    RoleSelection s = Injected({"sh_difftex_tcgen_ao12"}).choose(with(kAllOn, &RoleOptions::ambientocclusion, 1));
    EXPECT_EQ(s.roles.diff, handle_of("sh_diff_ao6"));
    EXPECT_EQ(s.roles.difftex, handle_of("sh_difftex_ao6"));
    EXPECT_EQ(s.roles.difftex_tcgen, handle_of("sh_difftex_tcgen_ao6"));
    EXPECT_EQ(s.roles.bump, 0u);
    EXPECT_EQ(s.levels.object_ao_level, 6u);
    // The variant is taken by its count alone: one that failed itself leaves its role empty.
    s = Injected({"sh_diff_ao12"}).choose(with(kAllOn, &RoleOptions::ambientocclusion, 1));
    EXPECT_EQ(s.roles.diff, 0u);
    EXPECT_EQ(s.roles.difftex, handle_of("sh_difftex_ao12"));

    // With both options on, the bump roles take the combined variants, while the plain diff role
    // still gets its occlusion variant of the same count.
    const RoleOptions both = with(kAllOn, &RoleOptions::ambientocclusion, 1, &RoleOptions::bumpmapping, 1);
    s = Injected({}).choose(both);
    EXPECT_EQ(s.roles.bump, handle_of("sh_difftex_ao12_bump"));
    EXPECT_EQ(s.roles.tcgen_bump, handle_of("sh_difftex_tcgen_ao12_bump"));
    EXPECT_EQ(s.roles.diff, handle_of("sh_diff_ao12"));
    EXPECT_EQ(s.levels.object_ao_level, 12u);

    // Bump mapping alone picks the variants without occlusion, so the other roles stay plain and
    // the level is 0.
    s = Injected({}).choose(with(kAllOn, &RoleOptions::bumpmapping, 1));
    EXPECT_EQ(s.roles.bump, handle_of("sh_difftex_bump"));
    EXPECT_EQ(s.roles.tcgen_bump, handle_of("sh_difftex_tcgen_bump"));
    EXPECT_EQ(s.roles.diff, handle_of("sh_diff"));
    EXPECT_EQ(s.levels.object_ao_level, 0u);

    // Depth of field needs both of its programs: gaussian linked, but its role stays empty because
    // its partner failed.
    s = Injected({"sh_depthfilter"}).choose(kAllOn);
    EXPECT_EQ(s.roles.depthfilter, 0u);
    EXPECT_EQ(s.roles.gaussian, 0u);
}

TEST(ShaderRoles, LightingModels)
{
    // The result is 0 for a known name and 1 for an unknown one. The choice is shared state, and
    // the last check shows that failed calls leave it as it was.
    EXPECT_EQ(set_lighting_model("default"), 0);
    EXPECT_STREQ(current_lighting_model->name, "default");
    // A model points to members of ShaderRoles rather than holding handles, so it can be chosen
    // before any program is linked and is resolved against whichever roles are in use.
    EXPECT_EQ(current_lighting_model->untextured, &ShaderRoles::diff);
    EXPECT_EQ(current_lighting_model->textured, &ShaderRoles::difftex);
    EXPECT_EQ(current_lighting_model->bump, &ShaderRoles::bump);
    // Names are matched with their case, so a capital letter is enough to make one unknown.
    EXPECT_EQ(set_lighting_model("Default"), 1);
    EXPECT_EQ(set_lighting_model(""), 1);
    EXPECT_STREQ(current_lighting_model->name, "default");
}

}  // namespace
