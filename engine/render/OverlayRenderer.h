#pragma once
// Draws textured and flat-coloured rectangles in screen pixels (origin bottom-left) over the
// finished 3D frame: the screen-space UI and the frame-time readout. Owned by the window
// backend next to the Renderer, with the same GL-context lifetime.
#include <string>

#include "engine/platform/GL.h"
#include <glm/glm.hpp>

#include "engine/render/DrawStats.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class OverlayRenderer {
public:
    OverlayRenderer() = default;
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    bool Initialize(std::string& error);
    // Between Begin and End: blending on, depth off, the screen size set.
    void Begin(int width, int height);
    // `rect` is x, y, width, height in pixels; the texture's straight alpha is blended.
    void DrawTexture(GLuint texture, const glm::vec4& rect, const glm::vec4& tint);
    // A flat rectangle in straight-alpha `color` (the same program, over a white texel).
    void DrawRect(const glm::vec4& rect, const glm::vec4& color) { DrawTexture(_white, rect, color); }
    void End();
    // Where the frame's draws are counted (the Renderer's); not owned.
    void SetDrawStats(DrawStats* draws) { _draws = draws ? draws : &_ownDraws; }

private:
    ShaderProgram _program;
    GLuint _vao = 0;
    GLuint _quad = 0;
    GLuint _white = 0;
    DrawStats _ownDraws;
    DrawStats* _draws = &_ownDraws;
    GLint _rectUniform = -1, _screenUniform = -1, _tintUniform = -1, _textureUniform = -1;
};

}  // namespace engine
