/*
 * Runs a character's animation state machine from a definition that refers to states and
 * parameters by name. Build turns that definition into flat index tables, and Evaluate uses them
 * to fire at most one transition per call, advance the state's clock and work out the root motion
 * for that step. Building is put off until something needs the tables, so a changed definition
 * only clears _built. Parameter changes and state changes clear _settled, which is what makes
 * Evaluate search the transitions again.
 */
#include "engine/animation/Animator.h"

#include <utility>

#include <fmt/format.h>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// An unknown parameter type is read as BOOL, while an unknown condition mode drops its whole
// transition.
constexpr const char* TYPE_BOOL = "BOOL";
constexpr const char* TYPE_TRIGGER = "TRIGGER";
constexpr const char* MODE_IF = "IF";
constexpr const char* MODE_IF_NOT = "IF_NOT";

// CurrentStateName returns a reference, so the answer for "no state" has to be a string that
// outlives the call.
const std::string NO_STATE;
// Shared by every animator, so a serial never repeats from one animator to the next.
std::uint64_t g_lastStateSerial = 0;

}  // namespace

void Animator::VisitFields(FieldVisitor& v) {
    v.Field("applyRootMotion", _applyRootMotion);
    // The visit may overwrite the flag, so the old value is kept to tell the system only about a
    // real change.
    const bool always = _alwaysAnimate;
    v.Field("alwaysAnimate", _alwaysAnimate);
    if (always != _alwaysAnimate) {
        if (AnimatorSystem* system = AnimatorSystem::Current()) system->Refresh(*this);
    }
    v.Field("speed", _speed);
    // A negative speed becomes 0, which freezes the state's clock rather than running it
    // backwards.
    if (_speed < 0.0f) _speed = 0.0f;
    // Saving and copying visit too; only a definition that actually changed restarts it.
    const AnimatorController before = _controller;
    _controller.VisitFields(v);
    if (!(before == _controller)) _built = false;
}

void Animator::SetAlwaysAnimate(bool always) {
    if (_alwaysAnimate == always) return;
    _alwaysAnimate = always;
    if (AnimatorSystem* system = AnimatorSystem::Current()) system->Refresh(*this);
}

// Builds at once instead of waiting for the first read. The state, its clock and all parameter
// values start over.
void Animator::SetController(AnimatorController controller) {
    _controller = std::move(controller);
    _built = false;
    Build();
}

void Animator::Awake() { EnsureBuilt(); }

void Animator::OnEnable() {
    if (AnimatorSystem* system = AnimatorSystem::Ensure()) system->Add(*this);
}

void Animator::OnDisable() {
    if (AnimatorSystem* system = AnimatorSystem::Current()) system->Remove(*this);
}

