#pragma once
// The developer panel of development builds: an ImGui window over the game listing every
// loaded scene's objects, and for the one picked its transform and each component's fields,
// editable while the game runs. F1 shows and hides it. Owned by the window backend, made
// after its GL context and gone before it; shut, it costs nothing per frame.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class GameObject;
class ImGuiRenderer;
struct DrawStats;
class Runtime;
class Scene;

class DevPanel {
public:
    // nullptr with `error` set when ImGui cannot draw on this context.
    static std::unique_ptr<DevPanel> Create(SDL_Window* window, std::string& error);
    ~DevPanel();
    DevPanel(const DevPanel&) = delete;
    DevPanel& operator=(const DevPanel&) = delete;

    // True when the panel takes the event for itself (a click on its window, typing into
    // a field): the game must not see it then. F1 toggles it.
    bool ProcessEvent(const SDL_Event& event);
    // Builds and draws the window over the finished frame, when shown.
    void Draw(Runtime& runtime, int drawableWidth, int drawableHeight);

    bool IsShown() const { return _shown; }
    void SetShown(bool shown) { _shown = shown; }
    // The object whose transform and fields are shown (a click in the tree picks it too).
    void Select(GameObject* object);
    // Where the panel's draws are counted (the window's Renderer's); not owned.
    void SetDrawStats(DrawStats* draws);

private:
    DevPanel() = default;
    void DrawScene(Scene& scene);
    void DrawObjectNode(GameObject& object);
    void DrawSelection();

    std::unique_ptr<ImGuiRenderer> _renderer;
    bool _shown = false;
    bool _contextMade = false;
    bool _pressTaken = false;
    SDL_Window* _window = nullptr;
    std::uint64_t _lastCounter = 0;
    Handle<GameObject> _selected;
};

}  // namespace engine
