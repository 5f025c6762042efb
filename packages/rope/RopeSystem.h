#pragma once
// Finishes the frame's hose steps together: every Rope that stepped in late update leaves its
// length sweeps and its drawing here, and at the start of frame step 10 (the Runtime's RENDER
// hook, before anything is drawn) the sweeps of all of them run side by side (RelaxTogether),
// then each hose places its segments. One per Runtime, made by the first hose that steps; the
// hook owns it, so it goes with its Runtime.
// Nothing runs between a hose's late update and this step that reads its points or segments
// (a hose is the last thing late update runs), so each comes out as if it had finished alone.
#include <cstddef>
#include <vector>

#include "engine/core/Handle.h"
#include "packages/rope/LengthRelaxation.h"

namespace rope {

class Rope;

class RopeSystem {
public:
    RopeSystem();
    ~RopeSystem();
    RopeSystem(const RopeSystem&) = delete;
    RopeSystem& operator=(const RopeSystem&) = delete;

    // The system of the running engine, made and installed when missing; nullptr with no
    // running engine (the hose then finishes on its own at once).
    static RopeSystem* Ensure();

    // A hose whose step waits for this frame's sweeps and drawing.
    void Add(Rope& hose);
    std::size_t PendingCount() const { return _pending.size(); }

    // Engine use: the RENDER hook. Also safe to call at any time to finish what waits.
    void Run();

private:
    std::vector<engine::Handle<Rope>> _pending;
    std::vector<Rope*> _finishing;
    std::vector<PointRun> _runs;
};

}  // namespace rope
