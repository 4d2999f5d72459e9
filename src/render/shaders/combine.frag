// Motion blur: eight frames, the newest weighted most.
uniform sampler2D s0, s1, s2, s3, s4, s5, s6, s7;
varying vec2 texcoord;

void main()
{
    vec4 c0 = texture2D(s0, texcoord), c1 = texture2D(s1, texcoord), c2 = texture2D(s2, texcoord);
    vec4 c3 = texture2D(s3, texcoord), c4 = texture2D(s4, texcoord), c5 = texture2D(s5, texcoord);
    vec4 c6 = texture2D(s6, texcoord), c7 = texture2D(s7, texcoord);
    vec3 sum = c0.rgb * 8.0 + c1.rgb * 7.0 + c2.rgb * 6.0 + c3.rgb * 5.0 + c4.rgb * 4.0 + c5.rgb * 3.0
        + c6.rgb * 2.0 + c7.rgb;
    float alpha = max(max(max(c0.a, c1.a), max(c2.a, c3.a)), max(max(c4.a, c5.a), max(c6.a, c7.a)));
    gl_FragColor = vec4(sum / 36.0, alpha);
}
