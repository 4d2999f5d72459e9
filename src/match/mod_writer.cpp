// Writes a world definition back as a mod file that reads back to the same world.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "match/mod_files.h"
#include "match/players.h"

namespace {
// Angles are held in radians and written in degrees: pi / 2 comes out as 90.000000.
constexpr double TO_DEG = 180.0 / M_PI;
constexpr const char* SHAPE_NAMES[3] = {"sphere", "box", "cylinder"};
}  // namespace

// Returns 0 once the whole file is written and closed, 1 on failure. A null definition or path
// takes the same exit as a file that can't be opened. The number of players comes from the current
// world, not from the definition.
int export_world(const WorldDef* def, const char* path) {
    // Binary mode keeps the "\r\n" endings as written; text mode on Windows would turn each into
    // "\r\r\n". An existing file is emptied at this point, so a later write failure does not bring
    // the old contents back.
    FILE* f = def && path ? fopen(path, "wb") : nullptr;
    if (!f) {
        fprintf(stderr, "Unable to open %s %s\n", path ? path : "(null)", strerror(errno));
        return 1;
    }
    // The line is left out at 10000, so a file without it stands for that value.
    if (def->ground_friction != 10000) fprintf(f, "friction %f\r\n", def->ground_friction);
    // At most two players are written. A count of 1 is kept, while 0 or 4 gives 2.
    int n = get_world()->num_players >= 1 && get_world()->num_players <= 2 ? get_world()->num_players : 2;
    for (int i = 0; i < n; ++i) {
        const BodyDef* bodies = def->body_defs[i];
        const JointDef* joints = def->joint_defs[i];
        // A player needs both tables; with one missing, not even the "player" line is written.
        if (!bodies || !joints) continue;
        fprintf(f, "player %d\r\n", i);
        for (int b = 0; b < NUM_BODIES; ++b) {
            const BodyDef& d = bodies[b];
            // Names come from the built-in tables by index, so the definition's arrays must keep
            // the same order as those tables.
            fprintf(f, "   body %s\r\n", BUILTIN_BODIES[b].name);
            fprintf(f, "      sides %f %f %f\r\n", d.sides[0], d.sides[1], d.sides[2]);
            fprintf(f, "      pos %f %f %f\r\n", d.pos[0], d.pos[1], d.pos[2]);
            fprintf(f, "      rot %f %f %f\r\n", d.rot[0] * TO_DEG, d.rot[1] * TO_DEG, d.rot[2] * TO_DEG);
            fprintf(f, "      density %f\r\n", d.density);
            fprintf(f, "      force %f %f %f\r\n", d.force[0], d.force[1], d.force[2]);
            // A thrust lasting zero frames has no line at all, whatever its vector holds.
            if (d.thrust_frames != 0)
                fprintf(f, "      thrust %i %f %f %f\r\n", d.thrust_frames, d.thrust[0], d.thrust[1], d.thrust[2]);
        }
        for (int j = 0; j < NUM_JOINTS; ++j) {
            const JointDef& d = joints[j];
            fprintf(f, "   joint %s\r\n", BUILTIN_JOINTS[j].name);
            fprintf(f, "      radius %f\r\n", d.radius);
            fprintf(f, "      pos %f %f %f\r\n", d.pos[0], d.pos[1], d.pos[2]);
            fprintf(f, "      axis %f %f %f\r\n", d.axis[0], d.axis[1], d.axis[2]);
            // The high limit goes before the low one, here and in the environment joints below.
            fprintf(f, "      range %f %f\r\n", d.range_hi, d.range_lo);
            fprintf(f, "      strength %f\r\n", d.strength);
            fprintf(f, "      velocity %f\r\n", d.velocity);
            fprintf(f, "      dm_threshold %i\r\n", d.dm_threshold);
        }
    }
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        const EnvObjectDef& o = def->env_objects[i];
        if (!o.defined) continue;
        // Numbers in the file start at 1, so slot 0 is written as "env_obj 1".
        fprintf(f, "env_obj %d\r\n", i + 1);
        // A shape number above 2 has no name in the table and is written as a box.
        fprintf(f, "   shape %s\r\n", SHAPE_NAMES[o.shape <= 2 ? o.shape : 1]);
        fprintf(f, "   pos %f %f %f\r\n", o.position[0], o.position[1], o.position[2]);
        fprintf(f, "   mass %f\r\n", o.mass);
        fprintf(f, "   color %f %f %f\r\n", o.colour[0], o.colour[1], o.colour[2]);
        fprintf(f, "   visible %i\r\n", o.visible);
        fprintf(f, "   rot %f %f %f\r\n", o.rot[0] * TO_DEG, o.rot[1] * TO_DEG, o.rot[2] * TO_DEG);
        fprintf(f, "   sides %f %f %f\r\n", o.sides[0], o.sides[1], o.sides[2]);
        fprintf(f, "   force %f %f %f\r\n", o.force[0], o.force[1], o.force[2]);
        if (o.thrust_frames != 0)
            fprintf(f, "   thrust %i %f %f %f\r\n", o.thrust_frames, o.thrust[0], o.thrust[1], o.thrust[2]);
        fprintf(f, "   material %s\r\n", o.material == 0 ? "flesh" : "steel");
        fprintf(f, "   flag %d\r\n", o.flag);
        // Bounce and friction appear only when the definition has its surface flag set.
        if (def->surface_set) {
            fprintf(f, "      bounce %f\r\n", o.bounce);
            fprintf(f, "      friction %.2f\r\n", o.friction);
        }
    }
    for (int j = 0; j < MAX_ENV_JOINTS; ++j) {
        const EnvJointDef& d = def->env_joints[j];
        if (!d.defined) continue;
        // The joint and both objects are shifted by one: slot 0 joining objects 0 and 2 becomes
        // "env_obj_joint 1 1 3".
        fprintf(f, "env_obj_joint %i %i %i\r\n", j + 1, d.object_a + 1, d.object_b + 1);
        fprintf(f, "   pos %f %f %f\r\n", d.anchor[0], d.anchor[1], d.anchor[2]);
        fprintf(f, "   axis %f %f %f\r\n", d.axis[0], d.axis[1], d.axis[2]);
        fprintf(f, "   range %f %f\r\n", d.range_hi, d.range_lo);
        fprintf(f, "   strength %f\r\n", d.strength);
        fprintf(f, "   velocity %f\r\n", d.velocity);
        fprintf(f, "   visible %i\r\n", d.visible);
    }
    // The error flag has to be read before the stream is closed. Closing flushes what is still
    // buffered, so it can fail even after clean writes; it stands first in the condition so that
    // the file is closed in either case.
    int failed = ferror(f);
    if (fclose(f) != 0 || failed) {
        fprintf(stderr, "export_world write failed %s\n", path);
        return 1;
    }
    return 0;
}
