// The sky dome and the sun sprite: the texture in the draw colour, no light.
uniform sampler2D texture0;
varying vec2 texturecoord;
varying vec4 color;

void main()
{
    gl_FragColor = color * texture2D(texture0, texturecoord);
}
