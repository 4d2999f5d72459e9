/*
 * Builds a fading ribbon from a fixed pool of quads. add_segment takes a free index and links the
 * previous limb ends to the new ones; age later counts the quads down, fades them, frees the
 * expired ones and packs the rest for drawing. A new quad therefore appears in vertices() only
 * after the next age call. A segment with frames left is in use, and its index is not on the free
 * stack.
 */
#include "particles/trail.h"

#include <cmath>

namespace {

// Left squared, so a caller testing for a move of 0.01 compares with 0.0001.
float squared_distance(const TrailVertex& v, const float p[3])
{
    const float dx = p[0] - v.x, dy = p[1] - v.y, dz = p[2] - v.z;
    return dx * dx + dy * dy + dz * dz;
}

TrailVertex vertex(const float colour[4], float u, float v, float x, float y, float z)
{
    return {colour[0], colour[1], colour[2], colour[3], u, v, x, y, z};
}

}  // namespace

Trail::Trail() { reset(); }

// Colours, life, enabled and textured keep their values. Old packed vertices stay in memory, but a
// live count of 0 hides them.
void Trail::reset()
{
    for (TrailSegment& s : segments_) s.frames_left = 0;
    // Index 0 on top, so segments are taken in index order after a reset.
    for (int i = 0; i < TRAIL_CAPACITY; ++i) free_stack_[static_cast<std::size_t>(i)] = TRAIL_CAPACITY - 1 - i;
    free_count_ = TRAIL_CAPACITY;
    live_ = 0;
    has_previous_ = false;
    visible = true;
}

void Trail::add_segment(const float a[3], const float b[3], float weight)
{
    if (free_count_ == 0 || !enabled) return;
    // A limb at rest leaves nothing: the ends are taken anew once it moves again.
    if (has_previous_ && squared_distance(last_a_, a) < 0.0001f && squared_distance(last_b_, b) < 0.0001f)
        has_previous_ = false;
    // The first call after a reset or a rest only records the ends, since a quad needs two pairs.
    if (!has_previous_) {
        last_a_ = vertex(colour_a_, 0.0f, 1.0f, a[0], a[1], a[2]);
        last_b_ = vertex(colour_b_, 0.0f, 0.0f, b[0], b[1], b[2]);
        has_previous_ = true;
        return;
    }
    const int index = free_stack_[static_cast<std::size_t>(--free_count_)];
    TrailSegment& s = segments_[static_cast<std::size_t>(index)];
    s.frames_left = life;
    s.weight = weight;
    // One texture width for every half unit end A travels.
    const float u = last_a_.u + 2.0f * std::sqrt(squared_distance(last_a_, a));
    s.corners[0] = vertex(colour_a_, u, 1.0f, a[0], a[1], a[2]);
    s.corners[1] = vertex(colour_b_, u, 0.0f, b[0], b[1], b[2]);
    // The old edge takes the current colours at full alpha, not the faded ones of the quad before
    // it.
    s.corners[2] = vertex(colour_b_, last_b_.u, 0.0f, last_b_.x, last_b_.y, last_b_.z);
    s.corners[3] = vertex(colour_a_, last_a_.u, 1.0f, last_a_.x, last_a_.y, last_a_.z);
    // The new edge becomes the next quad's old edge, so neighbouring quads meet without a gap and
    // u continues.
    last_a_ = s.corners[0];
    last_b_ = s.corners[1];
}

void Trail::age(int frames)
{
    live_ = 0;
    // With life 50 and frames 1, a coloured trail loses 0.02 alpha per call. The test avoids a
    // division by zero.
    const float fade = life > 0 ? static_cast<float>(frames) / static_cast<float>(life) : 1.0f;
    for (int i = 0; i < TRAIL_CAPACITY; ++i) {
        TrailSegment& s = segments_[static_cast<std::size_t>(i)];
        if (s.frames_left <= 0) continue;
        s.frames_left -= frames;
        if (s.frames_left <= 0) {
            s.frames_left = 0;
            free_stack_[static_cast<std::size_t>(free_count_++)] = i;
            continue;
        }
        for (TrailVertex& v : s.corners) {
            // The textured fade ignores frames: each call multiplies the distance from 1.00001 by
            // 1.5, so alpha 1 barely changes at first and reaches 0 after about 29 calls.
            v.a = textured ? v.a - (1.00001f - v.a) * 0.5f : v.a - fade;
            if (v.a < 0.0f) v.a = 0.0f;
            // Vertices are packed without gaps in pool index order, which need not be the order in
            // which the quads were added.
            packed_[static_cast<std::size_t>(4 * live_) + static_cast<std::size_t>(&v - s.corners)] = v;
        }
        ++live_;
    }
}

// Affects segments added from now on; those already in the pool keep the colours they were built
// with.
void Trail::set_colours(const float a[4], const float b[4])
{
    for (int k = 0; k < 4; ++k) {
        colour_a_[k] = a[k];
        colour_b_[k] = b[k];
    }
}

void Trail::get_colours(float a[4], float b[4]) const
{
    for (int k = 0; k < 4; ++k) {
        a[k] = colour_a_[k];
        b[k] = colour_b_[k];
    }
}

// Works on the packed copies, so call it after age and before drawing.
void Trail::recolour(const float rgb[3])
{
    for (int i = 0; i < 4 * live_; ++i) {
        TrailVertex& v = packed_[static_cast<std::size_t>(i)];
        v.r = rgb[0];
        v.g = rgb[1];
        v.b = rgb[2];
    }
}
