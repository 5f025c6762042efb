#pragma once
// GLSL ES 3.00 sources of the renderer's programs, kept together so the lighting and fog
// maths can be read in one place. Vertex attribute locations match Renderer's layout.
namespace engine::shaders {

// What both mesh vertex shaders share: the inputs, the light, the model matrix and the
// normals' matrix. Each program is built from it and its own main part below, which starts by
// reading its instance. A draw takes several instances of a shape from one mesh holding as many
// copies of it: aCopy is the vertex's copy, which picks its instance in the draw's block of
// instance data (four vec4 each: the model matrix's top three rows, then the colour). The
// block's length is Renderer::BLOCK_VEC4S.
inline constexpr const char* MESH_VERTEX_SHARED = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCopy;
layout(std140) uniform Instances {
    vec4 uInstances[1024];
};
vec4 modelRow0;
vec4 modelRow1;
vec4 modelRow2;
vec4 instanceColor;
void ReadInstance() {
    int i = 4 * int(aCopy);
    modelRow0 = uInstances[i];
    modelRow1 = uInstances[i + 1];
    modelRow2 = uInstances[i + 2];
    instanceColor = uInstances[i + 3];
}
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
flat out vec4 vColor;
// The model matrix's last row is always (0, 0, 0, 1): only the first three come in.
vec3 ModelTimes(vec4 p) { return vec3(dot(modelRow0, p), dot(modelRow1, p), dot(modelRow2, p)); }
// The inverse transpose of the model's 3x3 part, up to its determinant: its cofactors, which
// the rows' cross products give. The renderer hands no mirrored model (it draws a mirrored
// shape as its unmirrored twin), so the determinant is positive and the normal points out.
vec3 WorldNormal(vec3 local) {
    vec3 r0 = modelRow0.xyz, r1 = modelRow1.xyz, r2 = modelRow2.xyz;
    return normalize(vec3(dot(cross(r1, r2), local), dot(cross(r2, r0), local), dot(cross(r0, r1), local)));
}
)";

