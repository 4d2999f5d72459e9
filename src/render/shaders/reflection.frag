// The scene seen in a reflector: the mirrored solid's colour and what it mirrors in turn.
varying vec3 hitnormal;
varying vec3 raydir;
varying vec3 hitpoint;
varying vec4 color;

void main()
{
    gl_FragColor = vec4(hit_colour(hitpoint, normalize(raydir), normalize(hitnormal), color.rgb), 1.0);
}