// Const because const readers such as GetBool may trigger it. Problems in the definition don't
// stop the build: bad transitions are left out and a single log line sums up the rest.
void Animator::Build() const {
    _built = true;
    _conditions.clear();
    _transitions.clear();
    _parameterIsTrigger.clear();
    _values.clear();
    _tries.clear();
    _stateTries.clear();
    _stateWaitsOnTime.clear();
    _state = -1;
    _stateTime = 0.0f;
    NoteStateChanged();

    std::string firstProblem;
    int problems = 0;
    // Keeps only the first text and counts the others: three problems log the first one plus "(and
    // 2 more)".
    auto problem = [&](std::string text) {
        if (problems++ == 0) firstProblem = std::move(text);
    };

    for (const AnimatorParameter& p : _controller.parameters) {
        const bool trigger = p.type == TYPE_TRIGGER;
        if (!trigger && p.type != TYPE_BOOL) {
            problem(fmt::format("parameter '{}' has type '{}' (use BOOL or TRIGGER); read as BOOL", p.name, p.type));
        }
        _parameterIsTrigger.push_back(trigger ? 1 : 0);
        // A trigger starts unset whatever its default value says.
        _values.push_back(!trigger && p.defaultValue ? 1 : 0);
    }
    for (const AnimatorState& s : _controller.states) {
        if (s.name == AnimatorController::ANY_STATE) problem("a state is named ANY, which means any state here");
    }
    if (!_controller.states.empty() && !_controller.defaultState.empty() && FindState(_controller.defaultState) < 0) {
        problem(fmt::format("no state '{}' to start in; starting in '{}'", _controller.defaultState,
                            _controller.states.front().name));
    }
    _state = StartState();
    for (std::size_t i = 0; i < _controller.transitions.size(); ++i) {
        const AnimatorTransition& t = _controller.transitions[i];
        const std::string label = fmt::format("transition {} ({} -> {})", i, t.from, t.to);
        // -1 stands for both ANY and a name that wasn't found, so the check below compares the
        // text again to tell them apart.
        const int from = t.from == AnimatorController::ANY_STATE ? -1 : FindState(t.from);
        const int to = FindState(t.to);
        if (t.from != AnimatorController::ANY_STATE && from < 0) {
            problem(fmt::format("{}: no state '{}'; left out", label, t.from));
            continue;
        }
        if (to < 0) {
            problem(fmt::format("{}: no state '{}'; left out", label, t.to));
            continue;
        }
        if (t.conditions.empty() && !t.hasExitTime) {
            problem(fmt::format("{}: no condition and no exit time, so it would fire every frame; left out", label));
            continue;
        }
        // Conditions of all transitions share one array, and each transition keeps its first index
        // and count. If a later condition is bad, the array is cut back to this index so the ones
        // already pushed don't leak into the next transition.
        const std::size_t first = _conditions.size();
        bool ok = true;
        for (const AnimatorCondition& c : t.conditions) {
            const int parameter = FindParameter(c.parameter);
            const bool wantTrue = c.mode == MODE_IF;
            if (parameter < 0) {
                problem(fmt::format("{}: no parameter '{}'; left out", label, c.parameter));
            } else if (!wantTrue && c.mode != MODE_IF_NOT) {
                problem(fmt::format("{}: condition mode '{}' (use IF or IF_NOT); left out", label, c.mode));
            } else if (!wantTrue && _parameterIsTrigger[parameter]) {
                problem(fmt::format("{}: trigger '{}' can only be tested with IF; left out", label, c.parameter));
            } else {
                _conditions.push_back({parameter, wantTrue});
                continue;
            }
            ok = false;
            break;
        }
        if (!ok) {
            _conditions.resize(first);
            continue;
        }
        _transitions.push_back({from, to, t.hasExitTime, t.exitTime, first, _conditions.size() - first});
    }
    const std::size_t states = _controller.states.size();
    _stateWaitsOnTime.assign(states, 0);
    // Lists, state by state, which transitions to try. With states A, B, C and transitions 0: A to
    // B, 1: ANY to C, 2: B to A, _tries becomes 1,0,1,2,1 and _stateTries 0,2,4,5, so B tries
    // entries 2 and 3.
    for (std::size_t s = 0; s < states; ++s) {
        _stateTries.push_back(static_cast<std::uint32_t>(_tries.size()));
        // Pass 0 takes the ANY transitions and pass 1 the state's own; within a pass the
        // definition's order decides priority.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < _transitions.size(); ++i) {
                const Transition& t = _transitions[i];
                if (pass == 0 ? t.from >= 0 : t.from != static_cast<int>(s)) continue;
                _tries.push_back(static_cast<std::uint32_t>(i));
                if (t.hasExitTime) _stateWaitsOnTime[s] = 1;
            }
        }
    }
    // One extra end mark, so the last state can also read its range from the next entry.
    _stateTries.push_back(static_cast<std::uint32_t>(_tries.size()));
    if (problems > 0) {
        const std::string more = problems > 1 ? fmt::format(" (and {} more)", problems - 1) : std::string();
        Log::Error(fmt::format("Animator on '{}': {}{}. Fix the animator's fields in the scene file.",
                               GetGameObject().Name(), firstProblem, more));
    }
}

int Animator::StartState() const {
    if (_controller.states.empty()) return -1;
    const int named = _controller.defaultState.empty() ? 0 : FindState(_controller.defaultState);
    return named < 0 ? 0 : named;
}

void Animator::OnRestart() {
    _deltaPosition = glm::vec3(0.0f);
    _unseenSeconds = 0.0f;
    // Not built yet: the first read builds it in its start state anyway.
    if (!_built) return;
    // In place, not rebuilt: a restart comes in play, and building allocates.
    for (std::size_t i = 0; i < _values.size(); ++i) {
        _values[i] = !_parameterIsTrigger[i] && _controller.parameters[i].defaultValue ? 1 : 0;
    }
    _state = StartState();
    _stateTime = 0.0f;
    NoteStateChanged();
}

