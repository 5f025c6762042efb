#pragma once
// A system that keeps a list of its own among the live components (the trigger volumes): the
// Runtime tells it of every component that joins the frame and of every one it frees, so the
// system's list never holds a freed component. A component it marks watched
// (ComponentLifecycle::Watch) is reported again whenever it may have changed for the system:
// awoken, its active-and-enabled state, a destroy request, or a move of its transform or an
// ancestor's. Installed by Runtime::InstallSystems.
namespace engine {

class Component;

class ComponentWatcher {
public:
    virtual ~ComponentWatcher() = default;
    virtual void OnComponentCreated(Component& component) = 0;
    virtual void OnComponentFreed(Component& component) = 0;
    virtual void OnComponentChanged(Component&) {}
};

}  // namespace engine
