#include "render/povray_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "render/povray_gather.h"
#include "render/povray_scene.h"
#include "shell/base/safe_name.h"

namespace {
constexpr int kInGameMessage = 4;

// Makes the folder the path is in when it is missing (one level: "raytrace" of "raytrace/x.pov").
void make_parent_folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return;
    const std::string folder = path.substr(0, slash);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 && errno == ENOENT)
        mkdir(folder.c_str(), 0777);
}

// An exclusively created temporary file beside path, with the permissions a new file gets.
std::FILE* open_temporary_beside(const std::string& path, std::string& temporary)
{
    make_parent_folder(path);
    temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return nullptr;
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::FILE* f = fdopen(fd, "w");
    if (f == nullptr) {
        const int saved = errno;
        close(fd);
        unlink(temporary.c_str());
        errno = saved;
    }
    return f;
}

// Closes f and renames the temporary over path; 0, or 1 with errno set (the temporary removed).
int put_in_place(std::FILE* f, bool write_failed, const std::string& temporary, const std::string& path)
{
    int saved = write_failed ? EIO : 0;
    if (std::fclose(f) != 0 && saved == 0)
        saved = errno != 0 ? errno : EIO;
    if (saved == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        saved = errno;
    if (saved == 0)
        return 0;
    unlink(temporary.c_str());
    errno = saved;
    return 1;
}

void report(const char* what, const std::string& path)
{
    std::fprintf(stderr, "%s %s: %s\n", what, path.c_str(), std::strerror(errno));
}

// The scene of this moment, with the animation's lines around it or not.
void current_scene_text(std::string& out)
{
    auto scene = std::make_unique<PovScene>();
    pov_gather_scene(*scene);
    pov_scene_text(*scene, out);
}

bool write_text(std::FILE* f, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

struct Animation {
    std::FILE* file = nullptr;
    std::string path;
    std::string temporary;
    bool write_failed = false;
};
Animation animation;
}  // namespace

int pov_write_file(const char* path)
{
    const std::string target = path != nullptr ? path : "";
    std::string temporary;
    std::FILE* f = open_temporary_beside(target, temporary);
    if (f == nullptr) {
        report("Unable to open", target);
        return 1;
    }
    std::string text = kPovInclude;
    current_scene_text(text);
    const bool failed = !write_text(f, text);
    if (put_in_place(f, failed, temporary, target) != 0) {
        report("Unable to write", target);
        return 1;
    }
    return 0;
}

int pov_anim_open(const char* path)
{
    if (animation.file != nullptr)
        pov_anim_close();
    animation = Animation{};
    animation.path = path != nullptr ? path : "";
    animation.file = open_temporary_beside(animation.path, animation.temporary);
    if (animation.file == nullptr) {
        report("Unable to open", animation.path);
        return 1;
    }
    animation.write_failed = !write_text(animation.file, std::string(kPovInclude) + "#switch (frame_number)\n");
    return 0;
}

void pov_anim_frame(int n)
{
    if (animation.file == nullptr)
        return;
    char head[32];
    std::snprintf(head, sizeof head, "#case (%i)\n", n);
    std::string text = head;
    current_scene_text(text);
    text += "#break\n\n";
    if (!write_text(animation.file, text))
        animation.write_failed = true;
}

void pov_anim_close()
{
    if (animation.file == nullptr)
        return;
    if (!write_text(animation.file, "#end\n"))
        animation.write_failed = true;
    if (put_in_place(animation.file, animation.write_failed, animation.temporary, animation.path) != 0)
        report("Unable to write", animation.path);
    animation = Animation{};
}

bool pov_anim_is_open() { return animation.file != nullptr; }

int povshot(const char* file_name, void (*print)(const char* text, int type))
{
    const char* name = file_name != nullptr ? file_name : "";
    const std::string bare = safe_bare_name(name);
    const bool usable = !bare.empty() && bare == name;
    const int failed = usable ? pov_write_file(("raytrace/" + bare).c_str()) : 1;
    if (print != nullptr) {
        char line[320];
        std::snprintf(line, sizeof line, failed ? "unable to create file raytrace/%s" : "saved file to raytrace/%s",
                      name);
        print(line, kInGameMessage);
    }
    return failed;
}
