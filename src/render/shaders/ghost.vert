// Transparent ghosts: the object stretched and mirrored; the eye-space normal and the depth go on.
varying vec4 color;
varying vec4 cameranormal;

void main()
{
    vec4 world = gl_TextureMatrix[0] * stretched_vertex();
    vec4 clip = gl_ModelViewProjectionMatrix * mirrored(world);
    color = gl_Color;
    cameranormal = vec4(gl_NormalMatrix * world_normal(gl_Normal), clip.z / clip.w);
    gl_Position = clip;
}
