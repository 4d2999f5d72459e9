// Shared by the vertex programs of queued objects. Texture matrix 0 is the object-to-world transform.
uniform vec4 konstant;  // x: capsule half-stretch, z: -2 draws the mirror image below the floor

// A unit sphere mesh becomes a capsule: the upper half moves up by the stretch, the lower half down.
vec4 stretched_vertex()
{
    vec4 lpos = gl_Vertex;
    if (lpos.z < 0.0)
        lpos.z -= konstant.x;
    else
        lpos.z += konstant.x;
    return lpos;
}

vec4 mirrored(vec4 world)
{
    return vec4(world.x, world.y, world.z * (1.0 + konstant.z), world.w);
}

vec3 world_normal(vec3 n)
{
    return normalize((gl_TextureMatrix[0] * vec4(n, 0.0)).xyz);
}
