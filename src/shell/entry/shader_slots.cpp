// The GLSL path's answers: the shader toggle to the platform.
#include "render/shader/shader_renderer.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

void fill_shader_slots(const Hosts& hosts)
{
    AppCallbacks& a = *hosts.app;
    a.set_shader_path_active = set_shader_path_active;
}
