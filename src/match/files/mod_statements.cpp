// The statements of the mod grammar: one handler each, and the table the reader dispatches by.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "match/files/mod_files.h"
#include "match/files/mod_reader_internal.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "shell/base/text_helpers.h"

namespace {

// Turns one mod statement at a time into changes to the mod's definition tables. Context
// statements such as body, joint or env_obj choose what is being edited and keep it in the reader,
// so the result of a later pos or sides depends on the statements before it. A value handler
// checks the context, parses its numbers, tests their limits, and only then stores them, returning
// 0 when the statement is accepted and 1 when it is refused. Sizes need a second pass: the
// handlers note the line that touched them, and refuse_missing_sizes compares them with the final
// shape once the file is read.
ModReader& reader = *get_mod_reader();
// Both references are bound once during static initialisation, so every handler here works on the
// same reader and world for the whole run.
WorldDef& mod_world = *get_mod_world_def();

// Mod files give angles in degrees while the definitions hold radians: 90 * DEG is about 1.5708.
constexpr double DEG = M_PI / 180.0;
constexpr double MAX_COORD = 1000.0;

// An integer statement value; out-of-range text is held at the ends of the int range.
int read_int(const char* arg) {
    // Parsed as long long because long can be 32 bits, which would hide the overflow from the
    // tests below. "3000000000" comes back as 2147483647, and text without a number gives 0.
    long long v = strtoll(arg, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return (int)v;
}

// The text argument is passed even when the format has no %s, which printf allows, and null
// becomes an empty string. Since the first argument is used as a format, it must be one of the
// fixed messages and never text from a mod.
void say(const char* format, const char* text = nullptr) {
    fprintf(stderr, format, text ? text : "");
    fflush(stderr);
}

// A value the physics world cannot take: refused, naming the file and line so the mod can be mended.
int refuse(const char* what, const char* line) {
    // With a null file name the lines come one by one, so the message names the command parser
    // instead of a file.
    if (mod_reading_file != nullptr)
        fprintf(stderr, "load_mod %s line %i refused: %s (\"%s\")\n", mod_reading_file, reader.line_number, what, line);
    else
        fprintf(stderr, "parse_mod_cmd line %i: %s (\"%s\")\n", reader.line_number, what, line);
    // Records which line already has its message; say does not do this. The return value of 1 lets
    // a handler report and fail in one statement.
    reader.reported_line = reader.line_number;
    fflush(stderr);
    return 1;
}

// Reads up to max numbers separated by blanks, tabs or commas and returns how many it found. It
// stops at the first text that is not a number and ignores what follows the last one wanted: "0.3,
// 0.2 x" gives 2. Entries past the count are left untouched, so callers either prefill the array
// or insist on a full count.
int read_numbers(const char* arg, double* out, int max) {
    int n = 0;
    const char* p = arg;
    while (n < max) {
        char* end = nullptr;
        double v = strtod(p, &end);
        // strtod leaves end at the start when it converts nothing; without this test the loop
        // would store zeros until max.
        if (end == p) break;
        out[n++] = v;
        p = end;
        while (*p == ' ' || *p == '\t' || *p == ',') ++p;
    }
    return n;
}

bool all_finite(const double* v, int n) { return physics_finite(v, n); }
// Accepts values from -1000 to 1000 inclusive. strtod also reads "nan" and "inf", so finiteness is
// tested before the magnitude: a NaN compares false and would pass the second test alone.
bool coords_ok(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || fabs(v[i]) > MAX_COORD) return false;
    return true;
}

// The cur_ functions turn the reader's index into a pointer, or null when nothing is selected (-1)
// or the index is outside its table. The set is not checked here; h_player keeps it at 0 or 1.
BodyDef* cur_body() {
    return reader.body >= 0 && reader.body < NUM_BODIES ? &get_mod_body_set(reader.set)[reader.body] : nullptr;
}
JointDef* cur_joint() {
    return reader.joint >= 0 && reader.joint < NUM_JOINTS ? &get_mod_joint_set(reader.set)[reader.joint] : nullptr;
}
EnvObjectDef* cur_object() {
    return reader.env_object >= 0 && reader.env_object < MAX_ENV_OBJECTS ? &mod_world.env_objects[reader.env_object]
                                                                          : nullptr;
}
EnvJointDef* cur_env_joint() {
    return reader.env_joint >= 0 && reader.env_joint < MAX_ENV_JOINTS ? &mod_world.env_joints[reader.env_joint]
                                                                       : nullptr;
}
bool in(int c) { return reader.context == c; }

// Where each part's sizes were last given, so a size its shape still lacks at the end of the file can
// be refused with that line.
int body_size_line[2][NUM_BODIES];
int body_alt_line[2][NUM_BODIES];
int object_size_line[MAX_ENV_OBJECTS];

// Remembers the current line for the selected body or environment object. In another context, such
// as a joint's radius, it does nothing, so callers need not test first.
void note_size_line() {
    if (in(MOD_BODY) && cur_body()) body_size_line[reader.set][reader.body] = reader.line_number;
    if (in(MOD_ENV_OBJECT) && cur_object()) object_size_line[reader.env_object] = reader.line_number;
}

// Zero is let through because the shape may not use that size, or may still change on a later
// line. Only the n values actually given are looked at.
bool sizes_or_none(const double* v, int n, PhysicsRange range) {
    for (int i = 0; i < n; ++i)
        if (v[i] != 0 && !physics_in_range(v[i], range)) return false;
    return true;
}

// A sphere uses only the first size, a capsule the first two, and any other shape all three.
int sizes_needed(int shape) { return shape == SHAPE_SPHERE ? 1 : shape == SHAPE_CAPSULE ? 2 : 3; }

// A template because bodies store float sizes and environment objects store double ones. Unlike
// sizes_or_none, a zero fails here if the shape uses that size.
template <class T>
bool sizes_fit(const T* sides, int shape, PhysicsRange range) {
    for (int k = 0; k < sizes_needed(shape); ++k)
        if (!physics_in_range(sides[k], range)) return false;
    return true;
}

// Used after reading, when the reader's current line is no longer the one at fault, so the caller
// passes the file and the remembered line.
void refuse_at(const char* file, int line, const char* what, const char* name, int needed) {
    fprintf(stderr, "load_mod %s line %i refused: %s %s needs %i sizes for its shape\n", file, line, what, name, needed);
    fflush(stderr);
}

// An unknown name leaves the reader's selection as it was. A known one clears the body index, so
// that at most one of the two part selections is live.
int h_joint(const char* arg, const char*) {
    int j = find_joint_by_name(arg);
    if (j < 0) {
        say("no such joint %s\n", arg);
        return 1;
    }
    reader.joint = j;
    reader.body = -1;
    reader.context = MOD_JOINT;
    return 0;
}

int h_body(const char* arg, const char*) {
    int b = find_body_by_name(arg);
    if (b < 0) {
        say("no such body %s\n", arg);
        return 1;
    }
    reader.body = b;
    reader.joint = -1;
    reader.context = MOD_BODY;
    return 0;
}

int h_world(const char*, const char*) {
    reader.context = MOD_WORLD;
    // No part stays selected in the world context; color then applies to the world's colour block.
    reader.body = reader.joint = -1;
    return 0;
}

int h_gravity(const char* arg, const char*) { return set_rule_option("gravity", arg, get_mod_rules()); }

// The same keyword serves two targets: inside an env_obj it sets that object's friction, and in
// any other context the ground's. A file must therefore give the ground friction before its first
// env_obj, or after leaving that context.
int h_friction(const char* arg, const char* line) {
    double v;
    if (read_numbers(arg, &v, 1) < 1 || !std::isfinite(v) || v < 0) return refuse("friction must be a number of 0 or more", line);
    if (in(MOD_ENV_OBJECT)) {
        EnvObjectDef* o = cur_object();
        if (!o) return 1;
        o->friction = v;
        // Marks the world as carrying its own surface values; export_world writes bounce and
        // friction for objects only when this is set.
        mod_world.surface_set = 1;
    } else {
        mod_world.ground_friction = (float)v;
    }
    return 0;
}

int h_bounce(const char* arg, const char* line) {
    if (!in(MOD_ENV_OBJECT)) {
        say("bounce statement out of context\n");
        return 1;
    }
    double v;
    if (read_numbers(arg, &v, 1) < 1 || !std::isfinite(v) || v < 0) return refuse("bounce must be a number of 0 or more", line);
    EnvObjectDef* o = cur_object();
    if (!o) return 1;
    o->bounce = v;
    mod_world.surface_set = 1;
    return 0;
}

int h_version(const char* arg, const char*) {
    reader.version = read_int(arg);
    return 0;
}

int h_message(const char* arg, const char*) {
    n_strncpyz(reader.message, arg, sizeof reader.message);
    return 0;
}

int h_sides(const char* arg, const char* line) {
    if (!in(MOD_BODY) && !in(MOD_ENV_OBJECT)) {
        say("sides statement out of context\n");
        return 1;
    }
    // Prefilled with zeros, so "sides 0.3" becomes 0.3, 0, 0. That is accepted here and suits a
    // sphere, but on a box refuse_missing_sizes later refuses it because the second size is still
    // 0.
    double v[3] = {0, 0, 0};
    int n = read_numbers(arg, v, 3);
    if (n < 1) {
        say("not enough arguments to sides\n");
        return 1;
    }
    // Tests all three entries whatever the count, which is sound only because the array was
    // prefilled.
    if (v[0] < 0 || v[1] < 0 || v[2] < 0) {
        say("arguments negative\n");
        return 1;
    }
    // The sizes given must be ones the engine can build; 0 stands for a size the shape does not use, and
    // sizes left out or 0 are checked against the shape once the file is read.
    if (!sizes_or_none(v, n, in(MOD_BODY) ? kPartSize : kObjectSize))
        return refuse(in(MOD_BODY) ? "sides must be from 0.01 to 1" : "sides must be from 0.01 to 20", line);
    note_size_line();
    if (in(MOD_BODY)) {
        BodyDef* b = cur_body();
        if (!b) return 1;
        // All three sizes are replaced, so one left out becomes 0 and does not keep its earlier
        // value.
        for (int k = 0; k < 3; ++k) b->sides[k] = (float)v[k];
    } else {
        EnvObjectDef* o = cur_object();
        if (!o) return 1;
        for (int k = 0; k < 3; ++k) o->sides[k] = v[k];
    }
    return 0;
}

// Sets a body's second sizes, and needs at least two numbers where sides accepts one. They are
// checked against the shape at the end of the file only for bodies whose built-in flag has bit 1
// set.
int h_alt_sides(const char* arg, const char* line) {
    if (!in(MOD_BODY)) {
        say("alt_sides statement out of context\n");
        return 1;
    }
    double v[3] = {0, 0, 0};
    int n = read_numbers(arg, v, 3);
    if (n < 2) {
        say("not enough arguments to alt_sides\n");
        return 1;
    }
    if (v[0] < 0 || v[1] < 0 || v[2] < 0) {
        say("arguments negative\n");
        return 1;
    }
    if (!sizes_or_none(v, n, kPartSize)) return refuse("alt_sides must be from 0.01 to 1", line);
    BodyDef* b = cur_body();
    if (!b) return 1;
    // Written after cur_body has succeeded, since reader.body indexes the array directly.
    body_alt_line[reader.set][reader.body] = reader.line_number;
    for (int k = 0; k < 3; ++k) b->alt_sides[k] = (float)v[k];
    return 0;
}

// Takes the high stop first, then the low one: "range 0.5 -0.5" is accepted and "range -0.5 0.5"
// is refused. Equal stops are allowed.
int h_range(const char* arg, const char* line) {
    if (!in(MOD_JOINT) && !in(MOD_ENV_JOINT)) {
        say("range statement out of context\n");
        return 1;
    }
    double v[2];
    if (read_numbers(arg, v, 2) < 2) {
        say("not enough arguments to range\n");
        return 1;
    }
    if (!physics_all_in_range(v, 2, kStop)) return refuse("range must be within -6.283 and 6.283", line);
    if (v[0] < v[1]) {
        say("high stop < low stop (\"%s\")\n", line);
        return 1;
    }
    if (in(MOD_JOINT)) {
        JointDef* j = cur_joint();
        if (!j) return 1;
        j->range_hi = (float)v[0];
        j->range_lo = (float)v[1];
    } else {
        EnvJointDef* j = cur_env_joint();
        if (!j) return 1;
        j->range_hi = (float)v[0];
        j->range_lo = (float)v[1];
    }
    return 0;
}

// Shared by strength and velocity, which differ only in their limits, messages and target field.
// The strength flag chooses among these, for both player joints and environment joints.
int motor_value(const char* arg, const char* line, const char* out_of_context, bool strength) {
    if (!in(MOD_JOINT) && !in(MOD_ENV_JOINT)) {
        // Passed as the format itself, so the messages handed in by h_strength and h_velocity must
        // contain no percent sign.
        say(out_of_context);
        return 1;
    }
    double v;
    if (read_numbers(arg, &v, 1) < 1 || !physics_in_range(v, strength ? kStrength : kVelocity))
        return refuse(strength ? "strength must be within -10000 and 10000" : "velocity must be within -1000 and 1000", line);
    if (in(MOD_JOINT)) {
        JointDef* j = cur_joint();
        if (!j) return 1;
        (strength ? j->strength : j->velocity) = (float)v;
    } else {
        EnvJointDef* j = cur_env_joint();
        if (!j) return 1;
        (strength ? j->strength : j->velocity) = (float)v;
    }
    return 0;
}
int h_strength(const char* arg, const char* line) { return motor_value(arg, line, "strength statement out of context\n", true); }
int h_velocity(const char* arg, const char* line) { return motor_value(arg, line, "velocity statement out of context\n", false); }

int h_pos(const char* arg, const char* line) {
    if (!in(MOD_BODY) && !in(MOD_JOINT) && !in(MOD_ENV_OBJECT) && !in(MOD_ENV_JOINT)) {
        say("pos statement out of context\n");
        return 1;
    }
    // Not prefilled, because anything but exactly three numbers is refused before the array is
    // used.
    double v[3];
    if (read_numbers(arg, v, 3) != 3) {
        say("not enough arguments to pos\n");
        return 1;
    }
    if (!coords_ok(v, 3)) return refuse("pos must be finite and within 1000", line);
    if (in(MOD_BODY)) {
        if (BodyDef* b = cur_body())
            for (int k = 0; k < 3; ++k) b->pos[k] = (float)v[k];
    } else if (in(MOD_JOINT)) {
        if (JointDef* j = cur_joint())
            for (int k = 0; k < 3; ++k) j->pos[k] = (float)v[k];
    } else if (in(MOD_ENV_OBJECT)) {
        // Sets both position copies of the object, so they agree after a pos statement.
        if (EnvObjectDef* o = cur_object())
            for (int k = 0; k < 3; ++k) o->position[k] = o->rx_position[k] = v[k];
    } else if (EnvJointDef* j = cur_env_joint()) {
        for (int k = 0; k < 3; ++k) j->anchor[k] = (float)v[k];
    }
    return 0;
}

// On a body this changes only the first size and leaves the others alone; on a joint it sets the
// radius. Zero is refused here, unlike in sides.
int h_radius(const char* arg, const char* line) {
    if (!in(MOD_BODY) && !in(MOD_JOINT)) {
        say("Unexpected radius command\n");
        return 1;
    }
    double v;
    if (read_numbers(arg, &v, 1) < 1 || !physics_size_ok(v)) return refuse("radius must be from 0.01 to 1", line);
    note_size_line();
    if (in(MOD_BODY)) {
        if (BodyDef* b = cur_body()) b->sides[0] = (float)v;
    } else if (JointDef* j = cur_joint()) {
        j->radius = (float)v;
    }
    return 0;
}

int h_shape(const char* arg, const char*) {
    if (!in(MOD_BODY) && !in(MOD_ENV_OBJECT)) {
        say("shape statement out of context\n");
        return 1;
    }
    // The position in this list is the number stored as the shape, so the order must match
    // SHAPE_NAMES in the writer.
    static constexpr const char* SHAPES[3] = {"sphere", "box", "cylinder"};
    int shape = -1;
    for (int i = 0; i < 3; ++i)
        if (strcmp(arg, SHAPES[i]) == 0) shape = i;
    if (shape < 0) {
        say("No such shape (%s)\n", arg);
        return 1;
    }
    // A new shape can need more sizes than the part has, as when a sphere becomes a box, so this
    // line too may be the one named by refuse_missing_sizes.
    note_size_line();
    if (in(MOD_BODY)) {
        if (BodyDef* b = cur_body()) b->shape = shape;
    } else if (EnvObjectDef* o = cur_object()) {
        o->shape = (unsigned char)shape;
    }
    return 0;
}

int h_material(const char* arg, const char*) {
    if (!in(MOD_BODY) && !in(MOD_JOINT) && !in(MOD_ENV_OBJECT)) {
        say("material statement out of context\n");
        return 1;
    }
    // The comparison is exact and case-sensitive: "flesh" is stored as 0 and "steel" as 1.
    int m = strcmp(arg, "flesh") == 0 ? 0 : strcmp(arg, "steel") == 0 ? 1 : -1;
    if (m < 0) {
        say("Unknown material (%s)\n", arg);
        return 1;
    }
    if (in(MOD_BODY)) {
        if (BodyDef* b = cur_body()) b->material = m;
    } else if (in(MOD_JOINT)) {
        if (JointDef* j = cur_joint()) j->material = m;
    } else if (EnvObjectDef* o = cur_object()) {
        o->material = m;
    }
    return 0;
}

int h_flag(const char* arg, const char*) {
    if (!in(MOD_BODY) && !in(MOD_JOINT) && !in(MOD_ENV_OBJECT)) {
        say("flag statement out of context\n");
        return 1;
    }
    int f = read_int(arg);
    if (in(MOD_BODY)) {
        if (BodyDef* b = cur_body()) b->flag = f;
    } else if (in(MOD_JOINT)) {
        if (JointDef* j = cur_joint()) j->flag = f;
    } else if (EnvObjectDef* o = cur_object()) {
        o->flag = f;
    }
    return 0;
}

int h_color(const char* arg, const char* line) {
    if (in(MOD_NONE) || in(MOD_ENV_JOINT) || in(MOD_GAMERULE)) {
        say("color statement out of context\n");
        return 1;
    }
    // In these contexts the colour is accepted and dropped without a message, so such lines do not
    // count as errors. The test relies on MOD_BLOOD to MOD_RELAX_ACTIVE being consecutive context
    // values.
    if (reader.context >= MOD_BLOOD && reader.context <= MOD_RELAX_ACTIVE) return 0;
    // The fourth value defaults to 1 when only three are given. Environment objects alone store
    // it; the other targets take the first three.
    double v[4] = {0, 0, 0, 1};
    int n = read_numbers(arg, v, 4);
    if (n < 3) {
        say("not enough arguments to color\n");
        return 1;
    }
    if (!all_finite(v, 4)) return refuse("color must be finite", line);
    if (in(MOD_BODY)) {
        if (BodyDef* b = cur_body())
            for (int k = 0; k < 3; ++k) b->colour[k] = (float)v[k];
    } else if (in(MOD_JOINT)) {
        if (JointDef* j = cur_joint())
            for (int k = 0; k < 3; ++k) j->colour[k] = (float)v[k];
    } else if (in(MOD_WORLD)) {
        // The world has no single colour: every entry of the block gets the same one.
        for (auto& c : mod_world.colour_block)
            for (int k = 0; k < 3; ++k) c[k] = (float)v[k];
    } else if (EnvObjectDef* o = cur_object()) {
        for (int k = 0; k < 4; ++k) o->colour[k] = (float)v[k];
    }
    return 0;
}

int h_visible(const char* arg, const char*) {
    if (!in(MOD_ENV_OBJECT) && !in(MOD_ENV_JOINT)) {
        say("visible statement out of context\n");
        return 1;
    }
    double v;
    if (read_numbers(arg, &v, 1) < 1) {
        say("not enough arguments to visible\n");
        return 1;
    }
    // Compared before the cast to int, so 0.5 is refused and not cut down to 0. A NaN differs from
    // both numbers and is refused too.
    if (v != 0 && v != 1) {
        say("visible can only be set to 1 or 0\n");
        return 1;
    }
    if (in(MOD_ENV_OBJECT)) {
        if (EnvObjectDef* o = cur_object()) o->visible = (int)v;
    } else if (EnvJointDef* j = cur_env_joint()) {
        j->visible = (int)v;
    }
    return 0;
}

int h_force(const char* arg, const char* line) {
    if (!in(MOD_BODY) && !in(MOD_ENV_OBJECT)) {
        say("force statement out of context\n");
        return 1;
    }
    double v[3];
    if (read_numbers(arg, v, 3) != 3) {
        say("not enough arguments to force\n");
        return 1;
    }
    if (!physics_all_in_range(v, 3, kForce)) return refuse("force must be within -1000 and 1000", line);
    if (in(MOD_BODY)) {
        if (BodyDef* b = cur_body())
            for (int k = 0; k < 3; ++k) b->force[k] = (float)v[k];
    } else if (EnvObjectDef* o = cur_object()) {
        for (int k = 0; k < 3; ++k) o->force[k] = (float)v[k];
    }
    return 0;
}

int h_thrust(const char* arg, const char* line) {
    if (!in(MOD_BODY) && !in(MOD_ENV_OBJECT)) {
        say("thrust statement out of context\n");
        return 1;
    }
    double v[4];
    if (read_numbers(arg, v, 4) != 4) {
        say("not enough arguments to thrust\n");
        return 1;
    }
    // Written as a negated comparison so that a NaN is refused as well. The upper limit keeps the
    // later cast to int within range.
    if (!(v[0] > 0) || v[0] > 1e6) {
        say("invalid frames input to thrust\n");
        return 1;
    }
    // Starts at the second number, because the first is the frame count and has its own limits.
    if (!physics_all_in_range(v + 1, 3, kForce)) return refuse("thrust must be within -1000 and 1000", line);
    if (in(MOD_BODY)) {
        if (BodyDef* b = cur_body()) {
            b->thrust_frames = (int)v[0];
            for (int k = 0; k < 3; ++k) b->thrust[k] = (float)v[k + 1];
        }
    } else if (EnvObjectDef* o = cur_object()) {
        o->thrust_frames = (int)v[0];
        for (int k = 0; k < 3; ++k) o->thrust[k] = (float)v[k + 1];
    }
    return 0;
}

// Takes degrees and stores radians. The limit of 1000 from coords_ok applies to the degrees,
// before the conversion.
int h_rot(const char* arg, const char* line) {
    if (!in(MOD_BODY) && !in(MOD_ENV_OBJECT)) {
        say("rotate statement out of context\n");
        return 1;
    }
    double v[3];
    if (read_numbers(arg, v, 3) != 3) {
        say("not enough arguments to rot\n");
        return 1;
    }
    if (!all_finite(v, 3) || !coords_ok(v, 3)) return refuse("rot must be finite", line);
    if (in(MOD_BODY)) {
        if (BodyDef* b = cur_body())
            for (int k = 0; k < 3; ++k) b->rot[k] = (float)(v[k] * DEG);
    } else if (EnvObjectDef* o = cur_object()) {
        for (int k = 0; k < 3; ++k) o->rot[k] = v[k] * DEG;
    }
    return 0;
}

int h_axis(const char* arg, const char* line) {
    if (!in(MOD_JOINT) && !in(MOD_ENV_JOINT)) {
        say("axis statement out of context\n");
        return 1;
    }
    double v[3];
    if (read_numbers(arg, v, 3) != 3) {
        say("not enough arguments to axis\n");
        return 1;
    }
    // The squared length must reach 1e-8, a length of 0.0001, so that the axis has a usable
    // direction. The vector is stored as given, without being scaled to length 1.
    if (!coords_ok(v, 3) || v[0] * v[0] + v[1] * v[1] + v[2] * v[2] < 1e-8)
        return refuse("axis must be finite and not zero", line);
    if (in(MOD_JOINT)) {
        if (JointDef* j = cur_joint())
            for (int k = 0; k < 3; ++k) j->axis[k] = (float)v[k];
    } else if (EnvJointDef* j = cur_env_joint()) {
        for (int k = 0; k < 3; ++k) j->axis[k] = (float)v[k];
    }
    return 0;
}

// Changes the context only; the part indexes in the reader stay as they were.
int set_context(int c) {
    reader.context = c;
    return 0;
}
int h_blood(const char*, const char*) { return set_context(MOD_BLOOD); }
int h_hold(const char*, const char*) { return set_context(MOD_HOLD); }
int h_relax(const char*, const char*) { return set_context(MOD_RELAX); }
int h_hold_active(const char*, const char*) { return set_context(MOD_HOLD_ACTIVE); }
int h_relax_active(const char*, const char*) { return set_context(MOD_RELAX_ACTIVE); }
int h_gamerule(const char*, const char*) { return set_context(MOD_GAMERULE); }

// Picks which of the two definition sets later body and joint statements write to. Players are
// numbered from 0 here, while environment objects and joints are numbered from 1.
int h_player(const char* arg, const char*) {
    char* end = nullptr;
    long v = strtol(arg, &end, 10);
    // A negative set would write in front of the definition tables.
    if (end == arg || v < 0 || v > 1) {
        say("Invalid player index: %s\n", arg);
        return 1;
    }
    reader.set = (int)v;
    reader.shared = 0;
    return 0;
}

int h_env_obj(const char* arg, const char*) {
    char* end = nullptr;
    long v = strtol(arg, &end, 10);
    if (end == arg || v < 1 || v > MAX_ENV_OBJECTS) {
        say("Environment object out of range (%s)\n", arg);
        // Dropping the selection means that statements still in the env_obj context find no
        // object, so they cannot alter the previous one.
        reader.env_object = -1;
        return 1;
    }
    // "env_obj 1" selects entry 0. The object counts as defined from this line on, which
    // env_obj_joint requires of both its objects.
    reader.env_object = (int)v - 1;
    mod_world.env_objects[reader.env_object].defined = 1;
    reader.context = MOD_ENV_OBJECT;
    return 0;
}

int h_mass(const char* arg, const char* line) {
    if (!in(MOD_ENV_OBJECT)) {
        say("mass statement out of context\n");
        return 1;
    }
    double v;
    if (read_numbers(arg, &v, 1) < 1 || !physics_in_range(v, kObjectMass))
        return refuse("mass must be from 0.01 to 1000", line);
    if (EnvObjectDef* o = cur_object()) o->mass = v;
    return 0;
}

int h_density(const char* arg, const char* line) {
    if (!in(MOD_BODY)) {
        say("density statement out of context\n");
        return 1;
    }
    double v;
    if (read_numbers(arg, &v, 1) < 1 || !physics_in_range(v, kDensity))
        return refuse("density must be from 0.01 to 100", line);
    if (BodyDef* b = cur_body()) b->density = (float)v;
    return 0;
}

// Out-of-range values are held at the limits and not refused: -5 becomes 0, 2000000 becomes
// 1000000, and text without a number gives 0.
int h_dm_threshold(const char* arg, const char*) {
    if (!in(MOD_JOINT)) {
        say("dm_threshold statement out of context\n");
        return 1;
    }
    long v = strtol(arg, nullptr, 10);
    // -1 keeps "use the rules' threshold", so an exported world reads back the same.
    if (v < -1) v = 0;
    // Keeps the value within int before the cast below, since long may be wider.
    if (v > 1000000) v = 1000000;
    if (JointDef* j = cur_joint()) j->dm_threshold = (int)v;
    return 0;
}

// Links two different objects that earlier lines have defined, and makes the joint current. A
// failure drops the context to MOD_NONE, so the axis and range lines that follow are refused and
// cannot change another joint.
int h_env_obj_joint(const char* arg, const char* line) {
    int j, a, b;
    char extra;
    // The final %c catches trailing text: "1 2 3 x" fills four fields and is refused, while
    // trailing blanks are accepted. %i also reads hexadecimal and octal, so "010" means 8.
    if (sscanf(arg, "%i %i %i %c", &j, &a, &b, &extra) != 3 || j < 1 || j > MAX_ENV_JOINTS || a < 1 ||
        a > MAX_ENV_OBJECTS || b < 1 || b > MAX_ENV_OBJECTS || a == b) {
        say("Environment object joint parameter(s) invalid (env_obj_joint %s)\n", arg);
        reader.context = MOD_NONE;
        return 1;
    }
    if (!mod_world.env_objects[a - 1].defined || !mod_world.env_objects[b - 1].defined) {
        say("Environment object joint refers to a non defined obj (env_obj_joint %s)\n", arg);
        reader.context = MOD_NONE;
        return 1;
    }
    (void)line;
    // For "env_obj_joint 1 2 3" this is entry 0, joining objects 1 and 2 in the zero-based table.
    EnvJointDef& def = mod_world.env_joints[j - 1];
    def.defined = 1;
    def.object_a = a - 1;
    def.object_b = b - 1;
    reader.env_joint = j - 1;
    reader.context = MOD_ENV_JOINT;
    return 0;
}

}  // namespace

