#pragma once
// The shared working of SingletonComponent and SceneSingletonComponent, which differ only in
// whether the winner's object is kept across scene loads. One stored instance per concrete T.
// The creation callback (Awake) belongs to the base: subclasses set up in SingletonAwake.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/Task.h"
#include "engine/scene/SceneManager.h"

namespace OrvikGameKit::Core {

template <class T, bool KeepAcrossLoads>
class SingletonBase : public engine::Component {
public:
    // The winner, or nullptr before any copy won. Does not test liveness (see above).
    static T* Instance() { return Stored().instance.get(); }

    // Completes with the instance once one is present: at once when it already is, else at
    // the first dispatch after a winner's creation (one check per dispatch). It never completes
    // without one: without a running engine nothing dispatches, so the task stays incomplete
    // and no waiting frame is made; a waiting frame belongs to the dispatcher, which ends it at
    // shutdown, and it ends sooner, at its next check, once its task has gone with nobody
    // awaiting or continuing it.
    static engine::Task<T*> AwaitInstance() {
        if (!IsPresent() && !engine::Dispatcher::Current()) return engine::TaskSource<T*>().GetTask();
        return PollForInstance();
    }

protected:
    virtual void SingletonAwake() {}

    void Awake() final {
        if (IsPresent()) {
            // A duplicate is no error: it goes quietly, with everything on its object.
            engine::GameObject::Destroy(&GetGameObject());
            return;
        }
        // The object too: a destroyed winner stays readable, its object with it, until the
        // next winner takes both places.
        Winner& winner = Stored();
        winner.instance = std::static_pointer_cast<T>(shared_from_this());
        winner.object = std::static_pointer_cast<engine::GameObject>(GetGameObject().shared_from_this());
        if constexpr (KeepAcrossLoads) engine::SceneManager::DontDestroyOnLoad(&GetGameObject());
        SingletonAwake();
    }

private:
    using WaitFrame = std::coroutine_handle<typename engine::Task<T*>::promise_type>;

    static engine::Task<T*> PollForInstance() {
        while (!IsPresent()) co_await NextCheck{};
        co_return Instance();
    }

    // Resumes at the next dispatch, like engine::Yield, unless nothing could ever see the result:
    // the frame alone holds the task and nobody awaits or continues it. Then the frame is
    // destroyed instead of polling every frame until shutdown.
    struct NextCheck {
        bool await_ready() const noexcept { return false; }
        void await_suspend(WaitFrame frame) const {
            const auto& state = frame.promise().state;
            if (state.use_count() == 1 && state->continuations.empty() && state->callbacks.empty()) {
                frame.destroy();
                return;
            }
            if (auto* dispatcher = engine::Dispatcher::Current()) dispatcher->PostResume(frame);
        }
        void await_resume() const noexcept {}
    };

    static bool IsPresent() {
        const auto& stored = Stored().instance;
        return stored && !stored->IsDestroyed();
    }
    // The instance goes before its object, as it would inside the object.
    struct Winner {
        std::shared_ptr<engine::GameObject> object;
        std::shared_ptr<T> instance;
    };
    static Winner& Stored() {
        // The object table must outlive the stored instance at exit: make sure it exists first.
        engine::ObjectTable::Get();
        static Winner winner;
        return winner;
    }
};

}  // namespace OrvikGameKit::Core
