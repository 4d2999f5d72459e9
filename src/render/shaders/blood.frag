// The blob sum of the particle (and with BLOBS 4 its three neighbours), stretched along the screen
// velocity and cut at a threshold; the relief comes from a second sum a step towards the light.
uniform vec4 lightdir;  // eye-space light direction in xyz
uniform vec4 mirrorcolor;
varying vec3 eyepoint;
varying vec4 centre0;
varying vec4 centre1;
varying vec4 centre2;
varying vec4 centre3;
varying vec4 sizes2;
varying vec3 velocity;
varying vec4 color;

float blob(vec3 q, vec4 centre, float size2)
{
    vec2 p = (q * (centre.z / centre0.z)).xy - centre.xy;
    vec2 s = velocity.xy * centre.w;
    vec2 ahead = p + 0.3 * s;
    vec2 r = p - 0.7 * s;
    float slen = max(length(s), 0.000001);
    float along = dot(s, r) / max(length(velocity.xy), 0.000001) / slen;
    float across = (s.x * r.y - s.y * r.x) / slen * (along + 0.2) * 10.0;
    vec2 e = vec2(along, across);
    return 0.13 * (size2 / (dot(ahead, ahead) + 0.1 * size2) * 1.2 + size2 / (dot(e, e) + 0.1 * size2));
}

float blob_sum(vec3 q)
{
    float sum = blob(q, centre0, sizes2.x);
#if BLOBS > 1
    sum += blob(q, centre1, sizes2.y) + blob(q, centre2, sizes2.z) + blob(q, centre3, sizes2.w);
#endif
    return sum;
}

void main()
{
    float first = blob_sum(eyepoint);
    if (first < 0.2)
        discard;
    float second = blob_sum(eyepoint + vec3(lightdir.xy * 0.001, 0.0));
    float shade = 1.0 / (second - 0.1) - 1.0 / (first - 0.1);
    gl_FragColor = vec4(color.rgb * (shade * 0.4 + 0.7) * 1.3 * mirrorcolor.rgb, mirrorcolor.a * color.a);
}
