// The darkness the occluder spheres cast on the floor, in alpha (drawn into the occlusion target).
varying vec3 globalpos;

void main()
{
    float f = 1.0 - occlusion(globalpos, vec3(0.0, 0.0, 1.0), mat3(1.0), normalize(vec3(0.0, 0.701, 0.701)));
    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0) * (1.0 - f);
}
