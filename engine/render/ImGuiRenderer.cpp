/*
 * Uploads ImGui's font atlas and replays its draw lists through one vertex array and two buffers
 * that are refilled for each list. Initialize has to succeed first, as it makes the program, the
 * buffers and the texture id that ImGui hands back in its draw commands. Render then sets the
 * blend, depth and scissor state, maps ImGui's coordinates to clip space, and draws command by
 * command, counting each draw in the DrawStats.
 */
#include "engine/render/ImGuiRenderer.h"

#include <cstddef>
#include <cstdint>

#include <imgui.h>

namespace engine {
namespace {

constexpr const char* VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace

// A name still at 0 was never created, as when Initialize failed to build the program, and is
// skipped.
ImGuiRenderer::~ImGuiRenderer() {
    if (_font) glDeleteTextures(1, &_font);
    if (_indices) glDeleteBuffers(1, &_indices);
    if (_vertices) glDeleteBuffers(1, &_vertices);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool ImGuiRenderer::Initialize(std::string& error) {
    if (!_program.Build("panel", VERTEX, FRAGMENT, error)) return false;
    _projectionUniform = _program.Uniform("uProjection");
    _textureUniform = _program.Uniform("uTexture");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    // The element buffer binding is part of the vertex array's state, so the array has to be bound
    // before this and unbound only after the attributes are set.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    // The colour is four packed bytes; GL_TRUE normalises them, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &_font);
    glBindTexture(GL_TEXTURE_2D, _font);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // ImGui puts this id into the commands that use the atlas, and Render casts it back to the GL
    // name.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(_font)));
    return true;
}

void ImGuiRenderer::Render(const ImDrawData& data, int drawableWidth, int drawableHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0 || data.CmdListsCount == 0) return;
    // ImGui lays out in window points; the drawable may hold more pixels (high-DPI).
    const ImVec2 scale = data.FramebufferScale;
    glViewport(0, 0, drawableWidth, drawableHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends by straight alpha, while the alpha channel takes the source at full weight, so
    // it isn't multiplied by itself.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);

    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column-major orthographic matrix with y flipped, since ImGui's y runs down. For a display at
    // 0,0 of 800 x 600, x = 800 gives 2 - 1 = 1, y = 0 gives 1 and y = 600 gives -2 + 1 = -1.
    const float projection[16] = {2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
                                  (t + b) / (b - t), 0, 1};
    _program.Use();
    glUniformMatrix4fv(_projectionUniform, 1, GL_FALSE, projection);
    glUniform1i(_textureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    // Unlike the element buffer, this binding isn't held by the vertex array, and the uploads
    // below go to whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        // New storage for each list leaves the draws already issued with their own data; the
        // buffer name stays, so the attribute pointers still hold.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;  // the panel adds none
            // Clip rectangles come as left, top, right, bottom in ImGui's coordinates; taking off
            // the display origin and scaling gives drawable pixels.
            const float x0 = (cmd.ClipRect.x - data.DisplayPos.x) * scale.x;
            const float y0 = (cmd.ClipRect.y - data.DisplayPos.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - data.DisplayPos.x) * scale.x;
            const float y1 = (cmd.ClipRect.w - data.DisplayPos.y) * scale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            // Scissor boxes start at the bottom-left, so the lower edge y1 is flipped. With a
            // scale of 2 and a height of 1200, a clip from y 100 to 200 becomes 200 to 400, and
            // the box starts at 800 and is 200 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(drawableHeight) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.TextureId)));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
            _draws->Count(static_cast<std::int64_t>(cmd.ElemCount));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace engine
