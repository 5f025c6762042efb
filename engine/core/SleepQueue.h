#pragma once
// Components that need no per-frame work while far from the view, kept in the order of their
// objects' world z, so a frame pays only for those the view's reach crosses: a window
// [z - reach, z + reach] moves with the view, everything inside it is awake and everything
// outside asleep, and moving it wakes and puts to sleep just the components between its old
// and new edges (two binary searches and the crossings). The window's reach is along z only,
// so a component outside it is surely beyond the same distance in space.
// Owned by the system whose walk it shortens (the Runtime's update lists, the animators),
// which hears each Sleep and Wake and takes the component off or back on its own list. A
// component joins awake; it takes its place, and a moved one a new one, at the next window
// move (a move is heard through its transform), and leaves when it is freed or its system
// drops it. Steady frames allocate nothing once the lists have their room.
#include <cstddef>
#include <vector>

namespace engine {

class Component;
class GameObject;

class SleepQueue {
public:
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void Sleep(Component& component) = 0;
        virtual void Wake(Component& component) = 0;
    };

    explicit SleepQueue(Owner& owner);
    ~SleepQueue();
    SleepQueue(const SleepQueue&) = delete;
    SleepQueue& operator=(const SleepQueue&) = delete;

    // Joins awake; in another queue already, it stays there.
    void Add(Component& component);
    // Leaves without a Wake; says whether it was asleep (its owner then takes it back itself).
    bool Remove(Component& component);
    // Moves the window; without a view everything wakes. Calls the owner for each crossing.
    void SetWindow(bool hasView, float centreZ, float reach);

    static bool IsAsleep(const Component& component);
    static bool IsQueued(const Component& component);
    std::size_t Count() const { return _items.size() - _gaps + _joining.size(); }

    // Engine use (Transform): the object moved, so its queued components take a new place.
    static void ObjectMoved(GameObject& object);
    // Engine use (freeing): out of whatever queue it is in, without a word to its owner.
    static void Forget(Component& component);

private:
    struct Item {
        float z;
        Component* component;  // nullptr: left (closed up at the next window move)
    };
    void Moved(Component& component);
    void Unlist(Component& component);
    // A listed component to its place for its new z; false when it is not found listed.
    bool Shift(Component& component, float z);
    void Compact();
    void Join();
    void Settle(Component& component, bool awake);
    bool Inside(float z) const { return z >= _back && z <= _front; }
    std::size_t FirstAtOrAfter(float z) const;
    std::size_t FirstAfter(float z) const;

    Owner& _owner;
    std::vector<Item> _items;  // by z
    std::vector<Component*> _joining;
    std::size_t _gaps = 0;
    float _back;
    float _front;
};

}  // namespace engine
