#pragma once

namespace engine {
// GLSL sources of the renderer, written once in the subset that desktop GLSL 3.30 and GLSL ES
// 3.00 share (no geometry shaders, no texture arrays of shadow maps, explicit locations only on
// vertex inputs, precision only where ES needs it). GlShader puts the dialect's prelude before
// them.

namespace GlShaderSources {

// Lit and unlit meshes, vertical fog. Mode: 0 lit, 1 unlit, 2 vertical fog. Meshes are flat
// shaded and the light is directional, so the light of a face is the same at each of its
// vertices: all lighting and fog is worked out per vertex, and a pixel only blends the lit and
// the shadowed colour by one shadow-map tap. That keeps the per-pixel cost low enough for
// software rasterisers and small phone GPUs alike.
inline const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
// Per instance: meshes that share a mesh and a material draw in one call.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMat;
layout(location = 11) in vec4 aTint;  // the material's colour, which instances of one batch may differ in
uniform mat4 uViewProj;
uniform mat4 uLightVP;
uniform int uMode;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform vec3 uCamPos;
uniform vec3 uFogParams;  // start, end, on
uniform vec2 uVFog;       // bottom (local y), height (local units)
out vec3 vLit;
out vec3 vShadowed;
out float vAlpha;
out float vFog;
out vec2 vUv;
out vec4 vLightPos;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vec4 base = aTint * aColor;
    vec3 lit = base.rgb;
    vec3 shadowed = base.rgb;
    vAlpha = base.a;
    if (uMode == 0) {
        vec3 n = normalize(aNormalMat * aNormal);
        float ndl = max(dot(n, -uLightDir), 0.0);
        vec3 direct = uLightColor * ndl;
        lit = base.rgb * (uAmbient + direct);
        shadowed = base.rgb * (uAmbient + direct * (1.0 - uShadowStrength));
    } else if (uMode == 2) {
        vAlpha *= clamp(1.0 - (aPos.y - uVFog.x) / max(uVFog.y, 0.0001), 0.0, 1.0);
    }
    vLit = lit + uEmission;
    vShadowed = shadowed + uEmission;
    vFog = 1.0;
    if (uFogParams.z > 0.5)
        vFog = clamp((uFogParams.y - length(w.xyz - uCamPos)) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
    vUv = aUv;
    vLightPos = uLightVP * w;
    gl_Position = uViewProj * w;
}
)";

inline const char* kMeshFS = R"(
in vec3 vLit;
in vec3 vShadowed;
in float vAlpha;
in float vFog;
in vec2 vUv;
in vec4 vLightPos;
uniform int uShadowOn;
uniform lowp sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform int uHasTex;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    vec3 rgb = vLit;
    float alpha = vAlpha;
#ifndef UNSHADOWED
    // (The unshadowed variant draws meshes that lie wholly outside the shadow map's box: a
    // software rasteriser pays for the filtered lookup on every pixel whatever the branch.)
    if (uShadowOn != 0) {
        vec3 p = vLightPos.xyz * 0.5 + 0.5;  // orthographic light: w is 1
        // One hardware-filtered tap: the linear compare blends the four nearest texels, which
        // keeps the edges from crawling while the camera moves.
        if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
            rgb = mix(vShadowed, vLit, texture(uShadowMap, p));
    }
#endif
    if (uHasTex != 0) {
        vec4 t = texture(uMainTex, vUv);
        rgb *= t.rgb;
        alpha *= t.a;
    }
#ifdef BLENDED
    // Only the blended variant may drop pixels: a shader that can discard loses the early
    // depth test, which the opaque pass lives on.
    if (alpha < 0.004) discard;
#endif
    fragColor = vec4(min(mix(uFogColor, rgb, vFog), vec3(1.0)), alpha);
}
)";

inline const char* kDepthVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * (aModel * vec4(aPos, 1.0)); }
)";

