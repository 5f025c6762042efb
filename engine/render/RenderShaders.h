#pragma once
// GLSL ES 3.00 sources of the renderer's programs, kept together so the lighting and fog
// maths can be read in one place. Vertex attribute locations match Renderer's layout.
namespace engine::shaders {

// Per vertex: position, face normal. Per instance: model matrix, normal matrix, colour.
inline constexpr const char* MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormalMatrix0;
layout(location = 7) in vec3 aNormalMatrix1;
layout(location = 8) in vec3 aNormalMatrix2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
flat out vec3 vNormal;
flat out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Lambert from one directional light plus ambient, then linear fog by distance.
inline constexpr const char* MESH_FRAGMENT = R"(#version 300 es
precision highp float;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
flat in vec3 vNormal;
flat in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

// One triangle over the whole screen at the far plane, so it only fills what the meshes
// left empty. Each corner carries its view ray; the gradient follows the ray's height, so
// the horizon stays put when the camera tilts.
inline constexpr const char* SKY_VERTEX = R"(#version 300 es
uniform mat4 uInverseViewRotationProjection;
out vec4 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vRay = uInverseViewRotationProjection * vec4(corner, 1.0, 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT = R"(#version 300 es
precision highp float;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
in vec4 vRay;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(vRay.xyz / vRay.w);
    // Eased at both ends: no visible seam at the horizon, a settled blue overhead.
    float height = smoothstep(-0.1, 0.45, ray.y);
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, height), 1.0);
}
)";

// Camera-facing quads, one instance per particle: centre, size and colour per instance, the
// corner from the vertex id (a four-vertex strip). Fogged like the meshes so a burst far
// down the track does not glow through the haze.
inline constexpr const char* PARTICLE_VERTEX = R"(#version 300 es
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec2 vCorner;
out vec4 vColor;
out float vFog;
void main() {
    vCorner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 world = aCenterSize.xyz + (uCameraRight * vCorner.x + uCameraUp * vCorner.y) * (0.5 * aCenterSize.w);
    vColor = aColor;
    vFog = clamp((distance(aCenterSize.xyz, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The sprite is made here rather than read from a texture: a solid core that softens to
// nothing at the rim, with a slightly brighter centre so bursts read as light, not discs.
inline constexpr const char* PARTICLE_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform vec3 uFogColor;
in vec2 vCorner;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.45, 1.0, r));
    if (alpha <= 0.003) discard;
    vec3 rgb = mix(vColor.rgb, vec3(1.0), 0.35 * (1.0 - smoothstep(0.0, 0.35, r)));
    fragColor = vec4(mix(rgb, uFogColor, vFog), alpha);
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

}  // namespace engine::shaders