// Per vertex: position, face normal. Per instance: the model matrix's top three rows, colour
// (the normals' matrix is worked out here, not read).
// Every vertex of a triangle carries the face's normal, so the face's light is worked out
// here, once per vertex instead of once per pixel, and handed on flat. So is the fog, for the
// shapes the renderer gives this program: those wholly nearer than the fog's start, where it
// is nothing anywhere, and small ones, whose faces are too small for the fog to change across
// them by a step of colour. The pixels only write what they are handed. Others take
// MESH_FOGGED_*, which keep the fog per pixel. uFog is (start, 1 / (end - start)).
inline constexpr const char* MESH_VERTEX_MAIN = R"(
uniform vec3 uFogColor;
uniform vec2 uFog;
void main() {
    ReadInstance();
    vec4 world = vec4(ModelTimes(vec4(aPosition, 1.0)), 1.0);
    vec3 n = WorldNormal(aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float fog = clamp((distance(world.xyz, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    vColor = vec4(mix(instanceColor.rgb * (uAmbient + uLightColor * diffuse), uFogColor, fog), instanceColor.a);
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* MESH_FRAGMENT = R"(#version 300 es
precision mediump float;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The same light; the fog by each pixel's own distance.
inline constexpr const char* MESH_FOGGED_VERTEX_MAIN = R"(
out vec3 vFromCamera;
void main() {
    ReadInstance();
    vec4 world = vec4(ModelTimes(vec4(aPosition, 1.0)), 1.0);
    vFromCamera = world.xyz - uCameraPosition;
    vec3 n = WorldNormal(aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vColor = vec4(instanceColor.rgb * (uAmbient + uLightColor * diffuse), instanceColor.a);
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* MESH_FOGGED_FRAGMENT = R"(#version 300 es
precision highp float;
uniform vec3 uFogColor;
uniform vec2 uFog;
flat in vec4 vColor;
in vec3 vFromCamera;
out vec4 fragColor;
void main() {
    float fog = clamp((length(vFromCamera) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

// A grid over the whole screen at the far plane, so it only fills what the meshes left
// empty. The gradient follows each corner's view ray (so the horizon stays put when the
// camera tilts) and is worked out at the corners: the pixels only blend between them, which a
// gradient this smooth cannot tell from working it out per pixel. Below the gradient's foot
// the sky is the horizon colour the frame was cleared to, so cells wholly below it are
// collapsed to nothing and cost no pixels. uGrid is the number of columns and rows; each cell
// is six vertices, all made from the vertex id.
inline constexpr const char* SKY_VERTEX = R"(#version 300 es
uniform ivec2 uGrid;
uniform mat4 uInverseViewRotationProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec3 vColor;
const float FOOT = -0.1;
const float TOP = 0.45;
vec2 Corner(ivec2 grid) { return vec2(grid) / vec2(uGrid) * 2.0 - 1.0; }
float Height(ivec2 grid) {
    vec4 ray = uInverseViewRotationProjection * vec4(Corner(grid), 1.0, 1.0);
    return normalize(ray.xyz / ray.w).y;
}
void main() {
    const ivec2 CORNERS[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    int cell = gl_VertexID / 6;
    ivec2 origin = ivec2(cell % uGrid.x, cell / uGrid.x);
    ivec2 grid = origin + CORNERS[gl_VertexID - cell * 6];
    float highest = max(max(Height(origin), Height(origin + ivec2(1, 0))),
                        max(Height(origin + ivec2(0, 1)), Height(origin + ivec2(1, 1))));
    // Eased at both ends: no visible seam at the horizon, a settled blue overhead.
    vColor = mix(uSkyHorizon, uSkyTop, smoothstep(FOOT, TOP, Height(grid)));
    gl_Position = highest <= FOOT ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(Corner(grid), 1.0, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Camera-facing squares, four corners each, all from the vertex id (the index drawn): its
// particle's centre, size and colour from the draw's block of particles (two vec4 each; the
// block's length is Renderer::BLOCK_VEC4S), its corner in the square from the rest. The sprite
// is empty past r = 1, so the square round that circle draws all of it; a polygon closer to the
// circle would spare the corners' pixels, but a software rasteriser shades the blocks of pixels
// along every inner edge once for each triangle that touches them, and on sprites a few dozen
// pixels across the octagon's five inner edges cost more than the square's corners. Fogged like
// the meshes so a burst far down the track does not glow through the haze. Everything that is
// the same all over the sprite is worked out here once and handed on flat: the fogged colour at
// its rim with its alpha, and what the bright core adds at the centre, (1 - colour) * 0.35 faded
// by the same fog, so that rim + lift * core is the fogged mix of the colour lifted towards white.
// The square spans the camera's right and up, so it lies square to the view and the screen shows
// its disc as an exact circle: the pixels find how far they are from the centre from their own
// window position, the centre's and the radius in pixels, all handed on flat, where a
// perspective-interpolated varying would cost a software rasteriser a division per pixel.
// uScreen is half the viewport's width and height in pixels, then the pixels one world unit
// spans one unit in front of the camera.
inline constexpr const char* PARTICLE_VERTEX = R"(#version 300 es
layout(std140) uniform Instances {
    vec4 uInstances[1024];
};
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uScreen;
flat out vec2 vCentre;
flat out float vInverseRadius;
flat out vec4 vRim;
flat out vec3 vLift;
// Corners of the square round the unit circle, in strip order.
const vec2 CORNERS[4] = vec2[4](vec2(1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, -1.0), vec2(-1.0, 1.0));
void main() {
    int particle = gl_VertexID / 4;
    vec4 centerSize = uInstances[2 * particle];
    vec4 color = uInstances[2 * particle + 1];
    vec2 corner = CORNERS[gl_VertexID - 4 * particle];
    vec3 world = centerSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (0.5 * centerSize.w);
    // Every corner lies as far in front of the camera as the centre: one w for the whole square.
    vec4 centre = uViewProjection * vec4(centerSize.xyz, 1.0);
    vCentre = (centre.xy / centre.w + 1.0) * uScreen.xy;
    vInverseRadius = centre.w / (0.5 * centerSize.w * uScreen.z);
    float fog = clamp((distance(centerSize.xyz, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    vRim = vec4(mix(color.rgb, uFogColor, fog), color.a);
    vLift = 0.35 * (1.0 - color.rgb) * (1.0 - fog);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The sprite is made here rather than read from a texture: a solid core that softens to
// nothing at the rim, with a slightly brighter centre so bursts read as light, not discs.
// Nothing is discarded: past the rim the alpha is nought and the blend leaves the pixel as it
// was, and a discard costs a software rasteriser more than the blend it would spare. Window
// positions are highp: mediump could not tell one pixel from the next across a phone's screen.
inline constexpr const char* PARTICLE_FRAGMENT = R"(#version 300 es
precision mediump float;
flat in highp vec2 vCentre;
flat in highp float vInverseRadius;
flat in vec4 vRim;
flat in vec3 vLift;
out vec4 fragColor;
void main() {
    highp vec2 fromCentre = (gl_FragCoord.xy - vCentre) * vInverseRadius;
    float r = length(fromCentre);
    float alpha = vRim.a * (1.0 - smoothstep(0.45, 1.0, r));
    fragColor = vec4(vRim.rgb + vLift * (1.0 - smoothstep(0.0, 0.35, r)), alpha);
}
)";

// Screen-space textured quads in pixels from the bottom-left (the UI and the readout), tinted
// per vertex; flat rectangles sample a white texel. Texture coordinates are highp: in a 2048
// atlas, mediump would miss the texel.
inline constexpr const char* OVERLAY_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out highp vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* OVERLAY_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in highp vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// World-space UI: quads already placed in the world on the CPU, textured from the UI atlas (a
// glyph, a sprite, or its white block for flat images) and tinted, fogged like the meshes so a gate's
// banner far down the track fades into the haze with its gate. The cutoff drops texels too
// faint to count: nearly nothing in the colour pass, half opacity in the depth pass.
inline constexpr const char* WORLD_UI_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out highp vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFog = clamp((distance(aPosition, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* WORLD_UI_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform float uAlphaCutoff;
in highp vec2 vUv;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    if (color.a <= uAlphaCutoff) discard;
    fragColor = vec4(mix(color.rgb, uFogColor, vFog), color.a);
}
)";

// The depth of world-space quads opaque enough all over (flat images): nothing to read and
// nothing to discard, so a software rasteriser tests and writes depth alone. Linked with
// WORLD_UI_VERTEX, so the depth is the same to the bit as the textured quads'.
inline constexpr const char* WORLD_UI_DEPTH_FRAGMENT = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

}  // namespace engine::shaders
