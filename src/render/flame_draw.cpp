// The flames on screen: every particle a quad facing the camera, textured with its player's flame.
#include <GL/glew.h>

#include <span>
#include <vector>

#include "match/world/players.h"
#include "render/flames.h"
#include "render/shapes.h"
#include "render/texture.h"
#include "render/world_look.h"
#include "shell/base/program_options.h"

namespace {

// Position, texture coordinates, colour: one vertex of the quad buffer.
struct FlameVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// Grow to the largest group drawn and never shrink: four corners a particle, and the two triangles of each
// quad as indices into them (the same for every group, so they are made once for the largest).
std::vector<FlameVertex> quad_buffer;
std::vector<GLuint> quad_indices;

void corner(FlameVertex*& out, const PAPI::pVec& p, const PAPI::pVec& offset, float u, float v, const float c[4])
{
    *out++ = {p.x + offset.x, p.y + offset.y, p.z + offset.z, u, v, c[0], c[1], c[2], c[3]};
}

// Corners (0, 0), (1, 0), (1, 1), (0, 1) of each particle's quad; `mirror` negates each particle's height (the
// quad offsets stay as they are). The number of particles written.
std::size_t fill_quads(std::span<const PAPI::Particle> particles, const PAPI::pVec& right, const PAPI::pVec& up,
                       const float factor[4], bool mirror)
{
    if (quad_buffer.size() < 4 * particles.size()) quad_buffer.resize(4 * particles.size());
    FlameVertex* out = quad_buffer.data();
    for (const PAPI::Particle& particle : particles) {
        const PAPI::pVec p(particle.pos.x, particle.pos.y, mirror ? -particle.pos.z : particle.pos.z);
        const float s = particle.size.x;
        const float c[4] = {particle.color.x * factor[0], particle.color.y * factor[1], particle.color.z * factor[2],
                            particle.alpha * factor[3]};
        const PAPI::pVec diagonal = (right + up) * s;
        const PAPI::pVec cross = (right - up) * s;
        corner(out, p, -diagonal, 0.0f, 0.0f, c);
        corner(out, p, cross, 1.0f, 0.0f, c);
        corner(out, p, diagonal, 1.0f, 1.0f, c);
        corner(out, p, -cross, 0.0f, 1.0f, c);
    }
    return particles.size();
}

// Two triangles a quad: (0, 0) (1, 0) (1, 1), then (1, 1) (0, 1) (0, 0).
void ensure_indices(std::size_t quads)
{
    const std::size_t had = quad_indices.size() / 6;
    if (had >= quads) return;
    quad_indices.resize(6 * quads);
    for (std::size_t q = had; q < quads; ++q) {
        const GLuint first = static_cast<GLuint>(4 * q);
        const GLuint corners[6] = {first, first + 1, first + 2, first + 2, first + 3, first};
        for (int k = 0; k < 6; ++k) quad_indices[6 * q + static_cast<std::size_t>(k)] = corners[k];
    }
}

void draw_buffer(std::size_t quads)
{
    ensure_indices(quads);
    constexpr GLsizei stride = sizeof(FlameVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &quad_buffer[0].x);
    glTexCoordPointer(2, GL_FLOAT, stride, &quad_buffer[0].u);
    glColorPointer(4, GL_FLOAT, stride, &quad_buffer[0].r);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * quads), GL_UNSIGNED_INT, quad_indices.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void draw_flame_quads(PAPI::ParticleEngine& context, const FlameDrawLook& look)
{
    const std::span<PAPI::Particle> particles = context.CurrentParticles();
    if (particles.empty()) return;
    // The camera's right and up vectors: the first two rows of the modelview matrix.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const PAPI::pVec right(m[0], m[4], m[8]);
    const PAPI::pVec up(m[1], m[5], m[9]);
    draw_buffer(fill_quads(particles, right, up, look.factor, false));
    if (look.mirrored) draw_buffer(fill_quads(particles, right, up, look.mirror_factor, true));
}

}  // namespace

FlameDrawLook current_flame_look()
{
    FlameDrawLook look = {{0.5f, 0.5f, 0.5f, 0.5f}, false, {0.0f, 0.0f, 0.0f, 0.0f}};
    if (!shader_path_active) return look;
    const float* ambient = world_look.ambient_color;
    const float* mirror = world_look.mirror_color;
    for (int k = 0; k < 3; ++k) {
        look.factor[k] = ambient[k];
        look.mirror_factor[k] = mirror[k] * ambient[k];
    }
    look.factor[3] = 1.0f;
    look.mirror_factor[3] = mirror[3];
    look.mirrored = option_table[OPT_REFLECTION].value != 0;
    return look;
}

void draw_flames() { draw_flames_with(current_flame_look()); }

void draw_flames_with(const FlameDrawLook& look)
{
    if (!flames_emitted()) return;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LESS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    for (int p = 0; p < FLAME_PLAYERS; ++p) {
        Texture* texture = flame_texture_of(p);
        const PlayerRecord* player = get_player(p);
        if (texture == nullptr || texture->texture == 0 || player == nullptr) continue;
        glBindTexture(GL_TEXTURE_2D, texture->texture);
        for (int k = 0; k < CUSTOMS_FLAMES; ++k) {
            const FlameSettings& flame = player->customs.flames[k];
            PAPI::ParticleEngine* context = flame_context(p, k);
            if (flame.raw[FLAME_AGE_LIMIT] <= 0 || context == nullptr) continue;
            // Blend 1 adds light, and a fragment without alpha adds none, so the alpha test spares the blending of
            // those; blend 0 darkens what lies behind whatever the alpha.
            if (flame.raw[FLAME_BLEND] == 1) {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                glEnable(GL_ALPHA_TEST);
                glAlphaFunc(GL_GREATER, 0.0f);
            } else {
                glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
                glDisable(GL_ALPHA_TEST);
            }
            draw_flame_quads(*context, look);
        }
    }
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    // Back to the blending every other element draws with: opaque parts drawn later (the material turns
    // blending on for every solid) would otherwise add their colour to what lies behind them.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
}
