// Reflections of up to four capsule bodies near the object (ocount given): their cylinders; the ends are
// queued as spheres of their own.
uniform vec4 s0, s1, s2, s3;  // centre, radius
uniform vec4 a0, a1, a2, a3;  // unit axis, half-length
uniform vec4 c0, c1, c2, c3;  // colour
varying vec3 globalpos;
varying vec3 cameragpos;
varying vec3 normal;

void nearest_cylinder(vec3 origin, vec3 dir, vec4 cylinder, vec4 axis, vec4 colour, inout float best,
                      inout vec3 hitnormal, inout vec3 hitmaterial)
{
    vec3 o = origin - cylinder.xyz;
    vec3 op = o - axis.xyz * dot(o, axis.xyz);
    vec3 dp = dir - axis.xyz * dot(dir, axis.xyz);
    float a = dot(dp, dp);
    if (a < 0.00000001)
        return;  // a ray along the axis meets no side
    float b = dot(op, dp);
    float disc = b * b - a * (dot(op, op) - cylinder.w * cylinder.w);
    if (disc < 0.0)
        return;
    float t = (-b - sqrt(disc)) / a;
    vec3 p = o + dir * t;
    float h = dot(p, axis.xyz);
    if (t > 0.001 && abs(h) <= axis.w && (best < 0.0 || t < best)) {
        best = t;
        hitnormal = normalize(p - axis.xyz * h);
        hitmaterial = colour.rgb;
    }
}

void main()
{
    vec3 dir = reflect(normalize(globalpos - cameragpos), normalize(normal));
    float best = -1.0;
    vec3 hitnormal = vec3(0.0, 0.0, 1.0);
    vec3 hitmaterial = vec3(0.0);
    nearest_cylinder(globalpos, dir, s0, a0, c0, best, hitnormal, hitmaterial);
    if (ocount > 1)
        nearest_cylinder(globalpos, dir, s1, a1, c1, best, hitnormal, hitmaterial);
    if (ocount > 2)
        nearest_cylinder(globalpos, dir, s2, a2, c2, best, hitnormal, hitmaterial);
    if (ocount > 3)
        nearest_cylinder(globalpos, dir, s3, a3, c3, best, hitnormal, hitmaterial);
    if (best < 0.0)
        discard;
    gl_FragColor = vec4(hit_colour(globalpos + dir * best, dir, hitnormal, hitmaterial), 1.0);
    gl_FragDepth = hit_depth(best);
}
