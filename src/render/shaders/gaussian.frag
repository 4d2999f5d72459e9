// 3 x 3 blur (1 2 1 / 2 4 2 / 1 2 1 over 16), taps one window pixel apart. FilterSwitch 0 keeps the centre's
// blur amount; 1 weights every tap by the smaller of its own and the centre's blur amount, so sharp
// pixels do not bleed into blurred ones, and gives that weight as alpha.
uniform sampler2D texture0;
uniform vec2 WinCoord;
uniform int FilterSwitch;
varying vec2 texcoord;

void main()
{
    vec2 pixel = 1.0 / WinCoord;
    vec4 centre = texture2D(texture0, texcoord);
    vec4 sum = vec4(0.0);
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            float w = (2.0 - abs(float(i))) * (2.0 - abs(float(j))) / 16.0;
            vec4 tap = texture2D(texture0, texcoord + vec2(float(i), float(j)) * pixel);
            if (FilterSwitch == 0) {
                sum.rgb += tap.rgb * w;
            } else {
                float m = min(tap.a, centre.a) * w;
                sum += vec4(tap.rgb * m, m);
            }
        }
    }
    if (FilterSwitch == 0)
        gl_FragColor = vec4(sum.rgb, centre.a);
    else
        gl_FragColor = vec4(sum.rgb / max(sum.a, 0.0001), sum.a);
}
