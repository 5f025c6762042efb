#include "engine/platform/GLDriverPin.h"

#if defined(__SANITIZE_ADDRESS__)
#define JETLINE_LEAK_CHECKED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define JETLINE_LEAK_CHECKED_BUILD 1
#endif
#endif

#ifdef JETLINE_LEAK_CHECKED_BUILD
#include <dlfcn.h>
#include <link.h>

#include <array>
#include <cstring>
#include <string>

// LeakSanitizer asks the program for its built-in suppressions; the driver modules only.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n";
}
#endif

namespace engine {

#ifdef JETLINE_LEAK_CHECKED_BUILD
namespace {

constexpr std::size_t MAX_DRIVERS = 8;

struct Found {
    std::array<std::string, MAX_DRIVERS> names;
    std::size_t count = 0;
};

bool IsDriver(const char* path) { return std::strstr(path, "_dri.so") || std::strstr(path, "libgallium"); }

}  // namespace

void GLDriverPin::KeepLoaded() {
    // The names first: dlopen must not run while the loader walks its list for us.
    Found found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& f = *static_cast<Found*>(data);
            if (info->dlpi_name && IsDriver(info->dlpi_name) && f.count < MAX_DRIVERS) f.names[f.count++] = info->dlpi_name;
            return 0;
        },
        &found);
    // NOLOAD loads nothing new; NODELETE keeps what is loaded already to the end of the process.
    for (std::size_t i = 0; i < found.count; ++i) dlopen(found.names[i].c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void GLDriverPin::KeepLoaded() {}
#endif

}  // namespace engine
