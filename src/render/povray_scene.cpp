/*
 * Turns a filled scene record into text, one macro call a line, appended to the caller's string
 * without clearing it. pov_scene_text fixes the order: camera, blood, the joints of every fighter,
 * then their bodies, the objects and the impacts. The two shape writers choose the macro by shape,
 * and appendf does the printing for all of them. The include line is not written here, so the
 * caller has to put it in front.
 */
#include "render/povray_scene.h"

#include <cstdarg>
#include <cstdio>

namespace {
// A line of any length: a number as wide as a double can print never cuts a macro call short.
__attribute__((format(printf, 2, 3))) void appendf(std::string& out, const char* format, ...)
{
    // Holds an ordinary line. Two extreme values are enough to overrun it: %f prints a double near
    // 1e308 with 309 digits, a point and six decimals, 316 characters each.
    char line[512];
    va_list args, again;
    va_start(args, format);
    // The first vsnprintf uses up args, so the second print needs its own copy, taken before that
    // call.
    va_copy(again, args);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // n leaves out the terminator, so 511 characters still fit and 512 do not. A negative n, a
    // formatting error, appends nothing.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof line) {
        out.append(line, static_cast<std::size_t>(n));
    } else if (n > 0) {
        // Room is made for the terminator that vsnprintf writes, then cut off again. With 100
        // characters in out and n = 600, the string grows to 701, is printed into from index 100
        // and ends at 700.
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(&out[start], static_cast<std::size_t>(n) + 1, format, again);
        out.resize(start + static_cast<std::size_t>(n));
    }
    va_end(again);
}

void write_body(std::string& out, const PovBody& b)
{
    const float* c = b.colour;
    const double* s = b.sides;
    const double* r = b.rotation;
    const double* p = b.position;
    const double* v = b.velocity;
    const double* w = b.angular_velocity;
    switch (b.shape) {
    case SHAPE_BOX:
        appendf(out,
                "Body (%f, %f, %f,  %f, %f, %f,    %f, %f, %f,   %f, %f, %f,   %f, %f, %f,   %f,  %f,  %f, %f, "
                "%f, %f, %f, %f, %f) //%s sides, pos, rot, vel, angvel\n",
                c[0], c[1], c[2], s[0], s[1], s[2], r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], p[0],
                p[1], p[2], v[0], v[1], v[2], w[0], w[1], w[2], b.name);
        break;
    case SHAPE_CAPSULE:
        // A capsule reads two of the three sides and a sphere one, so the rest may stay unset.
        appendf(out,
                "BodyCapsule (%f, %f, %f,  %f, %f,  %f, %f, %f,  %f, %f, %f,  %f, %f, %f,  %f, %f, %f,  %f, %f, "
                "%f, %f, %f, %f) //%s sides, pos, rot, vel, angvel\n",
                c[0], c[1], c[2], s[0], s[1], r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], p[0], p[1],
                p[2], v[0], v[1], v[2], w[0], w[1], w[2], b.name);
        break;
    case SHAPE_SPHERE:
        appendf(out,
                "BodySphere (%f , %f , %f, %f,  %f, %f, %f,  %f, %f, %f,  %f, %f, %f,  %f, %f, %f, %f, %f, %f, "
                "%f, %f, %f) //%s sides, pos, rot, vel, angvel\n",
                c[0], c[1], c[2], s[0], r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], p[0], p[1], p[2],
                v[0], v[1], v[2], w[0], w[1], w[2], b.name);
        break;
    default:
        break;
    }
}

void write_env_object(std::string& out, const PovEnvObject& o)
{
    const float* c = o.colour;
    // The macros take transparency where the record holds opacity: alpha 1 gives 0, alpha 0.25
    // gives 0.75.
    const double t = 1.0 - o.alpha;
    const double* s = o.sides;
    const double* r = o.rotation;
    const double* p = o.position;
    switch (o.shape) {
    case SHAPE_BOX:
        appendf(out,
                "EnvBox (%f, %f, %f, %f,  %f, %f, %f,    %f, %f, %f,   %f, %f, %f,   %f, %f, %f,   %f,  %f,  %f) "
                "//env %i sides, pos, rot\n",
                c[0], c[1], c[2], t, s[0], s[1], s[2], r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], p[0],
                p[1], p[2], o.slot);
        break;
    case SHAPE_CAPSULE:
        appendf(out,
                "EnvCapsule (%f, %f, %f, %f,  %f, %f,  %f, %f, %f,  %f, %f, %f,  %f, %f, %f,  %f, %f, %f) //env %i "
                "sides, pos, rot\n",
                c[0], c[1], c[2], t, s[0], s[1], r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], p[0], p[1],
                p[2], o.slot);
        break;
    case SHAPE_SPHERE:
        appendf(out,
                "EnvSphere (%f, %f, %f, %f,  %f,  %f, %f, %f,  %f, %f, %f,  %f, %f, %f,  %f, %f, %f) //env %i sides, "
                "pos, rot\n",
                c[0], c[1], c[2], t, s[0], r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], p[0], p[1], p[2],
                o.slot);
        break;
    default:
        break;
    }
}
}  // namespace

void pov_scene_text(const PovScene& scene, std::string& out)
{
    const double* e = scene.eye;
    const double* t = scene.target;
    appendf(out, "Camera(%f, %f, %f,  %f, %f, %f)\n", e[0], e[1], e[2], t[0], t[1], t[2]);
    out += "blob {\n";
    // No entry is skipped, so the blob has 256 Blood lines whatever the pool holds.
    for (const PovBlood& b : scene.blood)
        appendf(out, "Blood (%f, %f, %f, %f, %f, %f, %f, %f, %f, %f, %.2f, %.2f, %.2f)\n", b.position[0],
                b.position[1], b.position[2], b.radius, b.velocity[0], b.velocity[1], b.velocity[2],
                b.angular_velocity[0], b.angular_velocity[1], b.angular_velocity[2], b.colour[0], b.colour[1],
                b.colour[2]);
    out += "}\n";
    for (const PovFighter& f : scene.fighters)
        for (int j = 0; j < f.joint_count; ++j) {
            const PovJoint& a = f.joints[j];
            appendf(out, "Joint (%f, %f, %f, %f, %f, %f, %f, %f, %f, %f, %.1f, %.1f, %.1f)// %s\n", a.position[0],
                    a.position[1], a.position[2], a.radius, a.velocity[0], a.velocity[1], a.velocity[2],
                    a.angular_velocity[0], a.angular_velocity[1], a.angular_velocity[2], a.colour[0], a.colour[1],
                    a.colour[2], a.name);
        }
    for (const PovFighter& f : scene.fighters)
        for (int b = 0; b < f.body_count; ++b)
            write_body(out, f.bodies[b]);
    for (const PovEnvObject& o : scene.env_objects)
        write_env_object(out, o);
    for (const PovImpact& i : scene.impacts) {
        // k is the share of time left; the ring widens as it fades. At time 100 the radius is 0
        // and alpha 1, at 50 they are 10 and 0.125, at 1 they are 19.8 and 0.000001.
        const double k = i.time / 100.0;
        appendf(out, "Impact (%f, %f, %f, %f, %f, %f, %f, %f, %f) // DQ impact, pos3, radius, time, r, g, b, a\n", i.x,
                i.y, 0.01, (100 - i.time) * 0.2, double(i.time), i.colour[0], i.colour[1], i.colour[2], k * k * k);
    }
}
