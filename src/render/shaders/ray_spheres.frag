// Reflections of up to six spheres near the object (ocount of them given): the eye ray is mirrored at
// the surface and the nearest sphere it meets is shaded; a ray that meets none leaves the pixel alone.
uniform vec4 s0, s1, s2, s3, s4, s5;  // centre, radius
uniform vec4 c0, c1, c2, c3, c4, c5;  // colour
varying vec3 globalpos;
varying vec3 cameragpos;
varying vec3 normal;

void nearest_sphere(vec3 origin, vec3 dir, vec4 sphere, vec4 colour, inout float best, inout vec3 hitnormal,
                    inout vec3 hitmaterial)
{
    vec3 o = origin - sphere.xyz;
    float b = dot(o, dir);
    float disc = b * b - (dot(o, o) - sphere.w * sphere.w);
    if (disc < 0.0)
        return;
    float t = -b - sqrt(disc);
    if (t > 0.001 && (best < 0.0 || t < best)) {
        best = t;
        hitnormal = normalize(o + dir * t);
        hitmaterial = colour.rgb;
    }
}

void main()
{
    vec3 dir = reflect(normalize(globalpos - cameragpos), normalize(normal));
    float best = -1.0;
    vec3 hitnormal = vec3(0.0, 0.0, 1.0);
    vec3 hitmaterial = vec3(0.0);
    nearest_sphere(globalpos, dir, s0, c0, best, hitnormal, hitmaterial);
    if (ocount > 1)
        nearest_sphere(globalpos, dir, s1, c1, best, hitnormal, hitmaterial);
    if (ocount > 2)
        nearest_sphere(globalpos, dir, s2, c2, best, hitnormal, hitmaterial);
    if (ocount > 3)
        nearest_sphere(globalpos, dir, s3, c3, best, hitnormal, hitmaterial);
    if (ocount > 4)
        nearest_sphere(globalpos, dir, s4, c4, best, hitnormal, hitmaterial);
    if (ocount > 5)
        nearest_sphere(globalpos, dir, s5, c5, best, hitnormal, hitmaterial);
    if (best < 0.0)
        discard;
    gl_FragColor = vec4(hit_colour(globalpos + dir * best, dir, hitnormal, hitmaterial), 1.0);
    gl_FragDepth = hit_depth(best);
}
