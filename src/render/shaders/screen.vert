// Geometry that reads a screen-space target: the clip position, the eye-space position and texture unit 0.
varying vec4 texcoord;
varying vec3 camerapos;
varying vec4 texturekoord;
varying vec4 color;

void main()
{
    vec4 clip = gl_ModelViewProjectionMatrix * gl_Vertex;
    texcoord = clip;
    camerapos = (gl_ModelViewMatrix * gl_Vertex).xyz;
    texturekoord = gl_MultiTexCoord0;
    color = gl_Color;
    gl_Position = clip;
}
