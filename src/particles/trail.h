#pragma once
// A motion trail: a ribbon swept by a limb. Every simulated frame a quad joins the limb's previous ends
// to its current ones; quads live a fixed number of frames, fade out and return to a pool. What is kept
// here needs no GL: the renderer points its colour, texture-coordinate and vertex arrays at vertices().
#include <array>
#include <cstddef>

constexpr int TRAIL_CAPACITY = 256;  // segments of one trail
constexpr int TRAIL_LIFE = 50;       // frames a segment lives

// Interleaved so that one array feeds the colour, texture-coordinate and vertex arrays.
struct TrailVertex {
    float r, g, b, a;
    float u, v;
    float x, y, z;
};

struct TrailSegment {
    TrailVertex corners[4];  // new end A, new end B, old end B, old end A: one quad in drawing order
    int frames_left;
    float weight;  // kept from the caller, never read
};

class Trail {
public:
    Trail();

    // Every segment free (the free stack holds capacity - 1 at the bottom and 0 on top), nothing live,
    // no previous ends, visible again.
    void reset();
    // A quad from the last ends to a and b, unless the trail is disabled, no segment is free, or both ends
    // moved less than 0.01 (the last ends are then dropped, so the next call only takes new ones).
    void add_segment(const float a[3], const float b[3], float weight);
    // Every live segment loses frames; those still alive fade and are packed into vertices(), the rest go back
    // to the pool. Fading: textured, alpha - (1.00001 - alpha) * 0.5; coloured, alpha - frames / life; never
    // below 0.
    void age(int frames);
    void set_colours(const float a[4], const float b[4]);
    void get_colours(float a[4], float b[4]) const;
    // Red, green and blue of every packed vertex (alpha kept); the segments keep their colours, so the next
    // ageing brings them back.
    void recolour(const float rgb[3]);

    int live_count() const { return live_; }
    int free_count() const { return free_count_; }
    // The live segments' vertices, four each, as the last ageing packed them.
    const TrailVertex* vertices() const { return packed_.data(); }
    const TrailSegment& segment(int i) const { return segments_[static_cast<std::size_t>(i)]; }

    int life = TRAIL_LIFE;
    bool enabled = false;   // a disabled trail takes no segments and is not drawn
    bool textured = false;  // the trail has a texture of its own (fading and drawing depend on it)
    bool visible = true;    // scripts hide a trail with it

private:
    std::array<TrailSegment, TRAIL_CAPACITY> segments_{};
    std::array<TrailVertex, 4 * TRAIL_CAPACITY> packed_{};
    std::array<int, TRAIL_CAPACITY> free_stack_{};
    int free_count_ = 0;
    int live_ = 0;
    TrailVertex last_a_{}, last_b_{};
    bool has_previous_ = false;
    float colour_a_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colour_b_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// Which two bodies are the ends of each of a fighter's four trails (left arm, right arm, left leg, right leg):
// end A, then end B.
struct TrailEnds {
    int a, b;
};
inline constexpr TrailEnds trail_ends[4] = {{12, 10}, {11, 7}, {20, 17}, {19, 18}};
