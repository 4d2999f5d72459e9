// Shared by the ray-traced programs: what a ray sees when it hits no solid, the Fresnel weight and the
// colour a hit adds. Texture unit 0 holds the sky texture.
uniform sampler2D skytexture;
uniform vec4 floorcolor;
uniform vec4 fogcolor;  // rgb fog colour, w the fog factor (negative)

// The sky above (its texels are stored halved), the fogged floor below.
vec3 background(vec3 position, vec3 direction)
{
    vec3 d = normalize(direction);
    // Sampled outside the branch, so the texture's level of detail stays defined.
    vec3 sky = texture2D(skytexture, d.xy * (1.0 - abs(d.z)) * 0.5 + 0.5).rgb * 2.0;
    if (d.z >= 0.0)
        return sky;
    float travelled = max(-position.z / d.z, 0.0);
    float fog = exp(travelled * fogcolor.w);
    return floorcolor.rgb * fog + fogcolor.rgb * (1.0 - fog);
}

float getFresnel(vec3 normal, vec3 direction)
{
    float c = clamp(1.0 + dot(normal, direction), 0.0, 1.0);
    return 0.10 + 0.9 * c * c * c * c;
}

// A hit adds its lit material colour and keeps the Fresnel share of the weight for what it reflects.
void colorfunc(vec3 normal, vec3 direction, vec3 material, inout vec3 colour, inout float weight)
{
    float fresnel = getFresnel(normal, direction);
    colour += weight * material * (normal.z * 0.5 + 0.5) * (1.0 - fresnel);
    weight *= fresnel;
}

// The colour a ray arriving in direction at a solid's point brings back: the solid, then what it mirrors.
vec3 hit_colour(vec3 point, vec3 direction, vec3 normal, vec3 material)
{
    vec3 colour = vec3(0.0);
    float weight = 1.0;
    colorfunc(normal, direction, material, colour, weight);
    return colour + weight * background(point, reflect(direction, normal));
}

// Reflected hits lie in front of everything drawn so far, nearer hits nearer still.
float hit_depth(float distance)
{
    return (1.0 - 0.1 / (distance + 0.1)) * 0.1;
}
