/*
 * Turns a text and a frame tick into a positioned shout; place_shout stores the same record that
 * shout_ahead_of_camera hands to callers who keep it out of the ring.
 */
#include "gui/overlay/shout_place.h"

#include "gui/overlay/shouts.h"
#include "render/camera.h"
#include "shell/base/text_helpers.h"

namespace {
constexpr float SHOUT_DISTANCE = 4.0f;
}

ShoutRecord shout_ahead_of_camera(const char* text, int time)
{
    ShoutRecord record = {};
    camera_point_ahead(record.pos, SHOUT_DISTANCE);
    camera_right_vector(record.dir);
    n_strncpyz(record.text, text != nullptr ? text : "", SHOUT_TEXT);
    record.time = time;
    return record;
}

void place_shout(const char* text, int time)
{
    add_shout_record(shout_ahead_of_camera(text, time));
}
