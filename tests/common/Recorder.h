#pragma once
// Fault-provoking helpers shared by tests: a component that appends "name:event" to a shared
// list for every callback it gets, with optional actions to run inside a callback, and a
// component whose callbacks throw.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace testing_support {

using EventLog = std::vector<std::string>;

class Recorder : public engine::Component {
    JETLINE_COMPONENT("Recorder")
public:
    Recorder() = default;
    Recorder(EventLog* log, std::string name, int order = 0) : _log(log), _name(std::move(name)), _order(order) {}

    // Runs once inside the named callback ("Awake", "Start", "Update", ...).
    void On(const std::string& event, std::function<void(Recorder&)> action) { _actions[event] = std::move(action); }
    int ExecutionOrder() const override { return _order; }
    const std::string& Label() const { return _name; }
    void SetLog(EventLog* log) { _log = log; }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    // Overriding it takes an animator's root-motion step over, which only matters on an
    // object with an Animator.
    void OnAnimatorMove() override { Record("OnAnimatorMove"); }
    void OnTriggerEnter(engine::Collider& other) override { Record("Enter(" + other.GetGameObject().Name() + ")"); }
    void OnTriggerExit(engine::Collider& other) override { Record("Exit(" + other.GetGameObject().Name() + ")"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnRestart() override { Record("OnRestart"); }

private:
    void Record(const std::string& event) {
        if (_log) _log->push_back(_name + ":" + event);
        auto it = _actions.find(event);
        if (it != _actions.end()) {
            auto action = std::move(it->second);
            _actions.erase(it);
            action(*this);
        }
    }

    EventLog* _log = nullptr;
    std::string _name;
    int _order = 0;
    std::map<std::string, std::function<void(Recorder&)>> _actions;
};

// Throws from the callback it is told to.
class Thrower : public engine::Component {
    JETLINE_COMPONENT("Thrower")
public:
    std::string throwIn = "Update";
    int updates = 0;

protected:
    void Awake() override { Maybe("Awake"); }
    void Start() override { Maybe("Start"); }
    void Update() override {
        ++updates;
        Maybe("Update");
    }
    void OnDestroy() override { Maybe("OnDestroy"); }

private:
    void Maybe(const char* where) {
        if (throwIn == where) throw std::runtime_error(std::string("boom in ") + where);
    }
};

}  // namespace testing_support
