#pragma once
// A platform backend: where pointer events, screen size and pause/resume come from (step 2)
// and where the frame is presented (step 10). Headless: a script of events and no window.
namespace engine {

class Runtime;

class Platform {
public:
    virtual ~Platform() = default;
    // Step 2: feeds this frame's events into Input and the Runtime.
    virtual void PollEvents(Runtime& runtime) = 0;
    // Step 10.
    virtual void Present(Runtime&) {}
    virtual bool HasWindow() const { return false; }
};

}  // namespace engine
