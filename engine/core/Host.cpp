#include "engine/core/Host.h"

namespace engine {
namespace {
Host* g_current = nullptr;
}  // namespace

Host* Host::Current() { return g_current; }

void Host::SetCurrent(Host* host) { g_current = host; }

}  // namespace engine
