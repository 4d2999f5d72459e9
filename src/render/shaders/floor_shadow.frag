// Unset fog uniforms (zero) leave the colour as it is.
uniform vec4 fogcolor;
varying vec3 camerapos;
varying vec4 color;

void main()
{
    float fog = exp(length(camerapos) * fogcolor.w);
    gl_FragColor = color * fog + fogcolor * (1.0 - fog);
}
