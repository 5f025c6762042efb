#pragma once
// Runs the timed routines of every component in step 6 of the frame. Each routine belongs
// to one component; ending the component ends its routines. Routines of a component that is
// not active and enabled wait without resuming.
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Runs the routine up to its first suspension; returns its id (0 when it ended at once).
    std::uint64_t Start(Component& owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAll(const Component& owner);
    // Step 6.
    void ResumeDue();
    std::size_t Count() const { return _entries.size(); }
    void Clear();

private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool stopAfterResume = false;  // stopped from inside its own resumption
    };
    // Resumes one routine; false when it has finished (and was destroyed).
    bool Resume(Entry& entry);
    void Compact();

    std::vector<Entry> _entries;
    std::vector<Entry> _started;  // started during a walk, merged after it
    void End(Entry& entry);

    std::uint64_t _nextId = 1;
    std::uint64_t _resumingId = 0;
    bool _walking = false;
};

}  // namespace engine
