// The mod reader: its state, the definition sets it fills, and the dispatcher over the statement table.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "match/files/mod_files.h"
#include "match/files/mod_reader_internal.h"
#include "match/world/match_rules.h"
#include "match/world/mod_lookup.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "shell/base/regular_file.h"
#include "shell/base/safe_name.h"
#include "shell/base/text_helpers.h"

namespace {

// There is one reader and one group of definition sets for the whole program, so each load works
// on what the previous one left unless it resets them first.
ModReader reader;
// The extra row in each set is the end row, copied from the built-in tables with the others.
BodyDef body_sets[2][NUM_BODIES + 1];
JointDef joint_sets[2][NUM_JOINTS + 1];
WorldDef mod_world;
std::string custom_root = "custom";

void reset_definitions(double object_friction) {
    mod_world.surface_set = 0;
    for (auto& o : mod_world.env_objects) {
        env_object_def_defaults(o);
        // Set after the defaults so that the caller's friction wins: load_mod() passes 10000,
        // reset_mod_reader() passes 0.
        o.friction = object_friction;
    }
    for (auto& j : mod_world.env_joints) memset(&j, 0, sizeof j);
    for (int s = 0; s < 2; ++s) {
        memcpy(body_sets[s], BUILTIN_BODIES, sizeof body_sets[s]);
        memcpy(joint_sets[s], BUILTIN_JOINTS, sizeof joint_sets[s]);
        for (int j = 0; j < NUM_JOINTS; ++j) joint_sets[s][j].dm_threshold = -1;
    }
}

// Clears what carries over from line to line. Without it, the first lines of a new file would be
// read in the context the last file ended in.
void reset_reader_state(int set, int shared) {
    reader.set = set;
    reader.shared = shared;
    reader.body = reader.joint = -1;
    reader.env_object = reader.env_joint = -1;
    reader.context = MOD_NONE;
    reader.message[0] = 0;
    reader.version = 0;
    reader.line_number = 0;
    reader.reported_line = 0;
    reset_mod_size_lines();
}

// Reads every line of a file into the reader; an overlong line is dropped whole, never split.
// A refused statement is followed by where it stands, so the file can be mended.
void read_lines(FILE* f, const char* file) {
    mod_reading_file = file;
    char buf[2048];
    while (fgets(buf, sizeof buf, f)) {
        // Counted before the length test, so skipped lines keep the reported numbers in step with
        // the file.
        reader.line_number++;
        size_t len = strlen(buf);
        // A full buffer with no newline means the line did not fit: 2046 characters and a newline
        // fit, 2047 do not. The rest is read away so that its tail is not parsed as a statement.
        if (len == sizeof buf - 1 && buf[len - 1] != '\n') {
            int c;
            while ((c = fgetc(f)) != EOF && c != '\n') {}
            fprintf(stderr, "parse_mod_cmd line %i longer than %zu characters, skipped\n", reader.line_number,
                    sizeof buf - 1);
            continue;
        }
        if (parse_mod_cmd(buf) != 0 && reader.reported_line != reader.line_number) {
            fprintf(stderr, "load_mod %s line %i refused\n", file, reader.line_number);
            fflush(stderr);
        }
    }
    // Runs while mod_reading_file is still set; the pointer is cleared straight after, because the
    // name belongs to the caller.
    refuse_missing_sizes(file);
    mod_reading_file = nullptr;
}

}  // namespace

ModReader* get_mod_reader() { return &reader; }
WorldDef* get_mod_world_def() { return &mod_world; }
BodyDef* get_mod_body_set(int set) { return set == 0 || set == 1 ? body_sets[set] : nullptr; }
JointDef* get_mod_joint_set(int set) { return set == 0 || set == 1 ? joint_sets[set] : nullptr; }
void set_custom_root(const char* folder) { custom_root = folder ? folder : "custom"; }

