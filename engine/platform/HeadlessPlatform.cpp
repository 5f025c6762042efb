/*
 * Feeds the scripted events of the current frame into Input, Runtime and Application, so that a
 * run needs no window. PollEvents picks them by Time::FrameCount and hands each to
 * ApplyInputEvent, which records the event if asked and then applies it.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

void ApplyInputEvent(Runtime& runtime, const InputEvent& event, InputRecorder* recorder) {
    if (recorder) {
        InputEvent recorded = event;
        // A replay looks events up by this number, so it must be the frame in which the event took
        // effect.
        recorded.frame = Time::FrameCount();
        recorder->Record(recorded);
    }
    // Scripts give screen pixels from the top-left; the engine's pointer is bottom-left.
    const glm::vec2 position(event.x, static_cast<float>(Input::ScreenHeight()) - event.y);
    switch (event.type) {
        case InputEvent::Type::DOWN: Input::PointerPressed(position); break;
        case InputEvent::Type::MOVE: Input::PointerMoved(position); break;
        case InputEvent::Type::UP: Input::PointerReleased(position); break;
        case InputEvent::Type::PAUSE: runtime.SetApplicationPaused(true); break;
        case InputEvent::Type::RESUME: runtime.SetApplicationPaused(false); break;
        case InputEvent::Type::QUIT: Application::Quit(); break;
    }
}

void HeadlessPlatform::PollEvents(Runtime& runtime) {
    _script.ForFrame(Time::FrameCount(), [&](const InputEvent& e) { ApplyInputEvent(runtime, e, _recorder); });
}

}  // namespace engine
