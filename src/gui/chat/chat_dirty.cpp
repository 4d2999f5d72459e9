// The flag lives with the renderer's chat panel, which clears it once it has drawn the lines again.
#include "gui/chat/chat_dirty.h"

#include "render/scene_chat.h"

void chat_mark_dirty() { chat_dirty = 1; }
int chat_is_dirty() { return chat_dirty; }
void chat_mark_clean() { chat_dirty = 0; }
