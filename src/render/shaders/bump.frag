// Bump-mapped objects: the normal map in texture1, the diffuse texture in texture0 when use_texture0 > 0.
uniform vec3 lightdir;
uniform sampler2D texture0;
uniform sampler2D texture1;
uniform int use_texture0;
varying vec2 texturecoord;
varying vec3 globalpos;
varying vec3 normal;
varying vec3 tangentdir;
varying vec3 binormaldir;
varying vec4 color;

void main()
{
    vec3 n = normalize(texture2D(texture1, texturecoord).rgb * 2.0 - 1.0);
    // Columns t, b, n: v * basis is v in tangent space.
    mat3 basis = mat3(normalize(tangentdir), normalize(binormaldir), normalize(normal));
    float f = dot(n, lightdir * basis) * 0.3 + 0.7;
#ifdef OCCLUDERS
    f -= occlusion(globalpos, n, basis, lightdir);
#endif
    vec4 c = vec4(color.rgb * f, color.a);
    if (use_texture0 > 0)
        c *= texture2D(texture0, texturecoord);
    gl_FragColor = c;
}
