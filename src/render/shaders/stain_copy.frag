// Floor cells drawn from their atlas slots: no stain below the threshold, relief from the two channels.
uniform sampler2D texture0;
varying vec4 texturekoord;
varying vec4 color;

void main()
{
    vec2 v = texture2D(texture0, texturekoord.xy).rg * 8.0;
    if (v.r - 0.2 < 0.0)
        discard;
    float shade = 1.0 / (v.g - 0.01) - 1.0 / (v.r - 0.01);
    gl_FragColor = vec4(color.rgb * (shade * 0.3 + 0.7) * 1.3, (v.r - 0.2) * 12.0);
}
