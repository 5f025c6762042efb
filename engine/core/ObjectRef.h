#pragma once
// A serialised reference to an engine object or component (a field a designer sets).
// It holds a handle, so a reference to something destroyed reads as nullptr.
//
// Classes often hold a `Ref<T>` to a type they only forward-declare (the service locator names
// every manager). So nothing here needs T complete until a Ref<T> is built, assigned or read as
// a T: the loader's untyped side works on the base, and the one typed check it needs (is this
// object a T?) is a function picked where the Ref is constructed, where T is known.
#include <typeinfo>

#include "engine/core/Handle.h"

namespace engine {

class ObjectRefBase {
public:
    Object* GetObject() const { return _handle.Get(); }
    // Sets the target; false (and no change) when the object is not of the referenced type.
    bool SetObject(Object* object) {
        if (!object) {
            _handle.Reset();
            return true;
        }
        Object* typed = _kind->accept(object);
        if (!typed) return false;
        _handle = Handle<Object>(typed);
        return true;
    }
    const char* TypeLabel() const { return _kind->label(); }

protected:
    // What a reference knows of its type, one table per referenced type.
    struct Kind {
        Object* (*accept)(Object* object);  // the object as the referenced type, or nullptr
        const char* (*label)();
    };

    explicit ObjectRefBase(const Kind& kind) : _kind(&kind) {}
    ~ObjectRefBase() = default;
    ObjectRefBase(const ObjectRefBase&) = default;
    ObjectRefBase& operator=(const ObjectRefBase&) = default;

    const Kind* _kind;
    Handle<Object> _handle;
};

template <class T>
class Ref final : public ObjectRefBase {
public:
    Ref() : ObjectRefBase(KIND) {}
    Ref(T* object) : ObjectRefBase(KIND) { _handle = Handle<Object>(Upcast(object)); }

    T* Get() const { return static_cast<T*>(_handle.Get()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return _handle.Get() != nullptr; }
    Ref& operator=(T* object) {
        _handle = Handle<Object>(Upcast(object));
        return *this;
    }

private:
    static Object* Upcast(T* object) { return object; }
    static Object* Accept(Object* object) { return dynamic_cast<T*>(object); }
    static const char* Label() { return typeid(T).name(); }
    static constexpr Kind KIND{&Accept, &Label};
};

}  // namespace engine
