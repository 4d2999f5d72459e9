/*
 * Keeps a fixed pool of off-screen colour targets and tracks which one is bound.
 * create_render_targets fills the pool in order, so an index depends on what was made before it;
 * bind_render_target then switches between targets and the window, and compares with bound_index
 * to skip needless binds. Code that binds a framebuffer directly must keep bound_index in step, as
 * creation and release do here, or a later bind may be skipped when it is needed.
 */
#include "render/shader/render_targets.h"

#include <cstdio>

#include "render/shader/gl_errors.h"
#include "shell/base/program_options.h"

int stain_atlas_target = -1;
int anaglyph_target = -1;

namespace {

RenderTarget pool[kRenderTargetCapacity];
int pool_count = 0;
// No index any target has: the first bind, whatever it binds, really binds.
int bound_index = -1000;

// Deletes the targets from first upwards and keeps the lower ones: release_from(2) leaves the
// floor occlusion target and the atlas. Indices that now point past the end go back to -1.
void release_from(int first)
{
    for (int i = pool_count - 1; i >= first; --i) {
        glDeleteTextures(1, &pool[i].texture);
        glDeleteFramebuffersEXT(1, &pool[i].framebuffer);
        pool[i] = RenderTarget{};
    }
    if (first < pool_count) pool_count = first;
    if (stain_atlas_target >= pool_count) stain_atlas_target = -1;
    if (anaglyph_target >= pool_count) anaglyph_target = -1;
    // Creating and deleting leave the window bound.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    bound_index = kWindowTarget;
}

int window_width() { return option_table[OPT_WIDTH].value; }
int window_height() { return option_table[OPT_HEIGHT].value; }

}  // namespace

int create_render_target(int width, int height)
{
    std::fprintf(stderr, "Buffer %i is dimensions %i %i\n", pool_count, width, height);
    if (pool_count >= kRenderTargetCapacity) {
        std::fprintf(stderr, "create_render_target: all %d targets are in use\n", kRenderTargetCapacity);
        return 1;
    }
    RenderTarget target{0, 0, width, height};
    glGenFramebuffersEXT(1, &target.framebuffer);
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, target.texture, 0);
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Stands before the check so that it matches the unbinding above on the failure path too.
    bound_index = kWindowTarget;
    // create_render_targets clears old GL errors before its first target, so they are not blamed
    // on it; after a failure the remaining ones are cleared here.
    if (glGetError() != GL_NO_ERROR || status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        clear_gl_errors();
        glDeleteTextures(1, &target.texture);
        glDeleteFramebuffersEXT(1, &target.framebuffer);
        return 1;
    }
    pool[pool_count++] = target;
    return 0;
}

int create_render_targets()
{
    // Resets the count without deleting anything, so earlier targets must be released before this
    // is called.
    pool_count = 0;
    stain_atlas_target = -1;
    anaglyph_target = -1;
    clear_gl_errors();
    int failed = create_render_target(window_width() / 4, window_height() / 4);
    if (failed == 0) {
        // Noted before the call because creation appends at pool_count; on failure release_from
        // turns it back to -1.
        stain_atlas_target = pool_count;
        failed = create_render_target(2048, 2048);
    }
    if (failed != 0) {
        release_from(0);
        std::fprintf(stderr, "Insufficient Video Memory. Abort.\n");
        return 1;
    }
    // Any non-zero value turns the pass on, so any non-zero value makes its targets.
    if (option_table[OPT_DEPTHOFFIELD].value != 0) {
        failed |= create_render_target(window_width(), window_height());
        if (failed == 0) failed |= create_render_target(window_width(), window_height());
    }
    if (failed == 0 && option_table[OPT_ANAGLYPHIC].value == 1) {
        // Index 4 with depth of field on, 2 without.
        anaglyph_target = pool_count;
        failed |= create_render_target(window_width(), window_height());
    }
    if (failed != 0) {
        // Reached when the anaglyph target fails as well, so a finished depth-of-field pair is
        // then deleted and its option turned off too.
        release_from(2);
        std::fprintf(stderr, "Insufficient Video Memory. Abort.\n");
        option_table[OPT_DEPTHOFFIELD].value = 0;
        return 1;
    }
    return 0;
}

int bind_render_target(int index)
{
    // Binding the current target again only sets the viewport, which restores it after other code
    // has changed it.
    if (index == kCurrentTarget) index = bound_index;
    if (index >= pool_count) {
        std::fprintf(stderr, "bind_render_target: no target %d\n", index);
        return 1;
    }
    if (index < 0) {
        if (bound_index != index) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glViewport(0, 0, window_width(), window_height());
    } else {
        const RenderTarget& target = pool[index];
        if (bound_index != index) {
            glBindTexture(GL_TEXTURE_2D, target.texture);
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
        }
        glViewport(0, 0, target.width, target.height);
    }
    bound_index = index;
    return 0;
}

void release_render_targets() { release_from(0); }

int render_target_count() { return pool_count; }
int bound_render_target() { return bound_index; }

const RenderTarget* render_target(int index)
{
    // The pointer goes into the pool itself, so what it points to is zeroed when the target is
    // released.
    return index >= 0 && index < pool_count ? &pool[index] : nullptr;
}

// Without depth of field the pool ends at the atlas or the anaglyph target at index 2.
bool depth_of_field_targets_ready() { return pool_count > kDofSecondTarget; }
