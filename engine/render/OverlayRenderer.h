#pragma once
// Draws textured and flat-coloured rectangles in screen pixels (origin bottom-left) over the
// finished 3D frame: the screen-space UI and the frame-time readout. Owned by the window
// backend next to the Renderer, with the same GL-context lifetime.
//
// Rectangles are gathered between Begin and End and drawn at End from one streamed vertex
// buffer, in the order given: consecutive ones over the same texture (the UI atlas) are one
// draw. A steady frame allocates nothing; the lists keep their storage.
#include <string>
#include <vector>

#include "engine/platform/GL.h"
#include <glm/glm.hpp>

#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"

namespace engine {

class OverlayRenderer {
public:
    OverlayRenderer();
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    bool Initialize(std::string& error);
    // Starts gathering for a `width` x `height` pixel screen.
    void Begin(int width, int height);
    // `rect` is x, y, width, height in pixels; `uv` the texture's part (u0, v0 at the top-left,
    // u1, v1 at the bottom-right); its straight alpha is blended.
    void DrawTexture(GLuint texture, const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& tint);
    void DrawTexture(GLuint texture, const glm::vec4& rect, const glm::vec4& tint) {
        DrawTexture(texture, rect, {0.0f, 0.0f, 1.0f, 1.0f}, tint);
    }
    // A flat rectangle in straight-alpha `color` (the same program, over a white texel).
    void DrawRect(const glm::vec4& rect, const glm::vec4& color) { DrawTexture(_white, rect, color); }
    // Draws what was gathered: blending on, depth off.
    void End();
    // Draw calls made by the last End.
    int DrawCalls() const { return _drawCalls; }

    // Vertices the stream holds from start: a few frames of a busy screen.
    static constexpr std::size_t STREAM_VERTICES = 6 * 2048;

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };

    ShaderProgram _program;
    GLuint _vao = 0;
    GLuint _white = 0;
    StreamBuffer _stream;
    GLint _screenUniform = -1, _textureUniform = -1;
    int _width = 0, _height = 0;
    int _drawCalls = 0;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
};

}  // namespace engine
