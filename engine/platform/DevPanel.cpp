/*
 * Feeds SDL events into ImGui's input state between frames, then builds and renders one ImGui
 * frame from that state in Draw. The capture flags ProcessEvent answers with were worked out by
 * the latest NewFrame, so they describe the panel as last drawn. Within a frame the object tree
 * comes before the details, so a click in the tree shows its object at once. All of it works on
 * ImGui's one current context, which Create makes and the destructor destroys.
 */
#include "engine/platform/DevPanel.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/FieldEditVisitor.h"
#include "engine/render/ImGuiRenderer.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

// ImGui's own SDL backend reads the mouse from SDL's focus state, which scripted and
// offscreen runs do not have; the panel feeds it from the events it is handed instead.
void MapKeys(ImGuiIO& io) {
    // KeyMap tells ImGui which KeysDown index stands for each of its keys. The indices here are
    // scancodes, so ProcessEvent must index KeysDown by scancode too. The five letters serve the
    // text field shortcuts: select all, copy, paste, cut and undo.
    const std::pair<ImGuiKey, SDL_Scancode> keys[] = {{ImGuiKey_Tab, SDL_SCANCODE_TAB},
                                                      {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
                                                      {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
                                                      {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
                                                      {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
                                                      {ImGuiKey_Home, SDL_SCANCODE_HOME},
                                                      {ImGuiKey_End, SDL_SCANCODE_END},
                                                      {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
                                                      {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
                                                      {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
                                                      {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
                                                      {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
                                                      {ImGuiKey_A, SDL_SCANCODE_A},
                                                      {ImGuiKey_C, SDL_SCANCODE_C},
                                                      {ImGuiKey_V, SDL_SCANCODE_V},
                                                      {ImGuiKey_X, SDL_SCANCODE_X},
                                                      {ImGuiKey_Z, SDL_SCANCODE_Z}};
    for (const auto& [key, scancode] : keys) io.KeyMap[key] = scancode;
}

}  // namespace

std::unique_ptr<DevPanel> DevPanel::Create(SDL_Window* window, std::string& error) {
    std::unique_ptr<DevPanel> panel(new DevPanel());
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Set before anything can fail: if the renderer does not initialise, the early return destroys
    // the panel, and this flag makes the destructor take the context down with it.
    panel->_contextMade = true;
    panel->_window = window;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.BackendPlatformName = "jetline";
    MapKeys(io);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.95f;
    panel->_renderer = std::make_unique<ImGuiRenderer>();
    if (!panel->_renderer->Initialize(error)) return nullptr;
    return panel;
}

DevPanel::~DevPanel() {
    // The renderer goes first, while the ImGui context it was set up under still exists.
    _renderer.reset();
    if (_contextMade) ImGui::DestroyContext();
}

void DevPanel::Select(GameObject* object) {
    _selected = object;
}

bool DevPanel::ProcessEvent(const SDL_Event& event) {
    // Tested ahead of the shown check, or a hidden panel could not be opened again. Key repeats
    // are skipped so that holding F1 toggles once.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
        _shown = !_shown;
        return true;
    }
    if (!_shown) return false;
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
            io.MousePos = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            return io.WantCaptureMouse;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            io.MousePos = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // ImGui numbers left 0, right 1 and middle 2, while SDL puts middle before right. Any
            // further button counts as middle.
            const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                               : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                         : 2;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A press is taken when it lands on the panel; its release goes wherever the
            // press went, so the game never sees half a click.
            io.MouseDown[button] = down;
            // Remembered at the press because the pointer may have left the panel, or entered it,
            // by the time of the release.
            if (down) _pressTaken = io.WantCaptureMouse;
            const bool taken = _pressTaken;
            if (!down) _pressTaken = false;
            return taken;
        }
        case SDL_MOUSEWHEEL:
            // Added up, since several wheel events can arrive before one frame; ImGui clears the
            // sum when the frame ends.
            io.MouseWheel += static_cast<float>(event.wheel.y);
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int scancode = event.key.keysym.scancode;
            if (scancode >= 0 && scancode < IM_ARRAYSIZE(io.KeysDown))
                io.KeysDown[scancode] = event.type == SDL_KEYDOWN;
            // Modifiers come from SDL's current state, not from this event's key, so either Shift,
            // Ctrl or Alt key sets its flag.
            const SDL_Keymod mod = SDL_GetModState();
            io.KeyShift = (mod & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mod & KMOD_CTRL) != 0;
            io.KeyAlt = (mod & KMOD_ALT) != 0;
            return io.WantCaptureKeyboard;
        }
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(event.text.text);
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DevPanel::Draw(Runtime& runtime, int drawableWidth, int drawableHeight) {
    if (!_shown) return;
    ImGuiIO& io = ImGui::GetIO();
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    io.DisplaySize = ImVec2(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    // A window without area would divide by zero, so the previous scale stays. A 1280 wide window
    // with a 2560 wide drawable gives 2: layout and mouse stay in window units, drawing in pixels.
    if (windowWidth > 0 && windowHeight > 0) {
        io.DisplayFramebufferScale = ImVec2(static_cast<float>(drawableWidth) / static_cast<float>(windowWidth),
                                            static_cast<float>(drawableHeight) / static_cast<float>(windowHeight));
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The first frame has no earlier count and assumes a sixtieth of a second. The floor keeps the
    // step above zero, as ImGui requires: at 1,000,000 counts a second, 16,000 counts give 0.016
    // s, while 50 would give 0.00005 and are raised to 0.0001.
    io.DeltaTime = _lastCounter == 0 ? 1.0f / 60.0f
                                     : std::max(1e-4f, static_cast<float>(now - _lastCounter) /
                                                           static_cast<float>(SDL_GetPerformanceFrequency()));
    _lastCounter = now;
    ImGui::NewFrame();

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Applies to the window's first appearance in a run; after that the user's own placing holds.
    // With no ini file, the next run starts from here again.
    ImGui::SetNextWindowPos(viewport->WorkPos, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x * 0.7f, viewport->WorkSize.y * 0.6f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Developer panel (F1)")) {
        ImGui::Text("frame %lld  %.1f ms", static_cast<long long>(Time::FrameCount()), ImGui::GetIO().DeltaTime * 1000.0f);
        float scale = Time::TimeScale();
        if (ImGui::SliderFloat("time scale", &scale, 0.0f, 2.0f)) Time::SetTimeScale(scale);
        if (ImGui::BeginChild("objects", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.45f), true)) {
            for (const auto& scene : runtime.Scenes().Loaded()) DrawScene(*scene);
            DrawScene(runtime.Scenes().KeptScene());
        }
        // EndChild and End are called whatever their Begin returned; ImGui demands the pair even
        // when the contents are clipped or collapsed.
        ImGui::EndChild();
        DrawSelection();
    }
    ImGui::End();

    // Closes the frame and fills the draw data, so it must come before GetDrawData.
    ImGui::Render();
    _renderer->Render(*ImGui::GetDrawData(), drawableWidth, drawableHeight);
}

void DevPanel::DrawScene(Scene& scene) {
    if (scene.Objects().empty()) return;
    // The address scopes the IDs, so two loaded scenes of one name open and close separately.
    ImGui::PushID(&scene);
    if (ImGui::TreeNodeEx(scene.Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const auto& object : scene.Objects()) {
            // Roots alone start here; DrawObjectNode reaches the rest through their parents, and
            // listing them here too would show them twice.
            if (!object->GetTransform().Parent()) DrawObjectNode(*object);
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DevPanel::DrawObjectNode(GameObject& object) {
    const auto& children = object.GetTransform().Children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (_selected.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.ActiveInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address is the node's ID, so objects sharing a name stay apart and a rename
    // keeps the node open. The name goes through "%s" so that a percent sign in it is plain text.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.Name().c_str());
    if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow opens or closes the node without changing the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) _selected = &object;
    if (open) {
        for (Transform* child : children) DrawObjectNode(child->GetGameObject());
        ImGui::TreePop();
    }
}

void DevPanel::DrawSelection() {
    // Resolved anew each frame, so no raw pointer to the object is kept between frames.
    GameObject* object = _selected.Get();
    if (!object) {
        ImGui::TextDisabled("Pick an object above.");
        return;
    }
    ImGui::PushID(object);
    bool active = object->ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) object->SetActive(active);
    ImGui::SameLine();
    ImGui::Text("%s  [%s]  #%d", object->Name().c_str(), object->Tag().c_str(), object->GetInstanceID());

    Transform& transform = object->GetTransform();
    glm::vec3 position = transform.LocalPosition();
    // The widgets edit copies, and a setter runs only when its widget reports a change, so merely
    // showing an object leaves its transform alone.
    if (ImGui::DragFloat3("position", &position.x, 0.05f)) transform.SetLocalPosition(position);
    // The angles are worked out from the quaternion every frame, so they can differ from those
    // entered while meaning the same rotation. The middle angle stays within -90 to 90: a turn of
    // 100 about y alone reads as 80, with x and z at 180 or -180.
    glm::vec3 rotation = glm::degrees(glm::eulerAngles(transform.LocalRotation()));
    if (ImGui::DragFloat3("rotation", &rotation.x, 0.5f)) transform.SetLocalEulerAngles(rotation);
    glm::vec3 scale = transform.LocalScale();
    if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) transform.SetLocalScale(scale);

    for (const auto& component : object->Components()) {
        // Every component uses the label "##enabled", and two may share a type name; the address
        // keeps their widgets apart.
        ImGui::PushID(component.get());
        bool enabled = component->Enabled();
        if (ImGui::Checkbox("##enabled", &enabled)) component->SetEnabled(enabled);
        ImGui::SameLine();
        if (ImGui::CollapsingHeader(component->TypeName(), ImGuiTreeNodeFlags_DefaultOpen)) {
            // Fields are visited only under an open header, and the visitor writes edits directly
            // into the component, so nothing is copied back here.
            FieldEditVisitor visitor;
            component->VisitFields(visitor);
        }
        ImGui::PopID();
    }
    ImGui::PopID();
}

}  // namespace engine
