/*
 * Turns rectangles into two triangles each on the CPU, then uploads and draws them all at once.
 * Begin empties the lists, DrawTexture appends vertices and extends or opens a batch, and End
 * streams the vertices and issues one draw per batch. Initialize comes before all of these, since
 * it makes the program, the vertex array and the white texel that flat rectangles use.
 */
#include "engine/render/OverlayRenderer.h"

#include <cstdint>

#include "engine/render/RenderShaders.h"
#include "engine/render/WhiteTexture.h"

namespace engine {
namespace {
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(bytes)); }
}  // namespace

OverlayRenderer::OverlayRenderer() {
    _vertices.reserve(6 * 256);
    _batches.reserve(64);
}

OverlayRenderer::~OverlayRenderer() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_white) glDeleteTextures(1, &_white);
}

bool OverlayRenderer::Initialize(std::string& error) {
    if (!_program.Build("overlay", shaders::OVERLAY_VERTEX, shaders::OVERLAY_FRAGMENT, error)) return false;
    _screenUniform = _program.Uniform("uScreen");
    _textureUniform = _program.Uniform("uTexture");
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    // The attribute pointers below record the buffer bound to GL_ARRAY_BUFFER at that moment, so
    // the stream is set up first.
    _stream.Initialize(STREAM_VERTICES * sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
    glBindVertexArray(0);

    _white = MakeWhiteTexture();
    return true;
}

void OverlayRenderer::Begin(int width, int height) {
    _width = width;
    _height = height;
    _vertices.clear();
    _batches.clear();
}

void OverlayRenderer::DrawTexture(GLuint texture, const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& tint) {
    const auto first = static_cast<GLint>(_vertices.size());
    // A rect of 10, 20, 100, 50 spans from (10, 20) to (110, 70).
    const glm::vec2 bl(rect.x, rect.y), tr(rect.x + rect.z, rect.y + rect.w);
    // Texture rows run top to bottom, the screen's y runs up.
    _vertices.push_back({bl, {uv.x, uv.w}, tint});
    _vertices.push_back({{tr.x, bl.y}, {uv.z, uv.w}, tint});
    _vertices.push_back({tr, {uv.z, uv.y}, tint});
    _vertices.push_back({bl, {uv.x, uv.w}, tint});
    _vertices.push_back({tr, {uv.z, uv.y}, tint});
    _vertices.push_back({{bl.x, tr.y}, {uv.x, uv.y}, tint});
    // Only the last batch can grow, which keeps the drawing order. Textures A, A, B, A give three
    // batches of 12, 6 and 6 vertices.
    if (!_batches.empty() && _batches.back().texture == texture) {
        _batches.back().count += 6;
    } else {
        _batches.push_back({texture, first, 6});
    }
}

void OverlayRenderer::End() {
    // Reset before the early return, so an empty frame reports no draws.
    _drawCalls = 0;
    if (_batches.empty() || _width <= 0 || _height <= 0) return;
    glBindVertexArray(_vao);
    // Batches count from the frame's first vertex; base is where that vertex landed in the stream
    // and is added to each.
    const auto base = static_cast<GLint>(_stream.Write(_vertices.data(), _vertices.size() * sizeof(Vertex), sizeof(Vertex)));
    glViewport(0, 0, _width, _height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform2f(_screenUniform, static_cast<float>(_width), static_cast<float>(_height));
    glUniform1i(_textureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& batch : _batches) {
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, base + batch.first, batch.count);
        ++_drawCalls;
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    // The depth mask also governs glClear, so leaving it off would keep a later depth clear from
    // working. Depth testing and culling stay off.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
