// Full-screen eye rays: the vertex is its own clip position; the camera and the far point behind the
// vertex in world space go on.
varying vec3 camerapoint;
varying vec3 farpoint;

void main()
{
    gl_Position = gl_Vertex;
    vec3 camera = (gl_ModelViewMatrix * vec4(0.0, 0.0, 0.0, -1.0)).xyz * gl_NormalMatrix;
    vec4 eye = gl_ProjectionMatrixInverse * gl_Vertex;
    camerapoint = camera;
    farpoint = (eye.xyz / eye.w) * gl_NormalMatrix + camera;
}
