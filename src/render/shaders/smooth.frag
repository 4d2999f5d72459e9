uniform sampler2D s0;
varying vec2 texcoord;

void main()
{
    gl_FragColor = (texture2D(s0, texcoord + vec2(0.004, 0.004)) + texture2D(s0, texcoord + vec2(-0.004, 0.004))
        + texture2D(s0, texcoord + vec2(0.004, -0.004)) + texture2D(s0, texcoord + vec2(-0.004, -0.004))) * 0.25;
}
