/*
 * Draws world-space canvases as textured quads, in two parts over one vertex upload. Render
 * gathers the canvases facing the camera, sorts them, turns them into quads batched by texture,
 * uploads the lot, then draws the depth-tested part: colour first without depth writes, then depth
 * alone. RenderOnTop draws the remaining batches with the depth test off, from what Render left
 * behind, so it must come after Render in the same frame. _onTopBatch is the border between the
 * two parts, and Initialize must have succeeded before either is called.
 */
#include "engine/render/WorldCanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/UITextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace engine {
namespace {
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(bytes)); }

// Texels fainter than this are not drawn at all; at least this opaque, they hide what is behind.
constexpr float COLOUR_CUTOFF = 0.002f;
constexpr float DEPTH_CUTOFF = 0.5f;
// Pulls the quads a hair towards the camera, so a label laid flat on a block's face wins.
constexpr float POLYGON_OFFSET_FACTOR = -1.0f;
constexpr float POLYGON_OFFSET_UNITS = -4.0f;
}  // namespace

WorldCanvasRenderer::WorldCanvasRenderer(UITextures& textures) : _textures(textures) {
    _shown.reserve(64);
    _vertices.reserve(64 * 6 * 4);
    _solidDepth.reserve(64 * 6 * 2);
    _texturedDepth.reserve(64 * 6 * 2);
    _depthBatches.reserve(16);
    _batches.reserve(256);
}

