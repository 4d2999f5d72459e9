#pragma once
// The effects that need the video mode rebuilt (depthoffield, anaglyphic): the command sets the option
// and asks for a rebuild after the frame, never in the middle of one; the answer comes once the
// rebuild is done, because the rebuild may switch the effect off again.

// After every video-mode rebuild: the answer of the command that asked for it, if one did.
void console_video_rebuilt();
// 1 while a command waits for its rebuild.
int console_video_rebuild_pending();
