// Ambient occlusion by the OCCLUDERS nearest spheres (centre, radius in w); zero spheres take nothing.
// SOFT_OCCLUSION counts both sides of a sphere, FLOOR_OCCLUSION is the floor's own falloff.
uniform vec4 occa, occb, occc, occd;
#if OCCLUDERS > 4
uniform vec4 occe, occf;
#endif
#if OCCLUDERS > 6
uniform vec4 occg, occh, occi, occj, occk, occl;
#endif

// basis turns r into the space of the normal n (the identity, or the tangent frame of a bump map).
float occluder_term(vec4 occ, vec3 pos, vec3 n, mat3 basis, vec3 light)
{
    vec3 r = occ.xyz - pos;
    float len = max(length(r), 0.0001);  // a fragment at an empty sphere's centre
    float w = occ.w;
    float brightness = dot(r, light) / len * 0.5 + 0.5;
    float nr = dot(n, r * basis);
#if defined(SOFT_OCCLUSION)
    float k = 1.0 / (len + w);
    return max(brightness * ((max(nr + w, 0.0) + max(nr - w, 0.0)) * 0.5) * k * k * k * w * w * 3.0 - 0.005, 0.0);
#elif defined(FLOOR_OCCLUSION)
    float k = 1.0 / (len + w);
    return max(brightness * (nr + w) * k * k * k * w * w * 1.3, 0.0);
#else
    float k = 1.0 / (len + 0.6 * w);
    return max(brightness * (nr + w) * k * k * k * w * w * 0.9 - 0.005, 0.0);
#endif
}

float occlusion(vec3 pos, vec3 n, mat3 basis, vec3 light)
{
    float sum = occluder_term(occa, pos, n, basis, light) + occluder_term(occb, pos, n, basis, light)
        + occluder_term(occc, pos, n, basis, light) + occluder_term(occd, pos, n, basis, light);
#if OCCLUDERS > 4
    sum += occluder_term(occe, pos, n, basis, light) + occluder_term(occf, pos, n, basis, light);
#endif
#if OCCLUDERS > 6
    sum += occluder_term(occg, pos, n, basis, light) + occluder_term(occh, pos, n, basis, light)
        + occluder_term(occi, pos, n, basis, light) + occluder_term(occj, pos, n, basis, light)
        + occluder_term(occk, pos, n, basis, light) + occluder_term(occl, pos, n, basis, light);
#endif
    return sum;
}
