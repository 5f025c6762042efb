#pragma once
// The shared working of SingletonComponent and SceneSingletonComponent, which differ only in
// whether the winner's object is kept across scene loads. One stored instance per concrete T.
// The creation callback (Awake) belongs to the base: subclasses set up in SingletonAwake.
#include <memory>

#include "engine/core/Component.h"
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
    static T* Instance() { return Stored().get(); }

    // Completes with the instance once one is present: at once when it already is, else at
    // the first dispatch after a winner's creation (one check per dispatch).
    static engine::Task<T*> AwaitInstance() {
        // Without a running engine there is no dispatch to wait for.
        while (!IsPresent() && engine::Dispatcher::Current()) co_await engine::Yield();
        co_return Instance();
    }

protected:
    virtual void SingletonAwake() {}

    void Awake() final {
        if (IsPresent()) {
            // A duplicate is no error: it goes quietly, with everything on its object.
            engine::GameObject::Destroy(&GetGameObject());
            return;
        }
        Stored() = std::static_pointer_cast<T>(shared_from_this());
        if constexpr (KeepAcrossLoads) engine::SceneManager::DontDestroyOnLoad(&GetGameObject());
        SingletonAwake();
    }

private:
    static bool IsPresent() {
        const auto& stored = Stored();
        return stored && !stored->IsDestroyed();
    }
    static std::shared_ptr<T>& Stored() {
        // The object table must outlive the stored instance at exit: make sure it exists first.
        engine::ObjectTable::Get();
        static std::shared_ptr<T> instance;
        return instance;
    }
};

}  // namespace OrvikGameKit::Core
