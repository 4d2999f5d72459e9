// Depth of field, first stage: the colour with its blur amount (distance from the focus depth) in alpha.
uniform sampler2D texture0;
uniform sampler2D depth_tex;
uniform float focus_depth;
uniform float fstop;
varying vec2 texcoord;

void main()
{
    vec4 c = texture2D(texture0, texcoord);
    float depth = texture2D(depth_tex, texcoord).r;
    gl_FragColor = vec4(c.rgb, abs(focus_depth - depth) * fstop);
}
