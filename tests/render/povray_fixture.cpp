/*
 * Supplies the export tests with a small hand-made scene and with the tools to read its text back.
 * A file or string is split into lines, each line is parsed into a macro call, and the number of
 * its arguments is compared with the arity table. WorkInFreshFolder moves the whole process into
 * an empty folder for as long as the object lives, so relative export paths land there.
 */
#include "povray_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "render/povray_scene.h"

namespace {
// Indices 0, 4 and 8 are the diagonal of a 3 by 3 matrix, the ones divisible by 4.
void identity(double r[9])
{
    for (int n = 0; n < 9; ++n)
        r[n] = n % 4 == 0 ? 1.0 : 0.0;
}
}  // namespace

// The scene tests compare exact text and fixed line numbers, so a changed value or an added object
// here changes what they must expect.
std::unique_ptr<PovScene> small_pov_scene()
{
    auto s = std::make_unique<PovScene>();
    *s = PovScene{{1, 2, 3}, {0, 0, 1}, {}, {}, {}, {}};
    // Only the first drop is filled; the others stay zero and stand for parked drops.
    s->blood[0] = {{0.1, 0.2, 0.3}, 0.02, {1, 0, 0}, {0, 0, 0.5}, {0.5f, 0.0f, 0.0f}};
    PovFighter& f = s->fighters.emplace_back();
    f.joints[f.joint_count++] = {{0, 0, 1}, 0.1, {0, 0, -1}, {0, 0, 0}, {1.0f, 1.0f, 1.0f}, "NECK"};
    PovBody box = {SHAPE_BOX, {1.0f, 0.5f, 0.0f}, {0.2, 0.3, 0.4}, {}, {0, 0, 1.5}, {0, 0, -1}, {0, 1, 0}, "BREAST"};
    identity(box.rotation);
    // An entry off the diagonal shows whether the matrix is written by rows: a transposed one
    // would put 0.5 in the fourth place, not the second.
    box.rotation[1] = 0.5;  // row 0, column 1
    PovBody capsule = {SHAPE_CAPSULE, {1, 1, 1}, {0.1, 0.5, 0}, {}, {1, 0, 1}, {}, {}, "R_BICEPS"};
    identity(capsule.rotation);
    PovBody sphere = {SHAPE_SPHERE, {1, 1, 1}, {0.2, 0, 0}, {}, {0, 0, 2}, {}, {}, "HEAD"};
    identity(sphere.rotation);
    f.bodies[f.body_count++] = box;
    f.bodies[f.body_count++] = capsule;
    f.bodies[f.body_count++] = sphere;
    // Three different alphas, 1, 0.25 and 0.5, come out as 0, 0.75 and 0.5, since the text holds 1
    // - alpha.
    PovEnvObject a = {3, SHAPE_BOX, {0.1f, 0.2f, 0.3f}, 1.0f, {1, 2, 3}, {}, {4, 5, 6}};
    identity(a.rotation);
    PovEnvObject b = {7, SHAPE_CAPSULE, {1, 1, 1}, 0.25f, {0.5, 2, 0}, {}, {0, 0, 0}};
    identity(b.rotation);
    PovEnvObject c = {15, SHAPE_SPHERE, {1, 1, 1}, 0.5f, {0.5, 0, 0}, {}, {0, 0, 0}};
    identity(c.rotation);
    s->env_objects = {a, b, c};
    s->impacts.push_back({1.0, 2.0, 50, {0.0f, 0.0f, 1.0f}});
    return s;
}

// A newline at the end adds no empty last line, but blank lines in between are kept.
std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A file that can't be opened reads as an empty string, so callers see a failed comparison and no
// exception.
std::string read_text_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool parse_pov_call(const std::string& line, PovCall& out)
{
    // Clears what an earlier line left, since numbers are appended.
    out = PovCall{};
    const std::size_t open = line.find('('), close = line.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    out.macro = line.substr(0, open);
    // Some macros are written with a space before the bracket, as in "Blood (". That space is
    // dropped, while a space inside the name refuses the line.
    while (!out.macro.empty() && out.macro.back() == ' ')
        out.macro.pop_back();
    if (out.macro.empty() || out.macro.find(' ') != std::string::npos)
        return false;
    std::string args = line.substr(open + 1, close - open - 1);
    std::istringstream in(args);
    for (std::string item; std::getline(in, item, ',');) {
        char* end = nullptr;
        const double v = std::strtod(item.c_str(), &end);
        // strtod skips spaces before a number but not after it, and the sphere's line has
        // "1.000000 , ". Other text behind the number refuses the line.
        while (end != nullptr && *end == ' ')
            ++end;
        if (end == item.c_str() || end == nullptr || *end != '\0')
            return false;
        out.numbers.push_back(v);
    }
    const std::string rest = line.substr(close + 1);
    const std::size_t start = rest.find_first_not_of(' ');
    if (start != std::string::npos && rest.compare(start, 2, "//") != 0)
        return false;
    // The text is kept exactly as it follows the slashes, including a leading space.
    out.comment = start != std::string::npos ? rest.substr(start + 2) : "";
    return true;
}

// Body's 24 are colour 3, sides 3, rotation 9, position 3, velocity 3 and angular velocity 3. A
// capsule has one size fewer and a sphere two fewer, giving 23 and 22; the Env macros step down
// from 19 to 17 likewise.
int pov_macro_arity(const std::string& macro)
{
    static const std::map<std::string, int> arity = {
        {"Camera", 6},  {"Blood", 13},  {"Joint", 13},      {"Body", 24},      {"BodyCapsule", 23},
        {"BodySphere", 22}, {"EnvBox", 19}, {"EnvCapsule", 18}, {"EnvSphere", 17}, {"Impact", 9},
    };
    auto it = arity.find(macro);
    return it != arity.end() ? it->second : -1;
}

WorkInFreshFolder::WorkInFreshFolder(const std::string& name)
{
    folder = std::string(ZK_TEST_OUTPUT_DIR) + "/" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Remembered before the move, because the destructor needs it to go back.
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
}

WorkInFreshFolder::~WorkInFreshFolder()
{
    // The overload with an error code doesn't throw, which a destructor must not do. The folder
    // itself stays on disk until the same name is used again.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
}
