/*
 * Keeps a fixed table of named release and rebuild pairs, walked forward to build and backward to
 * free, so that what was built last goes first. A null function in a pair is skipped.
 */
#include "shell/platform/graphics_hooks.h"

#include <cstdio>
#include <cstring>

namespace {

struct GraphicsHookRow {
    // Only the pointer is kept, so the text must outlive the row.
    const char* name;
    GraphicsHook release;
    GraphicsHook rebuild;
};

GraphicsHookRow rows[kMaxGraphicsHooks];
int row_count = 0;

}  // namespace

int register_graphics_hooks(const char* name, GraphicsHook release, GraphicsHook rebuild)
{
    if (name == nullptr) return 1;
    for (int i = 0; i < row_count; ++i) {
        if (std::strcmp(rows[i].name, name) == 0) {
            // The row keeps its place, and so its turn in the order; this works with a full table
            // too.
            rows[i] = {name, release, rebuild};
            return 0;
        }
    }
    if (row_count == kMaxGraphicsHooks) {
        std::fprintf(stderr, "register_graphics_hooks table full, %s left out\n", name);
        return 1;
    }
    rows[row_count++] = {name, release, rebuild};
    return 0;
}

void clear_graphics_hooks() { row_count = 0; }

void build_graphics()
{
    for (int i = 0; i < row_count; ++i)
        if (rows[i].rebuild != nullptr) rows[i].rebuild();
}

void free_graphics()
{
    for (int i = row_count - 1; i >= 0; --i)
        if (rows[i].release != nullptr) rows[i].release();
}
