// Lit objects. TEXTURED passes the mesh's texture coordinates, GENERATED makes them from rotmat,
// BUMP passes the tangent frame; CAMERA_W is the w of the point the camera position is taken from.
#ifndef CAMERA_W
#define CAMERA_W -1.0
#endif
uniform vec4 globalcolor;
#ifdef GENERATED
uniform mat4 rotmat;
#endif
#ifdef BUMP
attribute vec3 tangent;
varying vec3 tangentdir;
varying vec3 binormaldir;
#endif
#ifdef TEXTURED
varying vec2 texturecoord;
#endif
varying vec3 globalpos;
varying vec3 cameragpos;
varying vec3 normal;
varying vec4 color;

void main()
{
    vec4 world = gl_TextureMatrix[0] * stretched_vertex();
    globalpos = world.xyz;
    cameragpos = (gl_ModelViewMatrix * vec4(0.0, 0.0, 0.0, CAMERA_W)).xyz * gl_NormalMatrix;
    vec3 n = world_normal(gl_Normal);
    normal = n;
    color = globalcolor;
#ifdef TEXTURED
#ifdef GENERATED
    vec4 r = rotmat * gl_Vertex;
    texturecoord = vec2(atan(-r.x, -r.y) / -2.0 / 3.142 + 0.5, atan(r.z, sqrt(r.x * r.x + r.y * r.y)) / 3.142 + 0.5);
#else
    texturecoord = gl_MultiTexCoord0.xy;
#endif
#endif
#ifdef BUMP
    vec3 t = world_normal(tangent);
    tangentdir = t;
    binormaldir = normalize(cross(n, t));
#endif
    gl_Position = gl_ModelViewProjectionMatrix * mirrored(world);
}
