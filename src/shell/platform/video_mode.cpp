/*
 * Opens and closes SDL, sets the video mode and the starting GL state, and rebuilds everything
 * tied to the window when the mode changes. init_sdl and reset_video both go through
 * set_video_mode, which writes the size really obtained back into the width and height options.
 * init_gl_state reads those options, so it must come after. saved_window_size carries the windowed
 * size across a stay in full screen, and the toggles at the end change options without resetting
 * the video.
 */
#include "shell/platform/video_mode.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_syswm.h>
#include <SDL/SDL_ttf.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

#include "shell/base/program_options.h"
#include "shell/base/sound_play.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/cursors.h"
#include "shell/platform/graphics_hooks.h"
#include "shell/platform/pick_ray.h"
#include "shell/platform/sound_device.h"
#include "shell/platform/video_requests.h"

SDL_Surface* video_surface = nullptr;
int render_width = 0, render_height = 0;
int pow2_render_size = 0;
int audio_open_failed = 0;

static int& option(OptionRow row) { return option_table[row].value; }

// Picks the narrowest mode that is at least as wide as the window. For widths 1920, 1280, 1024,
// 800 and a window of 1000 it moves from index 0 to 1 to 2 and returns 2. If no later mode
// qualifies, index 0 stays chosen, and SDL lists the largest first. -1 means there is no list or
// an empty one.
int choose_fullscreen_mode(const SDL_Rect* const* modes, int window_width)
{
    if (modes == nullptr || modes[0] == nullptr) return -1;
    int chosen = 0;
    for (int i = 1; modes[i] != nullptr; ++i)
        if (modes[i]->w >= window_width && modes[i]->w < modes[chosen]->w) chosen = i;
    return chosen;
}

int pow2_at_least(int n)
{
    // 1280 gives 2048, 1024 stays 1024, and anything below 2 gives 1. The limit of 1 << 30 keeps
    // the shift from overflowing int.
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

int corrected_window_position(int x, int y, int* out_x, int* out_y)
{
    // One negative coordinate replaces both: (-5, 40) becomes (100, 100), while (0, 0) is kept.
    if (x < 0 || y < 0) {
        *out_x = 100;
        *out_y = 100;
        return 1;
    }
    *out_x = x;
    *out_y = y;
    return 0;
}

// SDL 1.2 has no window placement; the X11 window manager frame is moved directly.
static void fix_window_position()
{
    SDL_SysWMinfo info;
    // SDL_GetWMInfo requires the version to be filled in beforehand.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
    // SDL's event handling shares this X connection, so direct Xlib calls belong between the lock
    // and unlock functions.
    info.info.x11.lock_func();
    Display* display = info.info.x11.display;
    Window window = info.info.x11.wmwindow;
    int x = 0, y = 0, nx = 0, ny = 0;
    Window child;
    // Translating the window's own (0, 0) to the root window gives its position on the screen.
    if (XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) &&
        corrected_window_position(x, y, &nx, &ny)) {
        XMoveWindow(display, window, nx, ny);
        XFlush(display);
    }
    info.info.x11.unlock_func();
}

// Marks the loaded GL driver libraries resident: a mode change or SDL_Quit then does not unload and
// reload the driver, and leak reports can still name the driver's own allocations.
static int keep_resident(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name == nullptr || name[0] == '\0') return 0;
    // RTLD_NOLOAD touches only libraries that are already loaded, and RTLD_NODELETE is the flag
    // that keeps them in memory.
    if (std::strstr(name, "/dri/") != nullptr || std::strstr(name, "libGLX_") != nullptr ||
        std::strstr(name, "libgallium") != nullptr)
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero lets dl_iterate_phdr go on to the next library; another value would end the walk.
    return 0;
}

