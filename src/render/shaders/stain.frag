// A soft blob stretched across the splat's direction: red at the point, green a step aside (the
// stain copy shades with their difference). Added up where splats overlap.
varying vec3 lpos;
varying vec3 vel;

float splat(vec2 q)
{
    vec3 across = cross(vec3(q, 0.0), vel);
    float l2 = dot(q, q) + dot(across, across);
    return (1.0 / (l2 + 0.1) - 1.0 / 1.1) * 0.03;
}

void main()
{
    gl_FragColor = vec4(splat(lpos.xy), splat(lpos.xy + vec2(0.03, 0.03)), 0.0, 0.0);
}
