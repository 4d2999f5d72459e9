/*
 * Writes time-stamped lines to one shared stream, which is the log file while it is open and the
 * standard output otherwise. Formatted messages are built first and then take the same path as
 * plain ones.
 */
#include "online/web/update_log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "shell/base/replacing_file.h"

namespace {

std::FILE* log_file = nullptr;

std::FILE* log_stream() { return log_file != nullptr ? log_file : stdout; }

}  // namespace

int update_log_open()
{
    // Closing first keeps a second open from leaking the earlier stream, and leaves output on
    // stdout if the creation fails.
    update_log_close();
    // Made new: a link planted at the name is removed, never written through.
    log_file = create_exclusive(kUpdateLogFile, 0644);
    if (log_file == nullptr) {
        std::fputs("Unable to open logfile for writing\n", stderr);
        return 1;
    }
    return 0;
}

void update_log_close()
{
    if (log_file != nullptr) std::fclose(log_file);
    log_file = nullptr;
}

void update_log(const char* message)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(log_stream(), "%02i-%02i-%i %02i:%02i:%02i %s\n", local.tm_mday, local.tm_mon + 1,
                 local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, message);
    std::fflush(log_stream());
}

void update_logf(const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters plus the terminator.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    update_log(message);
}
