/*
 * Checks the floor mesh and the way occluders are dealt out to the floor program. The mesh test
 * sums signed triangle areas, so a gap or a flipped triangle shows up as a wrong total or a
 * negative part. The batch test walks the batches in order and uses each occluder's own values to
 * prove that none is lost, repeated or moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/shader/stain_floor.h"

namespace {

TEST(FloorGeometry, ThirtyUpFacingVerticesCoverTheSquareAndTheSkirts)
{
    const float centre[3] = {3.0f, -2.0f, 0.5f};
    FloorVertex v[kFloorVertexCount];
    floor_geometry(centre, v);
    double area = 0.0, inner = 0.0;
    for (int t = 0; t < kFloorVertexCount / 3; ++t) {
        const FloorVertex &a = v[t * 3], &b = v[t * 3 + 1], &c = v[t * 3 + 2];
        for (const FloorVertex* p : {&a, &b, &c}) {
            EXPECT_EQ(p->position[2], 0.5f);
            EXPECT_EQ(p->normal[2], 1.0f);
            EXPECT_EQ(p->normal[0], 0.0f);
        }
        // Half the cross product of two edges: positive when a, b, c run counter-clockwise seen
        // from above. Widening to double first keeps the products exact enough for an area of
        // 1.6e9.
        const double signed_area = 0.5 * ((double(b.position[0]) - a.position[0]) * (double(c.position[1]) - a.position[1]) -
                                          (double(c.position[0]) - a.position[0]) * (double(b.position[1]) - a.position[1]));
        EXPECT_GT(signed_area, 0.0) << "triangle " << t << " faces up";
        area += signed_area;
        // The first two triangles are the inner square, 200 on a side; the other eight are the
        // skirts, which start at vertex 6.
        if (t < 2)
            inner += signed_area;
    }
    EXPECT_DOUBLE_EQ(inner, 200.0 * 200.0);
    EXPECT_NEAR(area, 40000.0 * 40000.0, 1.0) << "square and skirts tile the whole floor";
    EXPECT_EQ(v[0].position[0], 3.0f - 100.0f);
    EXPECT_EQ(v[6].position[0], 3.0f - 20000.0f);
}

TEST(FloorOcclusion, OccludersGoToTheProgramInBatchesOfTheLevel)
{
    std::vector<float> occluders;
    // Occluder n carries n in its first value and 1 + n in its last, so a last value of 0 can only
    // be padding.
    for (int n = 0; n < 14; ++n)
        occluders.insert(occluders.end(), {float(n), 0.5f, 0.25f, 1.0f + n});
    struct Row {
        int count, level, batches, zeros_in_last;
    };
    // Zeros are batches times level minus count: 14 at level 6 needs 3 batches, 18 places, 4 of
    // them empty. Level 20 is cut to 12, so 2 batches leave 10 empty.
    const Row rows[] = {{14, 6, 3, 4}, {14, 4, 4, 2}, {12, 12, 1, 0}, {5, 12, 1, 7},
                        {0, 6, 0, 0},  {14, 0, 0, 0}, {14, 20, 2, 10}};
    for (const Row& r : rows) {
        const int batches = floor_occlusion_batch_count(r.count, r.level);
        EXPECT_EQ(batches, r.batches) << r.count << " at level " << r.level;
        if (batches == 0)
            continue;
        const int level = r.level > kMaxFloorOccluders ? kMaxFloorOccluders : r.level;
        int given = 0;
        float out[kMaxFloorOccluders][4];
        for (int b = 0; b < batches; ++b) {
            floor_occlusion_batch(occluders.data(), r.count, r.level, b, out);
            int zeros = 0;
            for (int i = 0; i < level; ++i) {
                if (out[i][3] == 0.0f) {
                    ++zeros;
                    EXPECT_EQ(out[i][0], 0.0f);
                    continue;
                }
                EXPECT_EQ(out[i][0], float(given)) << "in list order";
                EXPECT_EQ(out[i][3], 1.0f + given);
                ++given;
            }
            if (b == batches - 1)
                EXPECT_EQ(zeros, r.zeros_in_last) << r.count << " at level " << r.level;
            else
                EXPECT_EQ(zeros, 0);
        }
        EXPECT_EQ(given, r.count) << "every occluder given once";
    }
    // Three letters, the index letter and the closing zero: index 11 gives 'a' + 11 = 'l'.
    char name[5];
    floor_occluder_uniform_name(0, name);
    EXPECT_EQ(std::string(name), "occa");
    floor_occluder_uniform_name(11, name);
    EXPECT_EQ(std::string(name), "occl");
}

}  // namespace
