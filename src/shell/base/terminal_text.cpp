/*
 * Replaces terminal control characters in a byte stream with '?', and can put that filter under
 * stdout and stderr. The new streams hand their bytes to filtered_write, which runs
 * terminal_filter_bytes and sends the result to the descriptor with write_all. Each stream has its
 * own TerminalFilter, so a UTF-8 character split between two writes is still judged as a whole.
 */
#include "shell/base/terminal_text.h"

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

constexpr char kReplacement = '?';

bool is_control(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f; }

}  // namespace

void terminal_filter_bytes(TerminalFilter& filter, const char* data, std::size_t size, std::string& out)
{
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        const bool continuation = c >= 0x80 && c <= 0xbf;
        // C2 alone does not show whether a control follows, so it was held back: C2 9B gives one
        // '?', C2 A9 passes whole. Before any other byte C2 is written out, and that byte is then
        // judged afresh below.
        if (filter.held != 0) {
            filter.held = 0;
            // U+0080..U+009F, the C1 controls, are C2 80..C2 9F in UTF-8; C2 A0..C2 BF is text.
            if (c >= 0x80 && c <= 0x9f) {
                out.push_back(kReplacement);
                continue;
            }
            out.push_back(static_cast<char>(0xc2));
            if (continuation) {
                out.push_back(static_cast<char>(c));
                continue;
            }
        }
        // In E2 80 9C the lead sets continuing to 2, so 80 and 9C pass as text although each alone
        // would become '?'.
        if (filter.continuing > 0 && continuation) {
            --filter.continuing;
            out.push_back(static_cast<char>(c));
            continue;
        }
        filter.continuing = 0;
        if (c == 0xc2) {
            filter.held = c;
        } else if (c >= 0xc3 && c <= 0xf4) {
            filter.continuing = c < 0xe0 ? 1 : (c < 0xf0 ? 2 : 3);
            out.push_back(static_cast<char>(c));
        } else if (is_control(c) || (c >= 0x80 && c <= 0x9f)) {
            // Outside a UTF-8 sequence a byte of 0x80..0x9F is a C1 control to an 8-bit terminal.
            out.push_back(kReplacement);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
}

std::string terminal_safe(const std::string& text)
{
    TerminalFilter filter;
    std::string out;
    terminal_filter_bytes(filter, text.data(), text.size(), out);
    // No further byte can come, so a C2 at the very end is kept.
    if (filter.held != 0) out.push_back(static_cast<char>(filter.held));
    return out;
}

namespace {

struct FilteredStream {
    int fd;
    TerminalFilter filter;
};

bool write_all(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    // write may take only part of the bytes or be interrupted by a signal; the loop carries on
    // from where it stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

ssize_t filtered_write(void* cookie, const char* data, std::size_t size)
{
    auto* stream = static_cast<FilteredStream*>(cookie);
    std::string out;
    out.reserve(size);
    terminal_filter_bytes(stream->filter, data, size, out);
    // Reports the size received, not the size written, which differs when C2 9B shrinks to '?' or
    // a C2 is held; stdio would take a smaller count for a failed write.
    return write_all(stream->fd, out) ? static_cast<ssize_t>(size) : -1;
}

int filtered_close(void* cookie)
{
    auto* stream = static_cast<FilteredStream*>(cookie);
    if (stream->filter.held != 0) write_all(stream->fd, std::string(1, static_cast<char>(stream->filter.held)));
    stream->filter = TerminalFilter{};
    return 0;
}

// The two streams live as long as the program; their states need no allocation.
FilteredStream output_stream{STDOUT_FILENO, {}};
FilteredStream error_stream{STDERR_FILENO, {}};

std::FILE* filtered(FilteredStream& stream, int buffering)
{
    cookie_io_functions_t io = {nullptr, filtered_write, nullptr, filtered_close};
    std::FILE* file = fopencookie(&stream, "w", io);
    if (file != nullptr) setvbuf(file, nullptr, buffering, 0);
    return file;
}

}  // namespace

int install_terminal_filter()
{
    static bool installed = false;
    if (installed) return 0;
    // Set before the attempt, so a later call returns 0 without trying again, even after a
    // failure.
    installed = true;
    // Text still buffered in the old streams must go out before anything the new ones write.
    std::fflush(stdout);
    std::fflush(stderr);
    int result = 0;
    // The error stream stays unbuffered, the output line by line, as on a terminal.
    if (std::FILE* err = filtered(error_stream, _IONBF)) stderr = err;
    else result = 1;
    if (std::FILE* out = filtered(output_stream, _IOLBF)) stdout = out;
    else result = 1;
    return result;
}
