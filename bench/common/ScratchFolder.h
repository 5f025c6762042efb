#pragma once

// Where a benchmark keeps the save files its run writes.
//
// The game saves on every pickup, and the save's writer thread syncs each file to disk. On a
// disk-backed folder the disk's completion interrupts and the writer's wake-ups land on the
// core the benchmark is pinned to, and the kernel charges them to whatever thread runs there:
// the measured main thread. That is the disk's cost, not the frame's, and it moved the
// per-frame figure by several microseconds from run to run. A memory-backed folder (/dev/shm,
// where the system has one) keeps the saves real (written, synced, renamed) without the disk.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench_support {

inline std::filesystem::path ScratchFolder(const std::string& name) {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const bool usable = std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK) == 0;
    const auto base = usable ? memory : std::filesystem::temp_directory_path();
    return base / (name + "-" + std::to_string(::getpid()));
}

}  // namespace bench_support
