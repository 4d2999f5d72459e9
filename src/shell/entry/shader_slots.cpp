// The GLSL path's and the scene export's answers: the shader toggle to the platform, the POV-Ray scene
// beside a screenshot and the Ctrl+F7 animation capture, and the floor's blood stains to the match.
#include "match/host.h"
#include "render/povray_export.h"
#include "render/shader/shader_renderer.h"
#include "render/shader/stain_store.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

void fill_shader_slots(const Hosts& hosts)
{
    AppCallbacks& a = *hosts.app;
    a.set_shader_path_active = set_shader_path_active;
    a.write_scene = pov_write_file;
    a.pov_anim_open = pov_anim_open;
    a.pov_anim_frame = pov_anim_frame;
    a.pov_anim_close = pov_anim_close;

    hosts.match->clear_floor_blood = clear_blood_stains;
}
