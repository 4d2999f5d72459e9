// Fluid blood: one camera-facing quad per particle (gl_Normal is its corner offset). Texture set 0 holds
// the particle's velocity and size, sets 1 to 3 the position and size of its chain neighbours.
uniform float move;
varying vec3 eyepoint;
varying vec4 centre0;  // eye positions of the particle and its neighbours, w = size
varying vec4 centre1;
varying vec4 centre2;
varying vec4 centre3;
varying vec4 sizes2;    // the four sizes squared
varying vec3 velocity;  // eye-space velocity
varying vec4 color;

vec4 eye_centre(vec4 set)
{
    return vec4((gl_ModelViewMatrix * vec4(set.xyz, 1.0)).xyz, set.w);
}

void main()
{
    vec4 own = vec4((gl_ModelViewMatrix * gl_Vertex).xyz, gl_MultiTexCoord0.w);
    vec4 back = eye_centre(gl_MultiTexCoord1);
    vec4 ahead = eye_centre(gl_MultiTexCoord2);
    vec4 back2 = eye_centre(gl_MultiTexCoord3);
    centre0 = own;
    centre1 = back;
    centre2 = ahead;
    centre3 = back2;
    vec3 v = gl_NormalMatrix * gl_MultiTexCoord0.xyz * -0.4;
    velocity = v;
    vec3 placed = own.xyz + gl_Normal + v * move;
    eyepoint = placed;
    vec4 sizes = vec4(own.w, back.w, ahead.w, back2.w);
    sizes2 = sizes * sizes;
    // Drops smaller than a few pixels are not drawn.
    color = vec4(gl_Color.rgb, sizes.x / length(own.xyz) < 0.002 ? 0.0 : 1.0);
    gl_Position = gl_ProjectionMatrix * vec4(placed, 1.0);
}
