// The scene mirrored in a reflector: each scene vertex moves onto the reflector's surface point where its
// mirror image is seen. Points are in the reflector's unit space: a the camera, b the scene vertex.
uniform vec4 reflectorsphere;  // centre, radius
varying vec3 hitnormal;  // the scene vertex's own normal
varying vec3 raydir;     // from the mirror point to the scene vertex
varying vec3 hitpoint;   // the scene vertex in world space
varying vec4 color;

// The mirror point of the unit sphere on the line a..b at parameter l. By the reflection law the normal
// there bisects the angle a S b, so it meets a..b where l = |S - a| / (|S - a| + |S - b|).
vec3 mirror_point(vec3 a, vec3 b, float l)
{
    return normalize(a + (b - a) * l);
}

float mirror_error(vec3 a, vec3 b, float l)
{
    vec3 s = mirror_point(a, b, l);
    float da = length(s - a);
    float db = length(s - b);
    return l - da / max(da + db, 0.000001);
}

// Newton steps (with a numerical slope) from the guess the distances beyond the surface give.
float mirror_parameter(vec3 a, vec3 b, int steps)
{
    float la = length(a) - 0.71;
    float lb = length(b) - 0.71;
    float l = abs(la + lb) > 0.000001 ? clamp(la / (la + lb), 0.0, 1.0) : 0.5;
    for (int i = 0; i < 4; ++i) {
        if (i >= steps)
            break;
        float g = mirror_error(a, b, l);
        float slope = (mirror_error(a, b, l + 0.001) - g) / 0.001;
        if (abs(slope) > 0.000001)
            l = clamp(l - g / slope, 0.0, 1.0);
    }
    return l;
}

// Vertices inside twice the radius, or behind the reflector as the camera sees it, are not mirrored.
bool behind_reflector(vec3 a, vec3 b)
{
    if (length(b) < 2.0)
        return true;
    vec3 ab = b - a;
    float t = clamp(-dot(a, ab) / max(dot(ab, ab), 0.000001), 0.0, 1.0);
    return length(a + ab * t) < 1.0 && length(ab) > length(a);
}

vec3 reflector_camera()
{
    return (gl_ModelViewMatrix * vec4(0.0, 0.0, 0.0, -1.0)).xyz * gl_NormalMatrix;
}

// Places the vertex on the line from the camera to the mirror point s (unit space), nearer vertices
// nearer to the camera; a hidden vertex collapses onto the camera.
void place_mirrored(vec3 camera, vec3 s, vec3 b, bool hidden)
{
    float z = hidden ? 0.0 : 1.0 - 1.0 / (1.0 + length(b));
    vec3 surface = reflectorsphere.xyz + s * reflectorsphere.w;
    raydir = normalize(b - s);
    hitnormal = gl_Normal;
    hitpoint = gl_Vertex.xyz;
    color = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * vec4(camera + (surface - camera) * z, 1.0);
}
