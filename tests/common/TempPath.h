#pragma once
// A scratch path of this test process. Test programs of two build trees (dev and asan, or two
// checkouts) may run at once; a fixed name in the temporary folder would let them trample
// each other's files.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

inline std::filesystem::path ProcessTempPath(std::string_view name) {
    return std::filesystem::temp_directory_path() /
           ("jetline-" + std::string(name) + "-" + std::to_string(::getpid()));
}

}  // namespace testing_support
