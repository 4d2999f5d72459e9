// The blurred frame s0 over the sharp one s2 by the square of its alpha.
uniform sampler2D s0;
uniform sampler2D s2;
varying vec2 texcoord;

void main()
{
    vec4 blurred = texture2D(s0, texcoord);
    vec4 sharp = texture2D(s2, texcoord);
    gl_FragColor = vec4((sharp + (blurred - sharp) * blurred.a * blurred.a).rgb, blurred.a * 2.0);
}
