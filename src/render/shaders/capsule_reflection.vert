// A capsule reflector: the search runs on the parts across the axis; above the cylinder it runs about
// the cap's centre.
uniform vec4 capsule;  // unit axis, half-length in radii

void main()
{
    vec3 camera = reflector_camera();
    vec3 a = (camera - reflectorsphere.xyz) / reflectorsphere.w;
    vec3 b = (gl_Vertex.xyz - reflectorsphere.xyz) / reflectorsphere.w;
    vec3 axis = capsule.xyz;
    float w = capsule.w;
    float ha = dot(a, axis);
    float hb = dot(b, axis);
    vec3 ap = a - axis * ha;
    vec3 bp = b - axis * hb;
    float l = mirror_parameter(ap, bp, 2);
    float h = ha + (hb - ha) * l;
    if (length(bp) < 2.5)
        h = hb < 0.0 ? -2.0 * w : 2.0 * w;  // near the axis only a cap can mirror it
    if (abs(h) > w) {
        vec3 cap = axis * (h < 0.0 ? -w : w);
        vec3 ac = a - cap;
        vec3 bc = b - cap;
        vec3 s = cap + mirror_point(ac, bc, mirror_parameter(ac, bc, 2));
        place_mirrored(camera, s, b, behind_reflector(ac, bc));
    } else {
        vec3 s = mirror_point(ap, bp, l) + axis * h;
        place_mirrored(camera, s, b, behind_reflector(ap, bp));
    }
}
