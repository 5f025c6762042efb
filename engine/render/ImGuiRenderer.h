#pragma once
// Draws Dear ImGui's draw lists with the engine's own GLES 3 state: the developer panel's
// renderer. The ImGui package ships a desktop-GL backend only, so the few lines of GL it takes
// live here. Owned by the panel; made after the GL context and gone before it.
#include <string>

#include "engine/platform/GL.h"

#include "engine/render/DrawStats.h"
#include "engine/render/ShaderProgram.h"

struct ImDrawData;

namespace engine {

class ImGuiRenderer {
public:
    ImGuiRenderer() = default;
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Builds the program and uploads the current ImGui context's font atlas.
    bool Initialize(std::string& error);
    // Draws over whatever the frame holds; leaves blending on and depth testing off.
    void Render(const ImDrawData& data, int drawableWidth, int drawableHeight);
    // Where the frame's draws are counted (the window's Renderer's); not owned.
    void SetDrawStats(DrawStats* draws) { _draws = draws ? draws : &_ownDraws; }

private:
    ShaderProgram _program;
    GLint _projectionUniform = -1;
    GLint _textureUniform = -1;
    GLuint _vao = 0;
    GLuint _vertices = 0;
    GLuint _indices = 0;
    GLuint _font = 0;
    DrawStats _ownDraws;
    DrawStats* _draws = &_ownDraws;
};

}  // namespace engine
