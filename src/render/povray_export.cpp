/*
 * Gathers the current scene, turns it into text and writes it through a replacing file, either as
 * a single shot or as one case per frame of an animation. The single shot opens, writes and
 * commits within one call. The animation keeps its file, path and error flag in one shared object
 * between pov_anim_open, pov_anim_frame and pov_anim_close, and an open file in that object is
 * what marks a running capture. Failures travel through errno to report.
 */
#include "render/povray_export.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "render/povray_gather.h"
#include "render/povray_scene.h"
#include "shell/base/program_folder.h"
#include "shell/base/replacing_file.h"
#include "shell/base/safe_name.h"

namespace {
constexpr int kInGameMessage = 4;

// A new scene file beside path (its folder made when missing), exclusively created; 0 or 1 with errno.
int open_beside(const std::string& path, ReplacingFile& out)
{
    ensure_parent_dirs(path.c_str());
    return replacing_file_open(out, path.c_str(), 0666);
}

// Puts the finished file in place; a write that failed leaves the old file and no temporary. 0 or 1 with errno.
int put_in_place(ReplacingFile& file, bool write_failed)
{
    if (!write_failed) return replacing_file_commit(file);
    replacing_file_abandon(file);
    // Set after the abandon, whose own calls could change errno, so that report names a write
    // error.
    errno = EIO;
    return 1;
}

// Reads errno, so it has to be called straight after the step that failed.
void report(const char* what, const std::string& path)
{
    std::fprintf(stderr, "%s %s: %s\n", what, path.c_str(), file_failure_text(errno));
}

// The scene of this moment, with the animation's lines around it or not.
void current_scene_text(std::string& out)
{
    auto scene = std::make_unique<PovScene>();
    // The result is not checked: without a world the text is still made, from the camera, the
    // blood and empty lists.
    pov_gather_scene(*scene);
    pov_scene_text(*scene, out);
}

// A short write counts as a failure, since the scene would be cut off.
bool write_text(std::FILE* f, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

struct Animation {
    ReplacingFile out;
    std::string path;
    bool write_failed = false;
};
Animation animation;
}  // namespace

int pov_write_file(const char* path)
{
    const std::string target = path != nullptr ? path : "";
    ReplacingFile out;
    if (open_beside(target, out) != 0) {
        report("Unable to open", target);
        return 1;
    }
    std::string text = kPovInclude;
    current_scene_text(text);
    const bool failed = !write_text(out.file, text);
    // Called even when the write failed, because this is also what abandons the temporary file.
    if (put_in_place(out, failed) != 0) {
        report("Unable to write", target);
        return 1;
    }
    return 0;
}

int pov_anim_open(const char* path)
{
    // A capture still running is finished and put in place first, so its frames are not lost when
    // the shared object is reset.
    if (animation.out.file != nullptr)
        pov_anim_close();
    animation = Animation{};
    animation.path = path != nullptr ? path : "";
    if (open_beside(animation.path, animation.out) != 0) {
        report("Unable to open", animation.path);
        return 1;
    }
    animation.write_failed = !write_text(animation.out.file, std::string(kPovInclude) + "#switch (frame_number)\n");
    return 0;
}

void pov_anim_frame(int n)
{
    if (animation.out.file == nullptr)
        return;
    char head[32];
    // The longest int takes 11 characters, which makes 21 with the fixed text and the terminator,
    // so 32 is enough.
    std::snprintf(head, sizeof head, "#case (%i)\n", n);
    std::string text = head;
    current_scene_text(text);
    text += "#break\n\n";
    if (!write_text(animation.out.file, text))
        animation.write_failed = true;
}

void pov_anim_close()
{
    if (animation.out.file == nullptr)
        return;
    if (!write_text(animation.out.file, "#end\n"))
        animation.write_failed = true;
    if (put_in_place(animation.out, animation.write_failed) != 0)
        report("Unable to write", animation.path);
    // Reset whether or not the commit worked, so the capture counts as closed and frames after
    // this are ignored.
    animation = Animation{};
}

bool pov_anim_is_open() { return animation.out.file != nullptr; }

int povshot(const char* file_name, void (*print)(const char* text, int type))
{
    const char* name = file_name != nullptr ? file_name : "";
    const std::string bare = safe_bare_name(name);
    // The name must come through the helper unchanged. A name it would alter is refused, not
    // silently saved under another one.
    const bool usable = !bare.empty() && bare == name;
    const int failed = usable ? pov_write_file(("raytrace/" + bare).c_str()) : 1;
    if (print != nullptr) {
        char line[320];
        // Shows the name as it was typed, cut to what fits in the line buffer.
        std::snprintf(line, sizeof line, failed ? "unable to create file raytrace/%s" : "saved file to raytrace/%s",
                      name);
        print(line, kInGameMessage);
    }
    return failed;
}
