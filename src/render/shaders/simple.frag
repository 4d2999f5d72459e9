// Plain light: f = n.lightdir * lightfov.x + lightfov.y; SUN adds the sun, TEXTURED the texture.
uniform vec3 lightdir;
uniform vec2 lightfov;
#ifdef SUN
uniform vec3 lightdir_sun;
uniform vec4 sun_color;
uniform vec4 ambient_color;
#endif
#ifdef TEXTURED
uniform sampler2D texture0;
varying vec2 texturecoord;
#endif
varying vec3 normal;
varying vec4 color;

void main()
{
    vec3 n = normalize(normal);
    float f = dot(n, lightdir) * lightfov.x + lightfov.y;
#ifdef SUN
    vec4 c = vec4((color * (ambient_color * f + sun_color * max(dot(n, lightdir_sun), 0.0))).rgb, color.a);
#else
    vec4 c = vec4(color.rgb * f, color.a);
#endif
#ifdef TEXTURED
    c *= texture2D(texture0, texturecoord);
#endif
    gl_FragColor = c;
}
