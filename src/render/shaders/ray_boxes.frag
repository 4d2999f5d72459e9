// Reflections of up to two boxes near the object (ocount given). Each box is eight uniforms: colour,
// bounding sphere (centre, radius), then its six planes (unit outward normal, distance: inside n.x <= d).
uniform vec4 sa, sb, sc, sd, se, sf, sg, sh;
uniform vec4 si, sj, sk, sl, sm, sn, so, sp;
varying vec3 globalpos;
varying vec3 cameragpos;
varying vec3 normal;

// Narrows the ray's span inside the box by one plane; the entering plane gives the normal.
void clip_by_plane(vec3 origin, vec3 dir, vec4 plane, inout float enter, inout float leave, inout vec3 enternormal)
{
    float along = dot(plane.xyz, dir);
    float room = plane.w - dot(plane.xyz, origin);
    if (abs(along) < 0.00000001) {
        if (room < 0.0)
            leave = -1.0;  // parallel to the plane and outside it
        return;
    }
    float t = room / along;
    if (along < 0.0) {
        if (t > enter) {
            enter = t;
            enternormal = plane.xyz;
        }
    } else {
        leave = min(leave, t);
    }
}

void nearest_box(vec3 origin, vec3 dir, vec4 colour, vec4 bound, vec4 p0, vec4 p1, vec4 p2, vec4 p3, vec4 p4,
                 vec4 p5, inout float best, inout vec3 hitnormal, inout vec3 hitmaterial)
{
    vec3 o = origin - bound.xyz;
    float b = dot(o, dir);
    if (b * b - (dot(o, o) - bound.w * bound.w) < 0.0)
        return;  // misses the bounding sphere
    float enter = -1000000.0;
    float leave = 1000000.0;
    vec3 enternormal = vec3(0.0, 0.0, 1.0);
    clip_by_plane(origin, dir, p0, enter, leave, enternormal);
    clip_by_plane(origin, dir, p1, enter, leave, enternormal);
    clip_by_plane(origin, dir, p2, enter, leave, enternormal);
    clip_by_plane(origin, dir, p3, enter, leave, enternormal);
    clip_by_plane(origin, dir, p4, enter, leave, enternormal);
    clip_by_plane(origin, dir, p5, enter, leave, enternormal);
    if (enter > 0.001 && enter <= leave && (best < 0.0 || enter < best)) {
        best = enter;
        hitnormal = enternormal;
        hitmaterial = colour.rgb;
    }
}

void main()
{
    vec3 dir = reflect(normalize(globalpos - cameragpos), normalize(normal));
    float best = -1.0;
    vec3 hitnormal = vec3(0.0, 0.0, 1.0);
    vec3 hitmaterial = vec3(0.0);
    nearest_box(globalpos, dir, sa, sb, sc, sd, se, sf, sg, sh, best, hitnormal, hitmaterial);
    if (ocount > 1)
        nearest_box(globalpos, dir, si, sj, sk, sl, sm, sn, so, sp, best, hitnormal, hitmaterial);
    if (best < 0.0)
        discard;
    gl_FragColor = vec4(hit_colour(globalpos + dir * best, dir, hitnormal, hitmaterial), 1.0);
    gl_FragDepth = hit_depth(best);
}