// With duplicate names the first one wins.
int Animator::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _controller.parameters.size(); ++i) {
        if (_controller.parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _controller.states.size(); ++i) {
        if (_controller.states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::ReportUnknownParameter(std::string_view name) const {
    // Game code sets parameters every frame: one line is enough to find the typo.
    if (_reportedUnknown) return;
    _reportedUnknown = true;
    Log::Error(fmt::format("Animator on '{}': no parameter '{}'; add it to the animator's parameters.",
                           GetGameObject().Name(), name));
}

bool Animator::HasParameter(std::string_view name) const { return FindParameter(name) >= 0; }

void Animator::SetBool(std::string_view name, bool value) {
    EnsureBuilt();
    const int p = FindParameter(name);
    if (p < 0) return ReportUnknownParameter(name);
    const char stored = value ? 1 : 0;
    // Game code may set the same value every frame; leaving early keeps _settled, so the search
    // stays skipped.
    if (_values[p] == stored) return;
    _values[p] = stored;
    _settled = false;
}

bool Animator::GetBool(std::string_view name) const {
    EnsureBuilt();
    const int p = FindParameter(name);
    if (p < 0) {
        ReportUnknownParameter(name);
        return false;
    }
    return _values[p] != 0;
}

// A trigger is stored as a bool and stays set until a transition that tests it fires, or until a
// reset, restart or rebuild.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }

void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

const std::string& Animator::CurrentStateName() const {
    EnsureBuilt();
    return _state < 0 ? NO_STATE : _controller.states[_state].name;
}

// Not wrapped for loops: a state of length 2 that has played 5 seconds gives 2.5. A state without
// length counts as finished.
float Animator::NormalizedTime() const {
    EnsureBuilt();
    if (_state < 0) return 0.0f;
    const float length = _controller.states[_state].length;
    return length > 0.0f ? _stateTime / length : 1.0f;
}

bool Animator::Holds(const Transition& t) const {
    if (t.from >= 0 && t.from != _state) return false;
    // An ANY transition can't re-enter the state it leads to, so its trigger stays set meanwhile.
    if (t.from < 0 && t.to == _state) return false;
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    for (std::size_t i = 0; i < t.conditionCount; ++i) {
        const Condition& c = _conditions[t.firstCondition + i];
        if ((_values[c.parameter] != 0) != c.wantTrue) return false;
    }
    return true;
}

// The serial changes even when the same state is entered again, as on a restart, which comparing
// state indices would miss.
void Animator::NoteStateChanged() const {
    _stateSerial = ++g_lastStateSerial;
    _settled = false;
}

void Animator::Evaluate(float deltaTime) {
    EnsureBuilt();
    _deltaPosition = glm::vec3(0.0f);
    if (_state < 0) return;

    // "ANY" transitions outrank the current state's own: a dance trigger interrupts anything.
    // Most characters idle or run for seconds with nothing changing: they skip the search.
    const Transition* fired = nullptr;
    if (!_settled) {
        for (std::uint32_t i = _stateTries[_state], end = _stateTries[_state + 1]; i < end; ++i) {
            const Transition& t = _transitions[_tries[i]];
            if (Holds(t)) {
                fired = &t;
                break;
            }
        }
        // With no exit time among the tries, only a parameter or state change can alter the
        // result, and both clear _settled.
        _settled = !fired && !_stateWaitsOnTime[_state];
    }
    if (fired) {
        // Only triggers the fired transition tested are used up; others stay set for later.
        for (std::size_t i = 0; i < fired->conditionCount; ++i) {
            const Condition& c = _conditions[fired->firstCondition + i];
            if (_parameterIsTrigger[c.parameter]) _values[c.parameter] = 0;
        }
        _state = fired->to;
        _stateTime = 0.0f;
        NoteStateChanged();
    }

    const AnimatorState& state = _controller.states[_state];
    const float played = deltaTime * _speed * (state.speed > 0.0f ? state.speed : 0.0f);
    float moving = played;
    // A state that doesn't loop stops moving at its end, though its clock runs on for exit times.
    // With length 1.0, time 0.9 and 0.25 played, it moves for 0.1 and the clock reaches 1.15.
    if (!state.loop) {
        const float left = state.length - _stateTime;
        moving = left <= 0.0f ? 0.0f : (played < left ? played : left);
    }
    _stateTime += played;
    if (moving > 0.0f && state.velocity != glm::vec3(0.0f)) {
        _deltaPosition = GetTransform().Rotation() * (state.velocity * moving);
    }
}

// The delta isn't cleared here, so call this once per Evaluate; a second call would move the
// object again.
void Animator::ApplyOwnRootMotion() {
    if (!_applyRootMotion || _deltaPosition == glm::vec3(0.0f)) return;
    GetTransform().Translate(_deltaPosition);
}

}  // namespace engine
