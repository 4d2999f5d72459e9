// Red from the left eye's picture, blue from the right eye's.
uniform sampler2D texture0;
uniform sampler2D texture1;
varying vec2 texcoord;

void main()
{
    gl_FragColor = vec4(texture2D(texture0, texcoord).r, 0.0, texture2D(texture1, texcoord).b, 1.0);
}
