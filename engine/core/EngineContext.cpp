#include "engine/core/EngineContext.h"

#include <atomic>

#include "engine/core/ObjectTable.h"

namespace engine {

EngineContext& EngineContext::Process() {
    // Never destroyed: code running at exit (stored singletons, static assets) may still read it.
    static auto* context = new EngineContext();
    return *context;
}

EngineContext::EngineContext() {
    // Cached assets and services hold engine objects: the object table must outlive them.
    ObjectTable::Get();
}

EngineContext::~EngineContext() { ReleaseServices(); }

std::size_t EngineContext::NextServiceIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void EngineContext::ReleaseServices() {
    // A service's teardown may reach another service; each goes in turn, the newest first.
    while (!_made.empty()) {
        const std::size_t index = _made.back();
        _made.pop_back();
        auto service = std::move(_services[index]);
        service.reset();
    }
    _services.clear();
}

EngineContext::Activation::Activation(EngineContext& context) : _context(context), _previous(_current) {
    _current = &context;
}

EngineContext::Activation::~Activation() {
    _context.ReleaseServices();
    _current = _previous;
}

}  // namespace engine