static SDL_Surface* try_video_mode(int width, int height, Uint32 flags, int multisample)
{
    // SDL applies these attributes only when the mode is set, so they must all come before
    // SDL_SetVideoMode. They are set anew on each try, which lets the second try turn
    // multisampling off.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, option(OPT_SHADERS) != 0 ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
    return SDL_SetVideoMode(width, height, 0, flags);
}

void set_video_mode(int width, int height)
{
    const Uint32 flags = option(OPT_FULLSCREEN) != 0 ? (SDL_OPENGL | SDL_FULLSCREEN) : (SDL_OPENGL | SDL_HWSURFACE);
    SDL_Surface* surface = try_video_mode(width, height, flags, option(OPT_ANTIALIASING) != 0);
    if (surface == nullptr) {
        std::fprintf(stderr, "Unable to create OpenGL FSAA screen: %s\n", SDL_GetError());
        std::fputs("Trying without FSAA instead\n", stderr);
        // Multisampling is the only thing given up; if this try fails too, the program ends here
        // and the caller never sees a null surface.
        surface = try_video_mode(width, height, flags, 0);
        if (surface == nullptr) {
            std::fprintf(stderr, "Unable to create OpenGL screen: %s\n", SDL_GetError());
            SDL_Quit();
            std::exit(1);
        }
    }
    video_surface = surface;
    dl_iterate_phdr(keep_resident, nullptr);
    // SDL may deliver another size than the one asked for, and the viewport and projection are
    // computed from these options.
    option(OPT_WIDTH) = surface->w;
    option(OPT_HEIGHT) = surface->h;
    if (option(OPT_FULLSCREEN) == 0) fix_window_position();
    if (pow2_render_size != 0) {
        // With pow2_render_size set, an 800 x 600 window gets a render size of 1024 x 1024.
        render_width = pow2_at_least(surface->w);
        render_height = pow2_at_least(surface->h);
    } else {
        render_width = surface->w;
        render_height = surface->h;
    }
    // This function runs again on each mode change, so the font library is started only when it is
    // not yet running.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) std::fprintf(stderr, "SDL_ttf Init failed %s\n", TTF_GetError());
}

void init_sdl(int width, int height)
{
    // Video first, audio on its own: a machine without a sound device still plays, silently.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Unable to initialize SDL: %s\n", SDL_GetError());
        std::exit(1);
    }
    set_video_mode(width, height);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096) != 0) {
        std::fprintf(stderr, "Unable to open audio: %s\n", SDL_GetError());
        // Remembered so that loading, closing and freeing sounds are skipped later; the window
        // stays usable.
        audio_open_failed = 1;
    } else {
        sound_use_mixer(sound_sdl_mixer());
    }
    // A held key repeats after 500 ms and then every 30 ms.
    SDL_EnableKeyRepeat(500, 30);
    SDL_EnableUNICODE(1);
    create_cursors();
    // Chunks are converted to the open device's format while loading, so the device has to be open
    // first.
    if (audio_open_failed == 0) sound_load_all();
    SDL_WM_SetCaption("ZELKADON", nullptr);
}

