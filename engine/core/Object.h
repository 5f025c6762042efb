#pragma once
// Base of every engine object (game objects, components, assets). Gives each one an integer
// identity that is never reused within the process, and a slot in the handle table so that
// handles to it can tell when it has been destroyed.
// Lifetime: objects are held by shared_ptr (the scene holds its game objects, a game object
// holds its components). Destroy only marks the object and frees it at the end of the frame;
// a freed object stays readable for as long as somebody still holds it strongly.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }

    // True once the engine has freed the object (end of the frame in which Destroy was asked).
    bool IsDestroyed() const { return _destroyed; }
    // True from the Destroy request on: the object never starts or updates again.
    bool IsDestroyRequested() const { return _destroyRequested; }
    // Alive: not freed. A destroy-requested object is still alive until the end of the frame.
    bool IsAlive() const { return !_destroyed; }

    std::uint32_t HandleSlot() const { return _slot; }
    std::uint32_t HandleGeneration() const { return _generation; }

    // The id this object had in the file it was loaded from (0: not loaded from a file).
    // Saving writes it back, so a loaded file saves unchanged.
    int FileId() const { return _fileId; }
    void SetFileId(int id) { _fileId = id; }

    // Looks an object up by its identity; nullptr once freed.
    static Object* FindByInstanceID(int id);

protected:
    Object();

private:
    friend class ObjectLifetime;
    int _instanceId;
    std::uint32_t _slot;
    std::uint32_t _generation;
    int _fileId = 0;
    bool _destroyed = false;
    bool _destroyRequested = false;
};

// The engine's own access to the lifetime flags (the scene manager frees objects through it).
class ObjectLifetime {
public:
    static void MarkDestroyRequested(Object& object) { object._destroyRequested = true; }
    // Frees the handle slot: every handle to the object resolves to nothing from now on.
    static void MarkDestroyed(Object& object);
};

}  // namespace engine
