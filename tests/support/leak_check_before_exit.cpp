// Processes that loaded a GL driver take LeakSanitizer's check when their tests are done rather than at exit.
// At exit the software driver tears its rasterizer threads down while the leak checker's tracer walks them,
// and the tracer now and then dies of it ("Tracer caught signal 11") after every check had passed. Checked
// here, with the driver still whole and its threads parked, the check is the same (a leak still fails the
// process with LeakSanitizer's report) and the one at exit is skipped. Other processes keep the check at exit.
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