inline const char* kDepthFS = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky: one triangle over the screen at the far plane; the view ray of each pixel picks
// the gradient colour by its height.
inline const char* kSkyVS = R"(
uniform vec3 uForward;
uniform vec3 uRight;   // scaled by tan(fov/2) * aspect
uniform vec3 uUp;      // scaled by tan(fov/2)
uniform vec3 uTopA;
uniform vec3 uHorizonA;
uniform vec3 uBottomA;
uniform vec3 uTopB;
uniform vec3 uHorizonB;
uniform vec3 uBottomB;
uniform float uBlend;
uniform ivec2 uGrid;   // columns, rows
out vec3 vColor;
vec3 Gradient(vec3 top, vec3 horizon, vec3 bottom, float y) {
    return y >= 0.0 ? mix(horizon, top, pow(y, 0.55)) : mix(horizon, bottom, pow(-y, 0.55));
}
void main() {
    // Six vertices per cell, cells row by row over the whole screen.
    int cell = gl_VertexID / 6, corner = gl_VertexID - cell * 6;
    int cx = cell - (cell / uGrid.x) * uGrid.x, cy = cell / uGrid.x;
    const ivec2 offs[6] = ivec2[6](ivec2(0, 0), ivec2(0, 1), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(1, 0));
    vec2 p = vec2(ivec2(cx, cy) + offs[corner]) / vec2(uGrid) * 2.0 - 1.0;
    vec3 dir = normalize(uForward + uRight * p.x + uUp * p.y);
    vec3 a = Gradient(uTopA, uHorizonA, uBottomA, dir.y);
    vec3 b = Gradient(uTopB, uHorizonB, uBottomB, dir.y);
    vColor = mix(a, b, clamp(uBlend, 0.0, 1.0));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline const char* kSkyFS = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Particles and world-space text: pre-transformed world vertices.
inline const char* kBillboardVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in float aEdge;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
flat out vec4 vOutline;
flat out float vEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vEdge = aEdge;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Mode 0: soft round particle; 1: particle texture; 2: SDF text with outline.
inline const char* kBillboardFS = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
flat in vec4 vOutline;  // rim colour
flat in float vEdge;    // distance value of the rim's outer edge (0.5 = no rim)
uniform int uMode;
uniform sampler2D uTex;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 0) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp((1.0 - r) * 2.5, 0.0, 1.0);
    } else if (uMode == 1) {
        c *= texture(uTex, vUv);
    } else {
        float d = texture(uTex, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.002);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float rim = smoothstep(vEdge - w, vEdge + w, d);
        vec4 o = vec4(vOutline.rgb, vOutline.a * rim);
        c = vec4(mix(o.rgb, c.rgb, fill), c.a * fill + o.a * (1.0 - fill));
    }
    if (uFogParams.z > 0.5) {
        float d = length(vWorld - uCamPos);
        float f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    if (c.a < 0.003) discard;
    fragColor = c;
}
)";

// The interface: one batched pass. Modes: 0 colour, 1 texture, 2 SDF text, plus a radial
// fill test when uRadial-like parameters are set per vertex.
inline const char* kUiVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec4 aRadii;
layout(location = 6) in vec4 aParams;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vRadii;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalf = aHalf;
    vRadii = aRadii;
    vParams = aParams;
    gl_Position = uProj * vec4(aPos, 1.0);
}
)";

inline const char* kUiFS = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vRadii;   // top-left, top-right, bottom-right, bottom-left
flat in vec4 vParams;  // mode, radial amount (<0 none), radial start angle, direction
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    int mode = int(vParams.x + 0.5);
    vec4 c = vColor;
    if (mode == 1) {
        c *= texture(uTex, vUv);
    } else if (mode == 2 || mode == 3) {
        float d = texture(uTex, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.002);
        float edge = mode == 3 ? 0.44 : 0.5;  // 3 thickens for a bold look
        c.a *= smoothstep(edge - w, edge + w, d);
    }
    if (mode != 2 && mode != 3) {
        // Rounded corners by signed distance, a pixel of smoothing on the edge.
        vec2 p = vLocal;
        float r = p.x < 0.0 ? (p.y > 0.0 ? vRadii.x : vRadii.w) : (p.y > 0.0 ? vRadii.y : vRadii.z);
        if (r > 0.0) {
            vec2 q = abs(p) - vHalf + vec2(r);
            float dist = min(max(q.x, q.y), 0.0) + length(max(q, vec2(0.0))) - r;
            c.a *= clamp(0.5 - dist, 0.0, 1.0);
        }
        if (vParams.y >= 0.0) {
            // Radial fill: the visible sweep starts at vParams.z and runs clockwise (w = 1)
            // or counter-clockwise (w = -1).
            float a = atan(p.y, p.x);
            float rel = (vParams.z - a) * vParams.w;
            rel = mod(rel, 6.2831853);
            if (rel > vParams.y * 6.2831853) c.a = 0.0;
        }
    }
    if (c.a < 0.002) discard;
    fragColor = c;
}
)";

}  // namespace GlShaderSources

}  // namespace engine