// Handles one statement. Blank lines and "#" comments count as accepted and return 0; a null text,
// an unknown keyword or a missing parameter returns 1; otherwise the handler's own result is
// passed on. The line is copied first because trimming its end writes into it.
int parse_mod_cmd(const char* text) {
    if (!text) return 1;
    char line[256];
    while (*text == ' ' || *text == '\t') ++text;
    n_strncpyz(line, text, sizeof line);
    size_t len = strlen(line);
    while (len && (line[len - 1] == ' ' || line[len - 1] == '\t' || line[len - 1] == '\r' || line[len - 1] == '\n'))
        line[--len] = 0;
    if (!len || line[0] == '#') return 0;

    // In the game-rule context a line is offered to the rules first. If they refuse it, it falls
    // through to the statement table, so ordinary statements still work there.
    if (reader.context == MOD_GAMERULE) {
        char name[256], rest[256];
        if (sscanf(line, "%255s %255[^\n]", name, rest) >= 1) {
            // A line of one word leaves rest unwritten, so it is made empty. "abc 1 2" splits into
            // "abc" and "1 2".
            if (sscanf(line, "%255s %255[^\n]", name, rest) < 2) rest[0] = 0;
            if (set_rule_option_both(name, rest, get_mod_rules()) == 0) return 0;
        }
    }
    const char* blank = strchr(line, ' ');
    const char* tab = strchr(line, '\t');
    // Takes whichever of blank and tab comes first, or null if there is neither. In "abc\t1 2" the
    // tab at 3 beats the blank at 5, so the keyword is "abc".
    if (!blank || (tab && tab < blank)) blank = tab;
    size_t key_len = blank ? (size_t)(blank - line) : len;
    for (int i = 0; i < NUM_MOD_STATEMENTS; ++i) {
        const ModStatement& row = MOD_STATEMENTS[i];
        // The length test makes this a whole-word match; strncmp alone would let a short keyword
        // match the start of a longer one.
        if (strlen(row.keyword) != key_len || strncmp(row.keyword, line, key_len) != 0) continue;
        if (!row.needs_arg) return row.handler("", line);
        if (!blank) {
            mod_say("%s needs a parameter\n", row.keyword);
            return 1;
        }
        const char* arg = blank;
        while (*arg == ' ' || *arg == '\t') ++arg;
        if (!*arg) {
            mod_say("load is empty for key %s\n", line);
            return 1;
        }
        return row.handler(arg, line);
    }
    mod_say("parse_mod_cmd no op found %s\n", line);
    return 1;
}

void set_default_world_look(WorldDef* def) {
    for (auto& c : def->colour_block) c[0] = c[1] = c[2] = 1;
    def->ground_friction = 10000;
}

// Resets the definitions only; the context, line number and other parsing state stay as they are.
void reset_mod_reader() { reset_definitions(0); }

// Puts defaults everywhere before looking for the file, as a mod states only what it changes. If
// the file cannot be opened, 1 is returned and those defaults stay in place, with the requested
// name already in the rules.
int load_mod(const char* name) {
    MatchRules* rules = get_mod_rules();
    apply_default_rules(0, rules);
    n_strncpyz(rules->mod, name ? name : "", sizeof rules->mod);
    reset_definitions(10000);
    reset_reader_state(0, 1);
    set_default_world_look(&mod_world);
    std::string path;
    // Only a regular file: a FIFO or a device in the mod folder would hold the program here.
    FILE* f = find_mod_file(name, path) == 0 ? open_regular_file(path.c_str()) : nullptr;
    if (!f) {
        fprintf(stderr, "Unable to open mod data/mod/%s\n", name ? name : "");
        fflush(stderr);
        return 1;
    }
    read_lines(f, path.c_str());
    fclose(f);
    return 0;
}

int read_rpg_file(int player, const char* folder) {
    if (player < 0 || player > 1) return 1;
    // The definition sets are not reset, so this file's statements go on top of what they already
    // hold. Clearing shared lets bind_mod_players() give the players separate sets.
    reset_reader_state(player, 0);
    std::string bare = safe_bare_name(folder ? folder : "");
    FILE* f = nullptr;
    // The name must come through safe_bare_name() unchanged; one that it alters is refused, not
    // opened under another name.
    if (!bare.empty() && bare == folder) f = open_regular_file((custom_root + "/" + bare + "/rpg.zkm").c_str());
    if (!f) {
        printf("Unable to open mod custom/%s/rpg.zkm\n", bare.c_str());
        fflush(stdout);
        return 1;
    }
    // The temporary name lives until read_lines() returns, which is as long as mod_reading_file
    // points at it.
    read_lines(f, ("custom/" + bare + "/rpg.zkm").c_str());
    fclose(f);
    return 0;
}

WorldDef* bind_mod_players() {
    // A player count other than 1 or 2 is treated as 2.
    int n = get_world()->num_players >= 1 && get_world()->num_players <= 2 ? get_world()->num_players : 2;
    for (int k = 0; k < MAX_PLAYER_SLOTS; ++k) {
        // Unshared slots take the sets in turn: with two players 0, 1, 0, 1 and so on, with one
        // player 0 throughout.
        int set = reader.shared ? 0 : (k == 0 ? 0 : k % n);
        // The slots point into the shared sets and hold no copies, so a later load changes what
        // they see.
        mod_world.body_defs[k] = body_sets[set];
        mod_world.joint_defs[k] = joint_sets[set];
    }
    mod_world.version = reader.version;
    n_strncpyz(mod_world.message, reader.message, sizeof mod_world.message);
    return &mod_world;
}
