// Shadow volumes: faces turned to the sun are pushed along the light down to the floor, the others stay,
// so the degenerate edge quads of the shadow mesh stretch into the volume's sides.
uniform vec3 vlightdir;

void main()
{
    vec4 p = mirrored(gl_TextureMatrix[0] * stretched_vertex());
    vec3 light = vlightdir;
    if (p.z < 0.0)
        light.z = -light.z;  // the mirror image below the floor has a mirrored sun
    if (dot(world_normal(gl_Normal), light) > 0.0)
        p.xyz -= light * (p.z / light.z);
    gl_Position = gl_ModelViewProjectionMatrix * p;
}