void init_gl_state()
{
    glViewport(0, 0, option(OPT_WIDTH), option(OPT_HEIGHT));
    glClearAccum(1, 1, 1, 0);
    glClearDepth(1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Avoids a division by zero in the aspect ratio.
    const int height = option(OPT_HEIGHT) > 0 ? option(OPT_HEIGHT) : 1;
    gluPerspective(50.0, static_cast<double>(option(OPT_WIDTH)) / height, 0.1, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat ambient[] = {0, 0, 0, 1}, diffuse0[] = {1, 1, 1, 1}, specular[] = {1, 1, 1, 1};
    // A negative diffuse colour makes this light take brightness away where it falls. Both lights
    // are only described here, not enabled.
    const GLfloat diffuse1[] = {-1, -1, -1, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse0);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse1);
    glLightfv(GL_LIGHT1, GL_SPECULAR, specular);
    // Until the renderer stores its own, pick rays use this view.
    store_view_matrices();
}

void shutdown_sdl()
{
    free_cursors();
    if (audio_open_failed == 0) Mix_CloseAudio();
    if (TTF_WasInit() != 0) TTF_Quit();
    SDL_Quit();
    video_surface = nullptr;
}

void reset_video()
{
    const AppCallbacks& host = app_callbacks();
    // Remembered before the GUI is torn down so that the same action can be reopened at the end;
    // -1 means none was open.
    const int action = host.current_action != nullptr ? host.current_action() : -1;
    if (action >= 0 && host.back_to_game != nullptr) host.back_to_game();
    if (option(OPT_FULLSCREEN) == 1) {
        // Kept only on the way into full screen: a reset while already full screen (a restored
        // window, a resize) must not overwrite the windowed size with the full-screen one.
        if (saved_window_size.saved == 0) {
            saved_window_size.width = option(OPT_WIDTH);
            saved_window_size.height = option(OPT_HEIGHT);
            saved_window_size.saved = 1;
        }
        SDL_Rect** modes = SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN);
        // SDL returns -1 as the list pointer when any size will do. It is not a real list and must
        // not be walked, so the current size is used.
        const bool any_size = modes == reinterpret_cast<SDL_Rect**>(-1);
        const int chosen = any_size ? -1 : choose_fullscreen_mode(modes, option(OPT_WIDTH));
        if (chosen >= 0) {
            set_video_mode(modes[chosen]->w, modes[chosen]->h);
        } else {
            set_video_mode(option(OPT_WIDTH), option(OPT_HEIGHT));
        }
    } else {
        // Coming back from full screen restores the size saved on the way in. Clearing the flag
        // lets the next switch save afresh.
        if (saved_window_size.saved != 0) {
            option(OPT_WIDTH) = saved_window_size.width;
            option(OPT_HEIGHT) = saved_window_size.height;
            saved_window_size.saved = 0;
        }
        set_video_mode(option(OPT_WIDTH), option(OPT_HEIGHT));
    }
    // A new mode can bring a new GL context with default state and no textures, so state and
    // graphics are set up before the GUI is rebuilt.
    init_gl_state();
    free_graphics();
    build_graphics();
    if (host.delete_gui_manager != nullptr) host.delete_gui_manager();
    if (host.create_gui_manager != nullptr) host.create_gui_manager();
    if (host.refresh_player_textures != nullptr) host.refresh_player_textures();
    if (host.clear_taskbar_flash != nullptr) host.clear_taskbar_flash();
    // The reopened action takes the place of the Hud, which is shown only when no action is run.
    if (action >= 0 && host.run_action != nullptr) {
        host.run_action(action);
    } else if (host.show_hud != nullptr) {
        host.show_hud();
    }
    if (host.chat_reset_layout != nullptr) host.chat_reset_layout();
}

// Any nonzero value counts as on, so 5 becomes 0, and the next flip gives 1.
static void flip(OptionRow row) { option(row) = option(row) != 0 ? 0 : 1; }

void toggle_shaders()
{
    flip(OPT_SHADERS);
    // The renderer's flag is flipped from its own present state, not copied from the option.
    if (app_callbacks().set_shader_path_active != nullptr) app_callbacks().set_shader_path_active(is_shader_path_active() ? 0 : 1);
}
void toggle_fluid() { flip(OPT_FLUID); }
void toggle_reflection() { flip(OPT_REFLECTION); }
void toggle_softshadow() { flip(OPT_SOFTSHADOW); }
void toggle_ambientocclusion() { flip(OPT_AMBIENTOCCLUSION); }
void toggle_bumpmapping() { flip(OPT_BUMPMAPPING); }
void toggle_noreload() { flip(OPT_NORELOAD); }
// Without a shader_path_active callback the answer is 0, and any nonzero reply is turned into 1.
int is_shader_path_active()
{
    const AppCallbacks& host = app_callbacks();
    return host.shader_path_active != nullptr && host.shader_path_active() != 0 ? 1 : 0;
}
