#pragma once
// A serialised reference to an engine object or component (a field a designer sets).
// It holds a handle, so a reference to something destroyed reads as nullptr.
#include <typeinfo>

#include "engine/core/Handle.h"

namespace engine {

class ObjectRefBase {
public:
    virtual ~ObjectRefBase() = default;
    virtual Object* GetObject() const = 0;
    // Sets the target; false (and no change) when the object is not of the referenced type.
    virtual bool SetObject(Object* object) = 0;
    virtual const char* TypeLabel() const = 0;
};

template <class T>
class Ref final : public ObjectRefBase {
public:
    Ref() = default;
    Ref(T* object) : _handle(object) {}

    T* Get() const { return _handle.Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Ref& operator=(T* object) {
        _handle = Handle<T>(object);
        return *this;
    }

    Object* GetObject() const override { return Get(); }
    bool SetObject(Object* object) override {
        if (!object) {
            _handle.Reset();
            return true;
        }
        auto* typed = dynamic_cast<T*>(object);
        if (!typed) return false;
        _handle = Handle<T>(typed);
        return true;
    }
    const char* TypeLabel() const override { return typeid(T).name(); }

private:
    Handle<T> _handle;
};

}  // namespace engine
