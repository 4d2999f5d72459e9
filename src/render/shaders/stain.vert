// Splats added into the stain atlas: positions are atlas clip coordinates.
varying vec3 lpos;
varying vec3 vel;

void main()
{
    gl_Position = vec4(gl_Vertex.xy, 1.0, 1.0);
    lpos = gl_MultiTexCoord0.xyz;  // splat-local coordinates
    vel = gl_MultiTexCoord1.xyz;   // splat direction
}
