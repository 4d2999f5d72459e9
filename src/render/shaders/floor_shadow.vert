// The object's outline projected along the sun onto the floor plane.
uniform vec3 vlightdir;
varying vec3 camerapos;
varying vec4 color;

void main()
{
    vec4 p = mirrored(gl_TextureMatrix[0] * stretched_vertex());
    vec3 light = vlightdir;
    if (p.z < 0.0)
        light.z = -light.z;
    p.xyz -= light * (p.z / light.z);
    camerapos = (gl_ModelViewMatrix * p).xyz;
    color = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * p;
}