// Each row gives the keyword, whether it needs an argument, and its handler. The header's extern
// declarations give these const objects external linkage; without them the names would be private
// to this source file.
const ModStatement MOD_STATEMENTS[] = {
    {"joint", true, h_joint}, {"body", true, h_body}, {"world", false, h_world},
    {"gravity", true, h_gravity}, {"friction", true, h_friction}, {"bounce", true, h_bounce},
    {"version", true, h_version}, {"message", true, h_message}, {"sides", true, h_sides},
    {"alt_sides", true, h_alt_sides}, {"range", true, h_range}, {"strength", true, h_strength},
    {"velocity", true, h_velocity}, {"pos", true, h_pos}, {"radius", true, h_radius},
    {"shape", true, h_shape}, {"material", true, h_material}, {"flag", true, h_flag},
    {"color", true, h_color}, {"visible", true, h_visible}, {"force", true, h_force},
    {"thrust", true, h_thrust}, {"blood", false, h_blood}, {"rot", true, h_rot},
    {"axis", true, h_axis}, {"hold", false, h_hold}, {"relax", false, h_relax},
    {"hold_active", false, h_hold_active}, {"relax_active", false, h_relax_active},
    {"player", true, h_player}, {"gamerule", false, h_gamerule}, {"env_obj", true, h_env_obj},
    {"mass", true, h_mass}, {"density", true, h_density}, {"dm_threshold", true, h_dm_threshold},
    {"env_obj_joint", true, h_env_obj_joint},
};
const int NUM_MOD_STATEMENTS = sizeof MOD_STATEMENTS / sizeof MOD_STATEMENTS[0];
// Adding or removing a row stops the build until this count is changed as well.
static_assert(sizeof MOD_STATEMENTS / sizeof MOD_STATEMENTS[0] == 36, "the mod grammar has 36 statements");