WorldCanvasRenderer::~WorldCanvasRenderer() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool WorldCanvasRenderer::Initialize(std::string& error) {
    if (!_program.Build("world UI", shaders::WORLD_UI_VERTEX, shaders::WORLD_UI_FRAGMENT, error)) return false;
    if (!_depthProgram.Build("world UI depth", shaders::WORLD_UI_VERTEX, shaders::WORLD_UI_DEPTH_FRAGMENT, error)) {
        return false;
    }
    _depthViewProjection = _depthProgram.Uniform("uViewProjection");
    _uniforms = {_program.Uniform("uViewProjection"), _program.Uniform("uCameraPosition"), _program.Uniform("uFog"),
                 _program.Uniform("uFogColor"),       _program.Uniform("uTexture"),        _program.Uniform("uAlphaCutoff")};
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    // Must come before the attribute pointers, which record the buffer bound at that moment. When
    // the stream later takes new storage it keeps the buffer name, so the vertex array stays
    // right.
    _stream.Initialize(STREAM_VERTICES * sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

bool WorldCanvasRenderer::InView(const Canvas& canvas, const glm::mat4& model, const Frustum& frustum) {
    const UILayout::Placement root = UILayout::Root(canvas, glm::vec2(0.0f));
    // Twice the canvas's rect, so a text running past its box is still counted in.
    const glm::vec3 center(root.min + 0.5f * root.size, 0.0f);
    // The full size used as half size is what doubles the box: a root 4 wide from -2 is tested
    // from -4 to 4.
    const glm::vec3 halfSize(root.size, 0.0f);
    glm::vec3 worldCenter, worldHalfSize;
    Frustum::WorldBox(model, center, glm::abs(halfSize), worldCenter, worldHalfSize);
    return frustum.IntersectsBox(worldCenter, worldHalfSize);
}

void WorldCanvasRenderer::Gather(Runtime& runtime, const glm::vec3& cameraPosition, const Frustum& frustum) {
    _shown.clear();
    for (const Canvas* canvas : runtime.GetEventSystem().CanvasesInDrawOrder()) {
        if (!canvas->IsWorldSpace() || !canvas->IsShown() || canvas->IsDestroyed()) continue;
        const glm::mat4 model = canvas->GetTransform().LocalToWorldMatrix();
        const glm::vec3 origin(model[3]);
        // The canvas faces its local -z: the camera must be on that side of its plane.
        const glm::vec3 front = -glm::cross(glm::vec3(model[0]), glm::vec3(model[1]));
        // Only the sign of the plane test matters, so the length of the scaled axes does not. A
        // camera exactly in the plane would see the canvas edge-on, so that is rejected too. Both
        // kinds of rejection count as culled; hidden canvases do not.
        if (glm::dot(cameraPosition - origin, front) <= 0.0f || !InView(*canvas, model, frustum)) {
            ++_stats.culled;
            continue;
        }
        const glm::vec3 d = origin - cameraPosition;
        // The squared distance sorts the same as the distance; the current size of _shown records
        // the list position for ties.
        _shown.push_back({canvas, glm::dot(d, d), static_cast<int>(_shown.size()), canvas->DrawsOnTop()});
    }
    // Depth-tested ones, then those on top; far first within each; ties keep the list's sorting
    // order (std::stable_sort would allocate).
    std::sort(_shown.begin(), _shown.end(), [](const Shown& a, const Shown& b) {
        if (a.onTop != b.onTop) return b.onTop;
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
}

// Appends two triangles and joins them to the last batch when the texture matches; joining only
// the last one keeps the blend order. Quads solid enough for depth are also copied to a list for
// DrawDepth. Empty or fully transparent quads are skipped.
void WorldCanvasRenderer::AddQuad(const glm::mat4& model, const glm::vec4& rect, const TextureRegion& region,
                                  const glm::vec4& color, bool flat) {
    if (rect.z <= 0.0f || rect.w <= 0.0f || color.a <= 0.0f) return;
    auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)); };
    const glm::vec3 bl = at(rect.x, rect.y), br = at(rect.x + rect.z, rect.y);
    const glm::vec3 tl = at(rect.x, rect.y + rect.w), tr = at(rect.x + rect.z, rect.y + rect.w);
    // Texture rows run top to bottom, the canvas's y runs up.
    const auto first = static_cast<GLint>(_vertices.size());
    const glm::vec4& uv = region.uv;
    _vertices.push_back({bl, {uv.x, uv.w}, color});
    _vertices.push_back({br, {uv.z, uv.w}, color});
    _vertices.push_back({tr, {uv.z, uv.y}, color});
    _vertices.push_back({bl, {uv.x, uv.w}, color});
    _vertices.push_back({tr, {uv.z, uv.y}, color});
    _vertices.push_back({tl, {uv.x, uv.y}, color});
    const GLuint texture = region.texture;
    // The first on-top quad finds as many batches as _onTopBatch says and starts a new one even
    // with the same texture, or Render's pass would draw it as well.
    if (!_batches.empty() && _batches.back().texture == texture && _batches.size() != _onTopBatch) {
        _batches.back().count += 6;
    } else {
        _batches.push_back({texture, first, 6});
    }
    ++_stats.quads;
    // No texel of a quad is more opaque than its colour: no fainter than the cutoff, it writes no
    // depth anywhere, and flat, it writes it everywhere without a texel to read.
    if (_addingOnTop || color.a <= DEPTH_CUTOFF) return;
    const Vertex* quad = _vertices.data() + first;
    if (flat) {
        _solidDepth.insert(_solidDepth.end(), quad, quad + 6);
        return;
    }
    const auto depthFirst = static_cast<GLint>(_texturedDepth.size());
    _texturedDepth.insert(_texturedDepth.end(), quad, quad + 6);
    if (!_depthBatches.empty() && _depthBatches.back().texture == texture) {
        _depthBatches.back().count += 6;
    } else {
        _depthBatches.push_back({texture, depthFirst, 6});
    }
}

void WorldCanvasRenderer::AddText(const Text& text, const glm::mat4& model, const glm::vec4& rect,
                                  const glm::vec2& scale) {
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(text.FontSize() * TEXT_OVERSAMPLING)), 1, MAX_TEXT_PIXELS);
    bool rasterised = false;
    const TextLayout* layout = _textures.ForText(text, pixelSize, rasterised);
    if (rasterised) ++_stats.rasterised;
    if (!layout) return;
    // Taken from the final pixelSize, so rounding or clamping changes the sharpness of the text,
    // not its size: 20 units rasterised at 40 pixels give 2 pixels per unit, and 0.5 units per
    // pixel at scale 1.
    const float rasterScale = static_cast<float>(pixelSize) / static_cast<float>(text.FontSize());
    const glm::vec4 line = UITextures::TextRect(text, *layout, rect, scale, rasterScale);
    const glm::vec2 unitsPerPixel = scale / rasterScale;
    TextureRegion region{_textures.AtlasTexture(), {}};
    const glm::vec4 color = text.DrawColor();
    for (const TextLayout::Glyph& glyph : layout->glyphs) {
        region.uv = glyph.uv;
        AddQuad(model, UITextures::GlyphRect(line, glyph, unitsPerPixel), region, color, false);
    }
    ++_stats.texts;
}

