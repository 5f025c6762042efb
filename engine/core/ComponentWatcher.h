#pragma once
// A system that keeps a list of its own among the live components (the trigger volumes): the
// Runtime tells it of every component that joins the frame and of every one it frees, so the
// system's list never holds a freed component. Installed with Runtime::AddWatcher.
namespace engine {

class Component;

class ComponentWatcher {
public:
    virtual ~ComponentWatcher() = default;
    virtual void OnComponentCreated(Component& component) = 0;
    virtual void OnComponentFreed(Component& component) = 0;
};

}  // namespace engine
