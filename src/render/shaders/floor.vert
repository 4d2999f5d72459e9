// The floor plane: texture matrix 0 places it, no stretch and no mirror image.
uniform vec4 konstant;  // set by the passes like every object program's; the floor does not read it
varying vec3 globalpos;
varying vec4 color;

void main()
{
    vec4 world = gl_TextureMatrix[0] * gl_Vertex;
    globalpos = world.xyz;
    color = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * world;
}