void WorldCanvasRenderer::AddCanvas(const Canvas& canvas) {
    const glm::mat4 model = canvas.GetTransform().LocalToWorldMatrix();
    UILayout::Walk(canvas, glm::vec2(0.0f), [&](GameObject& object, const UILayout::Placement& placement) {
        for (const auto& component : object.Components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (!graphic || component->IsDestroyed() || !component->Enabled()) continue;
            const glm::vec4 rect = placement.ScreenRect();
            if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                AddText(*text, model, rect, placement.scale);
                continue;
            }
            const auto* image = dynamic_cast<const Image*>(graphic);
            TextureRegion region =
                image && image->GetSprite() ? _textures.ForSprite(*image->GetSprite()) : TextureRegion{};
            // Flat covers a graphic that is no image, an image without a sprite and a sprite with
            // no texture to show. They take the white block, which is opaque where it is sampled,
            // so the depth pass need not read it.
            const bool flat = !region.texture;
            if (flat) region = _textures.White();
            AddQuad(model, rect, region, graphic->DrawColor(), flat);
        }
    });
}

// One write holds three runs: colour, flat depth, textured depth. A second write could take new
// storage and lose the first. With 60, 12 and 18 vertices the textured run starts at 72, so a
// depth batch at 6 moves to 78, and drawn with _base 1000 it starts at vertex 1078.
void WorldCanvasRenderer::Upload() {
    // The depth pass's quads go up after the colour pass's, the flat ones first.
    _solidDepthFirst = static_cast<GLint>(_vertices.size());
    _vertices.insert(_vertices.end(), _solidDepth.begin(), _solidDepth.end());
    const auto texturedFirst = static_cast<GLint>(_vertices.size());
    _vertices.insert(_vertices.end(), _texturedDepth.begin(), _texturedDepth.end());
    for (Batch& batch : _depthBatches) batch.first += texturedFirst;
    glBindVertexArray(_vao);
    _base = static_cast<GLint>(_stream.Write(_vertices.data(), _vertices.size() * sizeof(Vertex), sizeof(Vertex)));
}

