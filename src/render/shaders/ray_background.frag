varying vec3 camerapoint;
varying vec3 farpoint;

void main()
{
    gl_FragColor = vec4(background(camerapoint, farpoint - camerapoint), 1.0);
}
