void main()
{
    vec3 camera = reflector_camera();
    vec3 a = (camera - reflectorsphere.xyz) / reflectorsphere.w;
    vec3 b = (gl_Vertex.xyz - reflectorsphere.xyz) / reflectorsphere.w;
    vec3 s = mirror_point(a, b, mirror_parameter(a, b, 4));
    place_mirrored(camera, s, b, behind_reflector(a, b));
}