// Draws the batches from first up to but not including last, and needs the program from UseProgram
// current. Depth writes go off so that blended quads do not hide later ones, and stay off:
// DrawDepth or the callers turn them on again.
void WorldCanvasRenderer::Draw(std::size_t first, std::size_t last) {
    glBindVertexArray(_vao);
    glActiveTexture(GL_TEXTURE0);

    // Colour, in order, blended over the scene.
    glUniform1f(_uniforms.alphaCutoff, COLOUR_CUTOFF);
    glDepthMask(GL_FALSE);
    for (std::size_t i = first; i < last; ++i) {
        glBindTexture(GL_TEXTURE_2D, _batches[i].texture);
        glDrawArrays(GL_TRIANGLES, _base + _batches[i].first, _batches[i].count);
        ++_stats.drawCalls;
        _draws->Count(_batches[i].count);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

// Textured quads go first because UseProgram's program is still current; the flat ones then need
// their own program and matrix. The colour mask is restored at the end, or later drawing would
// leave no colour.
void WorldCanvasRenderer::DrawDepth() {
    // Depth alone, where the order no longer matters: what is solid enough now hides whatever is
    // drawn later behind it. Textured quads keep only their texels past the cutoff.
    glBindVertexArray(_vao);
    glActiveTexture(GL_TEXTURE0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glUniform1f(_uniforms.alphaCutoff, DEPTH_CUTOFF);
    for (const Batch& batch : _depthBatches) {
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, _base + batch.first, batch.count);
        ++_stats.drawCalls;
        _draws->Count(batch.count);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!_solidDepth.empty()) {
        _depthProgram.Use();
        glUniformMatrix4fv(_depthViewProjection, 1, GL_FALSE, &_viewProjection[0][0]);
        const auto count = static_cast<GLsizei>(_solidDepth.size());
        glDrawArrays(GL_TRIANGLES, _base + _solidDepthFirst, count);
        ++_stats.drawCalls;
        _draws->Count(count);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
}

void WorldCanvasRenderer::UseProgram(const Camera& camera, const glm::mat4& viewProjection) {
    // The quads wind clockwise seen from the side Gather accepts, so with GL's default winding
    // back-face culling would drop them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up separately, so the target keeps its opacity: 0.5 over 1 stays 0.5 + 0.5 * 1 =
    // 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    const glm::vec3 cameraPosition = camera.GetTransform().Position();
    glUniformMatrix4fv(_uniforms.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    _viewProjection = viewProjection;
    glUniform3fv(_uniforms.cameraPosition, 1, &cameraPosition[0]);
    const glm::vec3 fogColor = camera.FogColor();
    glUniform3fv(_uniforms.fogColor, 1, &fogColor[0]);
    // A start of 10 and an end of 60 give 0.02 per unit; without fog the scale is 0.
    const float fogScale = camera.HasFog() ? 1.0f / (camera.FogEnd() - camera.FogStart()) : 0.0f;
    glUniform2f(_uniforms.fog, camera.FogStart(), fogScale);
    glUniform1i(_uniforms.texture, 0);
}

void WorldCanvasRenderer::Render(Runtime& runtime, const Camera& camera, const glm::mat4& viewProjection) {
    _stats = {};
    // Before any layout: a clear after quads were built would leave them with stale coordinates.
    _textures.DropFreed();
    Gather(runtime, camera.GetTransform().Position(), Frustum(viewProjection));
    _vertices.clear();
    _batches.clear();
    _solidDepth.clear();
    _texturedDepth.clear();
    _depthBatches.clear();
    // The largest value means no on-top canvas yet. The first one sets it to the batch count so
    // far; the min below turns an untouched value into the final batch count, so RenderOnTop finds
    // nothing.
    _onTopBatch = static_cast<std::size_t>(-1);
    for (const Shown& shown : _shown) {
        if (shown.onTop && _onTopBatch > _batches.size()) _onTopBatch = _batches.size();
        if (shown.onTop) ++_stats.onTop;
        _addingOnTop = shown.onTop;
        AddCanvas(*shown.canvas);
    }
    _onTopBatch = std::min(_onTopBatch, _batches.size());
    _stats.canvases = static_cast<int>(_shown.size());
    if (_batches.empty()) return;
    // Uploads the on-top quads too, so it comes before the return for frames that have only those.
    Upload();
    if (_onTopBatch == 0) return;

    UseProgram(camera, viewProjection);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(POLYGON_OFFSET_FACTOR, POLYGON_OFFSET_UNITS);
    Draw(0, _onTopBatch);
    DrawDepth();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void WorldCanvasRenderer::RenderOnTop(const Camera& camera, const glm::mat4& viewProjection) {
    if (_onTopBatch >= _batches.size()) return;
    UseProgram(camera, viewProjection);
    glDisable(GL_DEPTH_TEST);
    Draw(_onTopBatch, _batches.size());
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Draw left depth writes off, and a depth clear does nothing while they are.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
