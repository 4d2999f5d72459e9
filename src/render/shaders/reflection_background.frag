// What the object's surface mirrors when no solid is near: the sky or the fogged floor.
varying vec3 globalpos;
varying vec3 cameragpos;
varying vec3 normal;

void main()
{
    vec3 n = normalize(normal);
    gl_FragColor = vec4(background(globalpos, reflect(normalize(globalpos - cameragpos), n)), 1.0);
}
