// Renders exported scenes with POV-Ray where the Debian package povray is installed (the test skips
// elsewhere; ./test does not install it). The macros come from the test's own glossy.inc.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/povray_export.h"
#include "render/povray_scene.h"
#include "povray_fixture.h"
#include "scene_match_fixture.h"
#include "scene_physics_env.h"

namespace fs = std::filesystem;

namespace {

// Looks through PATH as a shell would, but skips empty entries. An unset PATH counts as not
// installed.
bool povray_installed()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/povray").c_str(), X_OK) == 0)
            return true;
    return false;
}

// Runs povray on scene (in the current folder) into a PPM image; its exit status, its output in log.
int render(const std::string& scene, const std::string& image, const std::string& log)
{
    // The argument list holds only pointers into these strings, so they have to live until the
    // child has started.
    const std::string input = "+I" + scene, output = "+O" + image;
    // Asks for a PPM of 64 by 48 pixels without a preview window; the null pointer ends the list
    // for execvp.
    std::vector<const char*> args = {"povray", input.c_str(), output.c_str(), "+FP", "+W64", "+H48", "-D", nullptr};
    const pid_t child = fork();
    if (child == 0) {
        // Both output streams of the child go to the log, so that a failed test can print
        // POV-Ray's own messages.
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execvp("povray", const_cast<char* const*>(args.data()));
        // Reached only when execvp fails. _exit leaves without running the exit handlers or
        // flushing the buffers copied from the test process, and 127 is the shell's status for a
        // command not found.
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    // A child ended by a signal has no exit status and is reported as -1, like a failed fork.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pixels lie row by row with three bytes each, so 64 by 48 takes 9216 bytes.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// Reads the binary PPM form: "P6", width, height and the largest value, then raw bytes.
bool read_ppm(const std::string& path, Image& out)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    int values[3] = {0, 0, 0};
    for (int& v : values) {
        in >> std::ws;
        // Comment lines may stand between the header's numbers and would make the extraction fail.
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        in >> v;
    }
    // Exactly one whitespace byte parts the header from the pixels. Skipping more could swallow
    // pixels whose value happens to be a whitespace code.
    in.get();
    // A largest value of 255 means one byte per channel, which the size below relies on.
    if (magic != "P6" || values[0] <= 0 || values[1] <= 0 || values[2] != 255)
        return false;
    out.width = values[0];
    out.height = values[1];
    out.rgb.resize(std::size_t(out.width) * out.height * 3);
    in.read(reinterpret_cast<char*>(out.rgb.data()), std::streamsize(out.rgb.size()));
    // A file with too few pixels sets the fail bit and gives false.
    return bool(in);
}

struct PovRender : testing::Test {
    void SetUp() override
    {
        // A skip in SetUp also keeps the test's body from running.
        if (!povray_installed())
            GTEST_SKIP() << "POV-Ray is not installed (Debian package povray)";
    }
    static void place_materials()
    {
        // The scene includes glossy.inc by its bare name, so the copy goes beside it. The raytrace
        // folder must exist, and the working folder must still be its parent.
        fs::copy_file(std::string(ZK_SOURCE_DIR) + "/tests/render/povray/glossy.inc", "raytrace/glossy.inc",
                      fs::copy_options::overwrite_existing);
    }
};

TEST_F(PovRender, POVRayDrawsTheFightersOfAnExportedMatch)
{
    ASSERT_TRUE(scene_physics_started());
    ASSERT_EQ(start_scene_match(), 0);
    WorkInFreshFolder here("pov_render_match");
    ASSERT_EQ(pov_write_file("raytrace/match.pov"), 0);
    place_materials();
    // POV-Ray then finds scene and include in its current folder. The fixture object still returns
    // to the folder from before the test.
    fs::current_path("raytrace");
    ASSERT_EQ(render("match.pov", "match.ppm", "match.log"), 0) << read_text_file("match.log");
    Image image;
    ASSERT_TRUE(read_ppm("match.ppm", image));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 48);
    // The fighters' white limbs glow in glossy.inc; neither the sky nor the grey floor is white.
    int white = 0;
    // Each channel may fall slightly short of 255. More than 20 of the 3072 pixels must pass,
    // which shows that the fighters are in view and not merely that the file parsed.
    for (std::size_t n = 0; n + 2 < image.rgb.size(); n += 3)
        white += image.rgb[n] > 245 && image.rgb[n + 1] > 245 && image.rgb[n + 2] > 245;
    EXPECT_GT(white, 20);
}

TEST_F(PovRender, EveryMacroOfTheSceneParses)
{
    WorkInFreshFolder here("pov_render_macros");
    fs::create_directory("raytrace");
    // The include has to stand before the first macro call, so it is in the string before the
    // scene is added.
    std::string text = kPovInclude;
    pov_scene_text(*small_pov_scene(), text);
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // POV-Ray opens it.
    std::ofstream("raytrace/small.pov") << text;
    place_materials();
    fs::current_path("raytrace");
    EXPECT_EQ(render("small.pov", "small.ppm", "small.log"), 0) << read_text_file("small.log");
    // This scene isn't arranged for the camera, so only a readable image is asked for, not what it
    // shows.
    Image image;
    EXPECT_TRUE(read_ppm("small.ppm", image));
}

}  // namespace
