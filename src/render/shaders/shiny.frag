// The object's own light over its reflections: opaque where the eye looks straight at it, the
// reflections showing through at grazing angles.
uniform vec3 lightdir;
uniform vec2 lightfov;
#ifdef TEXTURED
uniform sampler2D texture0;
varying vec2 texturecoord;
#endif
varying vec3 globalpos;
varying vec3 cameragpos;
varying vec3 normal;
varying vec4 color;

void main()
{
    vec3 n = normalize(normal);
    float f = dot(n, lightdir) * lightfov.x + lightfov.y - occlusion(globalpos, n, mat3(1.0), lightdir);
    vec4 c = vec4(color.rgb * f, 1.0 - getFresnel(n, normalize(globalpos - cameragpos)));
#ifdef TEXTURED
    c.rgb *= texture2D(texture0, texturecoord).rgb;
#endif
    gl_FragColor = c;
}
