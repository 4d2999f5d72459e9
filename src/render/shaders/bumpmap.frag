// A normal map from the height picture in texture0 (its red channel), texelsize apart.
uniform sampler2D texture0;
uniform vec2 texelsize;
varying vec2 texcoord;

void main()
{
    float left = texture2D(texture0, texcoord - vec2(texelsize.x, 0.0)).r;
    float right = texture2D(texture0, texcoord + vec2(texelsize.x, 0.0)).r;
    float down = texture2D(texture0, texcoord - vec2(0.0, texelsize.y)).r;
    float up = texture2D(texture0, texcoord + vec2(0.0, texelsize.y)).r;
    vec3 n = normalize(vec3(left - right, down - up, 0.25));
    gl_FragColor = vec4(n * 0.5 + 0.5, 1.0);
}
