// Processes that loaded a GL driver take LeakSanitizer's check when their tests are done, with the driver
// still whole, rather than at exit while it tears itself down. The check is the same (a leak still fails the
// process with LeakSanitizer's report) and the one at exit is skipped. Other processes keep the check at exit.
// ./test also turns Mesa's disk shader cache off: its thread was what made the tracer crash.
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define ZK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZK_LEAK_CHECK 1
#endif
#endif

#ifdef ZK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>

namespace {

// The drivers Mesa loads for a context: the classic DRI ones and the gallium library.
int is_gl_driver(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    return name != nullptr && (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libgallium") != nullptr)
               ? 1
               : 0;
}

class LeakCheckBeforeExit : public testing::Environment {
    void TearDown() override
    {
        if (dl_iterate_phdr(is_gl_driver, nullptr) != 0) __lsan_do_leak_check();
    }
};

testing::Environment* const leak_check = testing::AddGlobalTestEnvironment(new LeakCheckBeforeExit);

}  // namespace
#endif
