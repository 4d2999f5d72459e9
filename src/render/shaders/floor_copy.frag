// The lit floor: darkened by the occlusion target at this pixel, fogged towards fogcolor with distance
// (fogcolor.w is the fog factor, negative); alpha is the fog left, so far floor shows the mirror image.
uniform sampler2D texture0;
uniform vec4 backgroundcolor;
uniform vec4 fogcolor;
varying vec4 texcoord;
varying vec3 camerapos;
varying vec4 color;

void main()
{
    vec2 screen = (texcoord.xy / texcoord.w + 1.0) * 0.5;
    float darkness = texture2D(texture0, screen).a;
    float fog = exp(length(camerapos) * fogcolor.w);
    vec3 lit = ((1.0 - darkness) * color.rgb) * fog + fogcolor.rgb * (1.0 - fog) + backgroundcolor.rgb;
    gl_FragColor = vec4(lit, fog * backgroundcolor.a);
}
