// Writes a world definition back as a mod file that reads back to the same world.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "match/files/mod_files.h"
#include "match/world/players.h"
#include "shell/base/replacing_file.h"

namespace {
// Writes a world definition as the statements that the mod reader's handlers parse, from the
// ground friction through players and environment objects to environment joints. The order
// matters, since each value line applies to the player, part or object named before it. Angles go
// from radians back to degrees and table indexes back to numbers counted from 1. The text goes
// through a ReplacingFile, which is committed once everything has been written.
constexpr double TO_DEG = 180.0 / M_PI;
constexpr const char* SHAPE_NAMES[3] = {"sphere", "box", "cylinder"};

// One "key x y z" line; head carries the indentation and the key.
template <class T>
void put3(FILE* f, const char* head, const T v[3], double scale = 1) {
    // Multiplying by the double scale turns float and double arrays alike into what %f expects.
    fprintf(f, "%s %f %f %f\r\n", head, v[0] * scale, v[1] * scale, v[2] * scale);
}
}  // namespace

int export_world(const WorldDef* def, const char* path) {
    ReplacingFile out;
    if (!def || !path || replacing_file_open(out, path, 0666) != 0) {
        fprintf(stderr, "Unable to open %s %s\n", path ? path : "(null)", file_failure_text(errno));
        return 1;
    }
    FILE* f = out.file;
    // Must come before the first env_obj, because inside that context the reader takes friction as
    // the object's own. A value of 10000 produces no line.
    if (def->ground_friction != 10000) fprintf(f, "friction %f\r\n", def->ground_friction);
    // Any player count other than 1 or 2 exports both sets.
    int n = get_world()->num_players >= 1 && get_world()->num_players <= 2 ? get_world()->num_players : 2;
    for (int i = 0; i < n; ++i) {
        const BodyDef* bodies = def->body_defs[i];
        const JointDef* joints = def->joint_defs[i];
        if (!bodies || !joints) continue;
        fprintf(f, "player %d\r\n", i);
        for (int b = 0; b < NUM_BODIES; ++b) {
            const BodyDef& d = bodies[b];
            fprintf(f, "   body %s\r\n", BUILTIN_BODIES[b].name);
            put3(f, "      sides", d.sides);
            put3(f, "      pos", d.pos);
            put3(f, "      rot", d.rot, TO_DEG);
            fprintf(f, "      density %f\r\n", d.density);
            put3(f, "      force", d.force);
            // A thrust of 0 frames is left out because h_thrust refuses it.
            if (d.thrust_frames != 0)
                fprintf(f, "      thrust %i %f %f %f\r\n", d.thrust_frames, d.thrust[0], d.thrust[1], d.thrust[2]);
        }
        for (int j = 0; j < NUM_JOINTS; ++j) {
            const JointDef& d = joints[j];
            fprintf(f, "   joint %s\r\n", BUILTIN_JOINTS[j].name);
            fprintf(f, "      radius %f\r\n", d.radius);
            put3(f, "      pos", d.pos);
            put3(f, "      axis", d.axis);
            // High stop first, the order h_range demands.
            fprintf(f, "      range %f %f\r\n", d.range_hi, d.range_lo);
            fprintf(f, "      strength %f\r\n", d.strength);
            fprintf(f, "      velocity %f\r\n", d.velocity);
            fprintf(f, "      dm_threshold %i\r\n", d.dm_threshold);
        }
    }
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        const EnvObjectDef& o = def->env_objects[i];
        if (!o.defined) continue;
        fprintf(f, "env_obj %d\r\n", i + 1);
        // The shape is unsigned, so only the upper end needs a test; an unknown value is written
        // as box.
        fprintf(f, "   shape %s\r\n", SHAPE_NAMES[o.shape <= 2 ? o.shape : 1]);
        put3(f, "   pos", o.position);
        fprintf(f, "   mass %f\r\n", o.mass);
        put3(f, "   color", o.colour);
        fprintf(f, "   visible %i\r\n", o.visible);
        put3(f, "   rot", o.rot, TO_DEG);
        put3(f, "   sides", o.sides);
        put3(f, "   force", o.force);
        if (o.thrust_frames != 0)
            fprintf(f, "   thrust %i %f %f %f\r\n", o.thrust_frames, o.thrust[0], o.thrust[1], o.thrust[2]);
        fprintf(f, "   material %s\r\n", o.material == 0 ? "flesh" : "steel");
        fprintf(f, "   flag %d\r\n", o.flag);
        // Reading either line sets surface_set, so writing them for a world without it would
        // change that world when read back.
        if (def->surface_set) {
            fprintf(f, "      bounce %f\r\n", o.bounce);
            fprintf(f, "      friction %.2f\r\n", o.friction);
        }
    }
    // Joints follow all the objects because the reader refuses a joint whose objects are not yet
    // defined.
    for (int j = 0; j < MAX_ENV_JOINTS; ++j) {
        const EnvJointDef& d = def->env_joints[j];
        if (!d.defined) continue;
        // Indexes are stored from 0 and written from 1: entry 0 joining objects 1 and 2 becomes
        // "env_obj_joint 1 2 3".
        fprintf(f, "env_obj_joint %i %i %i\r\n", j + 1, d.object_a + 1, d.object_b + 1);
        put3(f, "   pos", d.anchor);
        put3(f, "   axis", d.axis);
        fprintf(f, "   range %f %f\r\n", d.range_hi, d.range_lo);
        fprintf(f, "   strength %f\r\n", d.strength);
        fprintf(f, "   velocity %f\r\n", d.velocity);
        fprintf(f, "   visible %i\r\n", d.visible);
    }
    // Success is reported only after the commit; a failure here makes the whole export return 1.
    if (replacing_file_commit(out) != 0) {
        fprintf(stderr, "export_world write failed %s: %s\n", path, file_failure_text(errno));
        return 1;
    }
    return 0;
}
