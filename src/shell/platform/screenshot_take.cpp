/*
 * Saves the current picture and the current scene under one time stamp and reports the outcome on
 * the chat. take_screenshot writes the picture through save_frame_image, then the scene through
 * the write_scene callback. The two are independent: either can fail while the other is written.
 */
#include "shell/platform/screenshot_take.h"

#include "shell/platform/app_callbacks.h"
#include "shell/platform/screenshot_write.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "shell/base/replacing_file.h"

namespace {

constexpr int kInGameMessage = 4;

}  // namespace

void screenshot_stamp(char* stamp, int size)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The 7th at 09:05:03 gives "07-09-05-03", 11 characters and the terminator. Without month or
    // year, names can repeat.
    std::snprintf(stamp, static_cast<std::size_t>(size), "%02i-%02i-%02i-%02i", local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
}

int take_screenshot()
{
    char stamp[32];
    screenshot_stamp(stamp, sizeof stamp);
    char bmp_path[64];
    char pov_path[64];
    std::snprintf(bmp_path, sizeof bmp_path, "screenshots/screenshot-%s.bmp", stamp);
    std::snprintf(pov_path, sizeof pov_path, "raytrace/screenshot-%s.pov", stamp);
    // Cleared so that a leftover value is not reported as the reason for this picture's failure.
    errno = 0;
    const bool picture = save_frame_image(bmp_path, 0) == 0;
    // The system's reason for a picture that could not be written (a full disk, a folder not writable).
    const char* why = picture ? "" : (errno != 0 ? file_failure_text(errno) : "the picture could not be read");
    const AppCallbacks& host = app_callbacks();
    // Runs after the failure text was chosen, since the export may change errno.
    const bool scene = host.write_scene != nullptr && host.write_scene(pov_path) == 0;
    // "Wrote" names only the files that really were written.
    char line[320];
    if (picture && scene) {
        std::snprintf(line, sizeof line, "Wrote %s %s", bmp_path, pov_path);
    } else if (picture) {
        std::snprintf(line, sizeof line, "Wrote %s", bmp_path);
    } else if (scene) {
        std::snprintf(line, sizeof line, "Unable to write %s (%s); wrote %s", bmp_path, why, pov_path);
    } else {
        std::snprintf(line, sizeof line, "Unable to write %s (%s)", bmp_path, why);
    }
    app_echo(line, kInGameMessage);
    return picture ? 0 : 1;
}
