// Faces turned to the viewer show their colour, edges fade out.
varying vec4 color;
varying vec4 cameranormal;

void main()
{
    gl_FragColor = color * cameranormal.z;
}
