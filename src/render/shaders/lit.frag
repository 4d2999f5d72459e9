// Ambient light of queued objects: diffuse, or textured with TEXTURED; OCCLUDERS darkens it.
uniform vec3 lightdir;
#ifdef TEXTURED
uniform sampler2D texture0;
varying vec2 texturecoord;
#endif
varying vec3 globalpos;
varying vec3 normal;
varying vec4 color;

void main()
{
    vec3 n = normalize(normal);
    float f = dot(n, lightdir) * 0.3 + 0.7;
#ifdef OCCLUDERS
    f -= occlusion(globalpos, n, mat3(1.0), lightdir);
#endif
    vec4 c = vec4(color.rgb * f, color.a);
#ifdef TEXTURED
    c *= texture2D(texture0, texturecoord);
#endif
    gl_FragColor = c;
}
