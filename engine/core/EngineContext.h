#pragma once
// The state of one running engine: frame time, the pointer, the application's flags, and the
// services of the layers above (the data directory, the preference store, the asset cache),
// each made on its first use. A Runtime owns one and makes it current for its life, so a new
// Runtime starts with nothing of the last one's. Without a Runtime (tools, plain tests) the
// process's own context is current; nothing resets it.
// The static accessors (Time, Input, Application, ...) read the current context through one
// pointer, so the per-frame ones cost a load, not a lookup. Main thread only.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/ApplicationState.h"
#include "engine/core/InputState.h"
#include "engine/core/TimeState.h"

namespace engine {

class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    static EngineContext& Current() { return _current ? *_current : Process(); }
    // The context of code that runs without a Runtime.
    static EngineContext& Process();

    // Current from construction to destruction; the context that was current before comes
    // back afterwards. The services go first, while their context is still the current one.
    class Activation {
    public:
        explicit Activation(EngineContext& context);
        ~Activation();
        Activation(const Activation&) = delete;
        Activation& operator=(const Activation&) = delete;

    private:
        EngineContext& _context;
        EngineContext* _previous;
    };

    // The service of type T (default-constructible), made on first use and kept until the
    // context ends; later services end first.
    template <class T>
    T& Service() {
        const std::size_t index = IndexOf<T>();
        if (index >= _services.size()) _services.resize(index + 1);
        auto& slot = _services[index];
        if (!slot) {
            slot = std::make_unique<Holder<T>>();
            _made.push_back(index);
        }
        return static_cast<Holder<T>&>(*slot).value;
    }
    // The service of type T if it was made, else nullptr: for a caller that must not make one.
    template <class T>
    T* FindService() {
        const std::size_t index = IndexOf<T>();
        if (index >= _services.size() || !_services[index]) return nullptr;
        return &static_cast<Holder<T>&>(*_services[index]).value;
    }

    TimeState time;
    InputState input;
    ApplicationState application;

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder final : HolderBase {
        T value;
    };

    template <class T>
    static std::size_t IndexOf() {
        static const std::size_t index = NextServiceIndex();
        return index;
    }
    static std::size_t NextServiceIndex();
    void ReleaseServices();

    std::vector<std::unique_ptr<HolderBase>> _services;  // by service type
    std::vector<std::size_t> _made;                     // in order of first use
    static inline constinit EngineContext* _current = nullptr;
};

}  // namespace engine
