#include "engine/core/Host.h"

#include <atomic>

namespace engine {
namespace {
// Read by the save writer's thread too, when it tells the host a file was replaced.
std::atomic<Host*> g_current{nullptr};
}  // namespace

Host* Host::Current() { return g_current.load(std::memory_order_acquire); }

void Host::SetCurrent(Host* host) { g_current.store(host, std::memory_order_release); }

}  // namespace engine