const char* mod_reading_file = nullptr;

void mod_say(const char* format, const char* text) { say(format, text); }

// To be called before a new file is read; otherwise a refusal could name a line remembered from
// the previous one.
void reset_mod_size_lines() {
    memset(body_size_line, 0, sizeof body_size_line);
    memset(body_alt_line, 0, sizeof body_alt_line);
    memset(object_size_line, 0, sizeof object_size_line);
}

// Checks every body of both sets and each defined environment object, after all statements are in,
// because sides and shape may come in either order. It counts refusals and repairs the entry each
// time, so reading can go on.
int refuse_missing_sizes(const char* file) {
    int refused = 0;
    for (int set = 0; set < 2; ++set) {
        BodyDef* bodies = get_mod_body_set(set);
        for (int b = 0; b < NUM_BODIES; ++b) {
            BodyDef& def = bodies[b];
            const BodyDef& builtin = BUILTIN_BODIES[b];
            if (!sizes_fit(def.sides, def.shape, kPartSize)) {
                refuse_at(file, body_size_line[set][b], "body", builtin.name, sizes_needed(def.shape));
                memcpy(def.sides, builtin.sides, sizeof def.sides);
                // The built-in sizes may not suit the mod's shape: sizes of 0.3, 0, 0 fit a sphere
                // but not a box. In that case the built-in shape comes back too. This must precede
                // the alt_sides check, which uses the final shape.
                if (!sizes_fit(def.sides, def.shape, kPartSize)) def.shape = builtin.shape;
                ++refused;
            }
            // A hand grips with its second sizes, in the same shape.
            if (builtin.flag & 1 && body_alt_line[set][b] != 0 && !sizes_fit(def.alt_sides, def.shape, kPartSize)) {
                refuse_at(file, body_alt_line[set][b], "alt_sides of", builtin.name, sizes_needed(def.shape));
                memcpy(def.alt_sides, builtin.alt_sides, sizeof def.alt_sides);
                ++refused;
            }
        }
    }
    // A scratch record, filled only to supply default sizes for the objects refused below.
    EnvObjectDef defaults;
    env_object_def_defaults(defaults);
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        EnvObjectDef& o = mod_world.env_objects[i];
        if (!o.defined || sizes_fit(o.sides, o.shape, kObjectSize)) continue;
        char name[16];
        // The message uses the number from the mod file, one more than the table index.
        snprintf(name, sizeof name, "%i", i + 1);
        refuse_at(file, object_size_line[i], "env_obj", name, sizes_needed(o.shape));
        memcpy(o.sides, defaults.sides, sizeof o.sides);
        ++refused;
    }
    return refused;
}


