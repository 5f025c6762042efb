#include "engine/render/OverlayRenderer.h"

#include "engine/render/RenderShaders.h"
#include "engine/render/WhiteTexture.h"

namespace engine {

OverlayRenderer::~OverlayRenderer() {
    if (_quad) glDeleteBuffers(1, &_quad);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_white) glDeleteTextures(1, &_white);
}

bool OverlayRenderer::Initialize(std::string& error) {
    if (!_program.Build("overlay", shaders::OVERLAY_VERTEX, shaders::OVERLAY_FRAGMENT, error)) return false;
    _rectUniform = _program.Uniform("uRect");
    _screenUniform = _program.Uniform("uScreen");
    _tintUniform = _program.Uniform("uTint");
    _textureUniform = _program.Uniform("uTexture");
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_quad);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _quad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

    _white = MakeWhiteTexture();
    return true;
}

void OverlayRenderer::Begin(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform2f(_screenUniform, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_textureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
}

void OverlayRenderer::DrawTexture(GLuint texture, const glm::vec4& rect, const glm::vec4& tint) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4fv(_rectUniform, 1, &rect[0]);
    glUniform4fv(_tintUniform, 1, &tint[0]);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    _draws->Count(6);
}

void OverlayRenderer::End() {
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
