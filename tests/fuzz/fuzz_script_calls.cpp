// Any bytes as calls of the script functions that take the fighters' looks, the environment objects, the
// blood, the chat and the drawing from a script: the first byte picks the function, the rest become its
// arguments (nil, booleans, small and huge numbers, NaN and infinities, strings, rotation tables in both
// forms). The calls run on a real match of a mod with a static, a movable and a capsule object; no call
// may crash, trip the sanitizers or make the physics engine complain. The drawers find no graphics here
// and stop after their argument checks.
#include <lua.hpp>
#include <unistd.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "fuzz_support.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "render/blood_drops.h"
#include "script/script_host.h"

namespace {

constexpr const char* kFunctions[] = {
    "get_obj_pos", "set_obj_pos", "get_obj_sides", "set_obj_sides", "get_obj_rot", "set_obj_rot",
    "set_obj_force", "set_obj_color", "get_obj_linear_vel", "get_obj_angular_vel", "get_obj_flag",
    "set_obj_flag", "get_obj_vis", "set_obj_vis", "get_obj_bounce", "set_obj_bounce", "get_obj_mass",
    "set_obj_mass", "get_num_blood_particles", "get_active_bloods", "get_blood_age", "get_blood_radius",
    "get_blood_pos", "get_blood_vel", "get_total_chat_lines", "get_cur_chat_lines", "get_chat_type",
    "draw_chat_message", "draw_chat_messages", "chat_input_activate", "chat_input_deactivate",
    "chat_input_is_active", "chat_input_clear", "load_texture", "unload_texture", "set_color", "draw_quad",
    "draw_disk", "draw_text", "draw_right_text", "draw_centered_text", "draw_boxed_text", "draw_sphere",
    "draw_sphere_m", "draw_box", "draw_box_m", "draw_capsule", "draw_capsule_m", "draw_disk_3d", "draw_zelk",
    "get_color_info", "set_decal",
    // Appended, so the seeds keep their functions.
    "set_blood_color", "set_zelkshop", "set_joint_color", "get_joint_color", "set_joint_relax_color",
    "set_joint_force_color", "set_selected_joint_force_color", "set_selected_joint_relax_color", "set_body_color",
    "set_torso_color", "set_ghost_color", "set_ground_impact_color", "set_gradient_color",
    "set_gradient_primary_color", "set_gradient_secondary_color", "indicate_joint", "draw_ground_impact",
    "set_timex_color", "set_trail_color", "set_separate_trail_color", "set_separate_trail_color_2",
    "add_trail_particle", "uninit_zelkshop", "set_body_texture", "get_head_info", "load_player",
};
constexpr int kFunctionCount = int(std::size(kFunctions));

constexpr double kSpecial[8] = {0.0, -0.0, NAN, INFINITY, -INFINITY, 1e9, -1e9, 0.5};
constexpr int kMaxArguments = 12;

ScriptHost* host = nullptr;
std::string scratch;

void remove_scratch()
{
    delete host;
    host = nullptr;
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
}

float fixed_width(const char16_t* text)
{
    float width = 0;
    for (; *text != 0; ++text) width += 7;
    return width;
}

// Reads the fuzz input from the front; every read past the end gives 0.
struct Bytes {
    const uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
    double number()
    {
        double v = 0;
        unsigned char raw[sizeof v] = {};
        for (unsigned char& b : raw) b = next();
        std::memcpy(&v, raw, sizeof v);
        return v;
    }
};

void push_table(lua_State* L, Bytes& in, bool named)
{
    lua_newtable(L);
    const int n = in.next() % 17;
    for (int k = 0; k < n; ++k) {
        lua_pushnumber(L, in.next() & 1 ? kSpecial[in.next() % 8] : (int(in.next()) - 128) / 64.0);
        if (named) {
            char key[8];
            std::snprintf(key, sizeof key, "r%d", k);
            lua_setfield(L, -2, key);
        } else {
            lua_rawseti(L, -2, k + 1);
        }
    }
}

void push_argument(lua_State* L, Bytes& in)
{
    switch (in.next() % 8) {
    case 0: lua_pushnil(L); break;
    case 1: lua_pushinteger(L, int(int8_t(in.next()))); break;
    case 2: lua_pushnumber(L, in.number()); break;
    case 3: lua_pushnumber(L, kSpecial[in.next() % 8]); break;
    case 4: {
        std::string text;
        for (int n = in.next() % 40; n > 0 && in.more(); --n) text += char(in.next());
        lua_pushlstring(L, text.data(), text.size());
        break;
    }
    case 5: push_table(L, in, false); break;
    case 6: push_table(L, in, true); break;
    default: lua_pushboolean(L, in.next() & 1); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/zk_fuzz_script_XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    scratch = pattern;
    std::atexit(remove_scratch);
    std::filesystem::create_directories("data/mod");
    std::filesystem::create_directories("data/script");
    std::ofstream("data/script/startup.lua") << "-- nothing\n";
    std::ofstream("data/mod/objects.zkm")
        << "env_obj 1\n   shape box\n   pos 1 1 0.5\n   sides 0.4 0.4 0.4\n   flag 8\n"
           "env_obj 2\n   shape sphere\n   pos 2 0 1\n   sides 0.2\n   mass 0.5\n"
           "env_obj 3\n   shape cylinder\n   pos -2 0 1\n   sides 0.1 0.4\n   mass 0.2\n";
    chat_set_screen({fixed_width, 1.0f, 600});
    fuzz_start_match();
    MatchRules rules{};
    apply_default_rules(0, &rules);
    if (set_rule_option("mod", "objects.zkm", &rules) != 0) std::abort();
    *get_local_rules() = rules;
    new_match(0, 0, get_local_rules(), 0);
    end_ghost_preview();
    init_blood_pool();
    for (int i = 0; i < 3; ++i) echo_message("a line", 0);
    host = new ScriptHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || !host || !host->state) return 0;
    lua_State* L = host->state;
    Bytes in{data, size};
    lua_getglobal(L, kFunctions[in.next() % kFunctionCount]);
    int count = 0;
    while (in.more() && count < kMaxArguments) {
        push_argument(L, in);
        ++count;
    }
    lua_pcall(L, count, LUA_MULTRET, 0);
    lua_settop(L, 0);
    if (physics_complaints() != 0) std::abort();  // something unchecked reached the engine
    return 0;
}
