// The frame limiter, the caption counter and the pick ray, with a fake clock and fixed matrices.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

#include "shell/platform/fps_caption.h"
#include "shell/platform/frame_limiter.h"
#include "shell/platform/pick_ray.h"

namespace {

std::uint32_t fake_now = 0;
std::vector<std::uint32_t> sleeps;
std::uint32_t read_fake_clock() { return fake_now; }
void fake_sleep(std::uint32_t ms)
{
    sleeps.push_back(ms);
    fake_now += ms;
}

struct LimiterCase {
    int framerate;
    std::uint32_t pass_ms;
    std::uint32_t expected_sleep;
};

void PrintTo(const LimiterCase& c, std::ostream* os) { *os << "rate " << c.framerate << " pass " << c.pass_ms; }

class FrameLimiter : public testing::TestWithParam<LimiterCase> {};

}  // namespace

TEST_P(FrameLimiter, SleepsOnlyTheRestOfThePeriod)
{
    frame_clock_now = read_fake_clock;
    frame_clock_sleep = fake_sleep;
    sleeps.clear();
    fake_now = 1000;
    FrameClock clock;
    clock.current = fake_now;
    fake_now += GetParam().pass_ms;
    const std::uint32_t slept = limit_frame(clock, GetParam().framerate);
    EXPECT_EQ(slept, GetParam().expected_sleep);
    EXPECT_EQ(clock.elapsed, GetParam().pass_ms);
    EXPECT_EQ(clock.previous, 1000u);
    // After a sleep the current tick is read again.
    EXPECT_EQ(clock.current, fake_now);
    EXPECT_EQ(sleeps.size(), GetParam().expected_sleep > 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameLimiter, testing::Values(
    LimiterCase{30, 10, 22},
    LimiterCase{30, 40, 0},
    LimiterCase{30, 32, 0},
    LimiterCase{30, 0, 32},
    LimiterCase{60, 10, 6},
    LimiterCase{60, 16, 0},
    LimiterCase{25, 1, 15}));

TEST(FrameLimiter, Periods)
{
    EXPECT_EQ(limiter_period_ms(30), 32);
    EXPECT_EQ(limiter_period_ms(60), 16);
    EXPECT_EQ(limiter_period_ms(0), 16);
}

TEST(FpsCaption, FirstAfter99ThenEvery100)
{
    set_caption_version("3.9");
    FpsCaption state;
    char caption[128] = "";
    std::vector<int> due;
    std::uint32_t now = 5000;
    for (int call = 1; call <= 300; ++call, now += 20)
        if (fps_caption_step(state, now, caption, sizeof(caption)) != 0) due.push_back(call);
    EXPECT_EQ(due, (std::vector<int>{99, 199, 299}));
    // 100 frames of 20 ms: 100,000 / 2,000 ms.
    EXPECT_STREQ(caption, "ZELKADON 3.9 fps:50");
    const std::string long_version(300, 'v');
    set_caption_version(long_version.c_str());
    EXPECT_EQ(std::strlen(caption_version()), 127u);
}

namespace {

ViewMatrices fixed_view()
{
    ViewMatrices view{};
    for (int i = 0; i < 16; ++i) view.modelview[i] = view.projection[i] = (i % 5 == 0) ? 1.0 : 0.0;
    view.viewport[2] = 100;
    view.viewport[3] = 100;
    view.valid = 1;
    return view;
}

// A perspective of fovy degrees, aspect 1, near 0.1, far 1000, as gluPerspective builds it.
void perspective(double* m, double fovy)
{
    const double f = 1.0 / std::tan(fovy * M_PI / 360.0), n = 0.1, fa = 1000.0;
    std::memset(m, 0, 16 * sizeof(double));
    m[0] = f;
    m[5] = f;
    m[10] = (fa + n) / (n - fa);
    m[11] = -1;
    m[14] = 2 * fa * n / (n - fa);
}

}  // namespace

TEST(PickRay, TopLeftPixelIsRowUnderTheTopEdge)
{
    const ViewMatrices view = fixed_view();
    double near_point[3], far_point[3];
    unproject_ray_with(view, 0, 0, near_point, far_point);
    EXPECT_NEAR(near_point[0], -1.0, 1e-9);
    EXPECT_NEAR(near_point[1], 2.0 * 99 / 100 - 1, 1e-9);  // window row 100 - 0 - 1
    EXPECT_NEAR(near_point[2], -1.0, 1e-9);
    EXPECT_NEAR(far_point[2], 1.0, 1e-9);
    // Fractions of a pixel are cut for the row, kept for the column.
    unproject_ray_with(view, 50.5f, 10.7f, near_point, far_point);
    EXPECT_NEAR(near_point[0], 0.01, 1e-9);
    EXPECT_NEAR(near_point[1], 2.0 * 89 / 100 - 1, 1e-9);
}

TEST(PickRay, UsesStoredMatricesInPerspective)
{
    ViewMatrices view = fixed_view();
    perspective(view.projection, 50.0);
    // The camera stands 5 back along +z: the model-view moves the world by -5.
    view.modelview[14] = -5;
    stored_view = view;
    double near_point[3], far_point[3];
    unproject_ray(50, 49, near_point, far_point);  // the window centre row
    EXPECT_NEAR(near_point[2], 5 - 0.1, 1e-6);
    EXPECT_NEAR(far_point[2], 5 - 1000, 1e-3);
    EXPECT_NEAR(near_point[0], 0.0, 1e-9);
    EXPECT_NEAR(near_point[1], 0.0, 1e-9);
    // And back: the world origin lands in the middle, y counted from the top.
    double screen[3];
    project_to_screen_with(view, 100, 0, 0, 0, screen);
    EXPECT_NEAR(screen[0], 50.0, 1e-9);
    EXPECT_NEAR(screen[1], 50.0, 1e-9);
    project_to_screen_with(view, 100, 0, 1, 0, screen);
    EXPECT_LT(screen[1], 50.0);  // higher in the world is higher on the screen
}
