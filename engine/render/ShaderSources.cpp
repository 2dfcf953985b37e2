/*
 * Holds the GLSL text for meshes, sky, particles, lines, bloom and the overlay, as string literals
 * that callers must not free. No source has a version line, because ShaderProgram::Build puts it,
 * and the defines, in front. A stage's outputs must match the inputs of the stage it is linked
 * with by name and type, and the uniform names are what the C++ side looks up. Alpha links the
 * passes: opaque meshes and the sky write their glow there, BloomExtractFragment weights colour by
 * it, BlurFragment spreads a source image and CompositeFragment adds a bloom image to the scene.
 */
#include "engine/render/ShaderSources.h"

namespace engine::shaders {

// Attribute locations are fixed so that one vertex layout serves every mesh program:
// 0 position, 1 normal, 2 uv, 3 bone indices, 4 bone weights, 5..8 instance world matrix,
// 9 instance colour, 10 instance emission, 11 instance bone offset.

const char* MeshVertex() {
    // Each bone matrix fills four texels, one per column, in a texture 1024 texels wide. Bone 300
    // starts at texel 1200, which is column 176 of row 1; as 1024 divides by 4, no matrix is split
    // across rows. The weights are not normalised here, so they must add up to 1. A vertex whose
    // weights are all zero skips skinning, since a zero matrix would collapse it to a point. Water
    // height is computed from the world position, so instances that share an edge move together
    // there, by at most 0.22 + 0.15 + 0.07 = 0.44.
    return R"(precision highp float;
precision highp int;
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in uvec4 a_BoneIndex;
layout(location = 4) in vec4 a_BoneWeight;
layout(location = 5) in mat4 a_World;
layout(location = 9) in vec4 a_Color;
layout(location = 10) in vec4 a_Emission;
layout(location = 11) in uint a_BoneOffset;

uniform mat4 u_ViewProj;
uniform vec4 u_TexST;
uniform float u_Time;
#ifdef SKINNED
uniform highp sampler2D u_Bones;
mat4 Bone(uint i) {
    int t = int(i) * 4;
    ivec2 c = ivec2(t % 1024, t / 1024);
    return mat4(texelFetch(u_Bones, c, 0), texelFetch(u_Bones, c + ivec2(1, 0), 0),
                texelFetch(u_Bones, c + ivec2(2, 0), 0), texelFetch(u_Bones, c + ivec2(3, 0), 0));
}
#endif

out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out vec3 v_Emission;
out float v_Crest;

float Wave(vec2 p, float t) {
    return 0.22 * sin(p.x * 0.31 + t * 1.10) + 0.15 * sin(p.y * 0.47 - t * 1.37 + p.x * 0.21)
         + 0.07 * sin((p.x + p.y) * 1.13 + t * 2.30);
}

void main() {
    vec4 p = vec4(a_Position, 1.0);
    vec3 n = a_Normal;
#ifdef SKINNED
    float wsum = a_BoneWeight.x + a_BoneWeight.y + a_BoneWeight.z + a_BoneWeight.w;
    if (wsum > 0.0) {
        mat4 s = Bone(a_BoneOffset + a_BoneIndex.x) * a_BoneWeight.x + Bone(a_BoneOffset + a_BoneIndex.y) * a_BoneWeight.y
               + Bone(a_BoneOffset + a_BoneIndex.z) * a_BoneWeight.z + Bone(a_BoneOffset + a_BoneIndex.w) * a_BoneWeight.w;
        p = s * p;
        n = mat3(s) * n;
    }
#endif
    vec4 w = a_World * p;
    v_Crest = 0.0;
#ifdef WATER
    float h = Wave(w.xz, u_Time);
    w.y += h;
    v_Crest = h;
#endif
    v_WorldPos = w.xyz;
    v_Normal = mat3(a_World) * n;
    v_UV = a_UV * u_TexST.xy + u_TexST.zw;
    v_Color = a_Color;
    v_Emission = a_Emission.rgb;
    gl_Position = u_ViewProj * w;
}
)";
}

// Lighting is flat-shaded: FaceNormal takes the normal from the screen derivatives of the world
// position, so displaced water is lit by its moved surface although the vertex normal never tilts.
// The vertex normal only picks which side faces out; if it is nearly at right angles to the face,
// the camera's side wins. A face too small for a usable cross product falls back to the vertex
// normal, nudged so that a zero one can be normalised. Shoulder maps 1.0 to 0.75 + 0.25 * (1 -
// 1/e), about 0.91, leaving room for brighter values.
const char* MeshFragment() {
    // Shadow returns 1 for fully lit, also outside the map, so missing data never darkens
    // anything. It fades out over the last fifth of the range: with a distance of 50 it weakens
    // from 40 and is gone at 50. The sample point moves along the normal and the depth bias grows
    // at grazing light, both to stop a surface shadowing itself. u_Shadow.w is the tap count per
    // side: 3 gives offsets of -1, 0 and 1 steps and an average of nine, so it must be at least 1.
    // Fog comes after Shoulder, so distant surfaces reach exactly u_FogColor.
    return R"(precision highp float;
precision highp int;
precision highp sampler2DShadow;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Emission;
in float v_Crest;

uniform sampler2D u_Texture;
uniform int u_HasTexture;
uniform int u_Unlit;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_CameraPos;
uniform vec4 u_Fog;
uniform vec3 u_FogColor;
uniform vec3 u_SkyColor;
uniform mat4 u_ShadowMatrix;
uniform sampler2DShadow u_ShadowMap;
uniform vec4 u_Shadow;
uniform float u_ShadowDistance;
uniform float u_ShadowStrength;
uniform int u_Blended;

out vec4 o_Color;

// Keeps bright lit colours from clipping to white: linear up to 0.75, then a soft shoulder towards 1.
vec3 Shoulder(vec3 c) {
    vec3 over = max(c - 0.75, 0.0);
    return min(c, vec3(0.75)) + 0.25 * (1.0 - exp(-over / 0.25));
}

vec3 FaceNormal() {
    vec3 n = cross(dFdx(v_WorldPos), dFdy(v_WorldPos));
    float len = length(n);
    if (len < 1e-12) return normalize(v_Normal + vec3(0.0, 1e-6, 0.0));
    n /= len;
    float s = dot(n, v_Normal);
    if (abs(s) < 1e-5) s = dot(n, u_CameraPos - v_WorldPos);
    return s < 0.0 ? -n : n;
}

float Shadow(vec3 n, float ndl) {
    if (u_Shadow.x < 0.5) return 1.0;
    float dist = length(v_WorldPos - u_CameraPos);
    float fade = smoothstep(u_ShadowDistance * 0.8, u_ShadowDistance, dist);
    if (fade >= 1.0) return 1.0;
    vec3 wp = v_WorldPos + n * (u_Shadow.z * 1.5);
    vec3 c = (u_ShadowMatrix * vec4(wp, 1.0)).xyz;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float bias = u_Shadow.z * 0.02 * (1.0 + 2.0 * (1.0 - ndl));
    int taps = int(u_Shadow.w);
    float texel = u_Shadow.y;
    float sum = 0.0;
    float half_ = float(taps - 1) * 0.5;
    for (int y = 0; y < taps; ++y)
        for (int x = 0; x < taps; ++x)
            sum += texture(u_ShadowMap, vec3(c.xy + (vec2(float(x), float(y)) - half_) * texel, c.z - bias));
    return mix(sum / float(taps * taps), 1.0, fade);
}

void main() {
    vec4 base = v_Color;
    if (u_HasTexture != 0) base *= texture(u_Texture, v_UV);
    vec3 col;
    float glow = 0.0;
    if (u_Unlit != 0) {
        col = base.rgb;
    } else {
        vec3 n = FaceNormal();
        vec3 l = -u_LightDir;
        float ndl = max(dot(n, l), 0.0);
        float sh = ndl > 0.0 ? Shadow(n, ndl) : 1.0;
        float lit = ndl * mix(1.0, sh, u_ShadowStrength);
        vec3 amb = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
#ifdef WATER
        vec3 v = normalize(u_CameraPos - v_WorldPos);
        float fres = pow(1.0 - max(dot(n, v), 0.0), 4.0);
        vec3 body = base.rgb * (amb + u_LightColor * (0.35 + 0.65 * lit));
        body = mix(body, base.rgb * 1.35 + 0.12, smoothstep(0.12, 0.40, v_Crest) * 0.55);
        col = mix(body, u_SkyColor, fres * 0.55);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), 90.0) * 2.2 + pow(max(dot(n, h), 0.0), 12.0) * 0.12;
        col += u_LightColor * spec * sh;
        glow = clamp(spec * sh * 0.8, 0.0, 1.0);
        base.a = mix(base.a, 1.0, fres);
#else
        col = base.rgb * (amb + u_LightColor * lit);
#endif
    }
    glow = clamp(glow + max(v_Emission.r, max(v_Emission.g, v_Emission.b)) * 1.5, 0.0, 1.0);
    col = Shoulder(col + v_Emission);
    if (u_Fog.z > 0.5) {
        float d = length(v_WorldPos - u_CameraPos);
        float f = clamp((d - u_Fog.x) / max(u_Fog.y - u_Fog.x, 1e-3), 0.0, 1.0);
        col = mix(col, u_FogColor, f * f * (3.0 - 2.0 * f));
    }
    // Opaque surfaces keep their glow in alpha for the bloom pass; blended ones leave it as it was.
    o_Color = vec4(col, u_Blended != 0 ? base.a : glow);
}
)";
}

// The framebuffer made by ShadowMap::Prepare has no colour buffer, so this white goes nowhere
// there; what counts is the depth the rasteriser writes.
const char* ShadowFragment() {
    return R"(precision mediump float;
out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)";
}

// Positions are already clip coordinates, so no matrix is applied. SkyFragment reads v_Ndc to
// rebuild view rays, while the bloom passes read v_UV, which maps -1 to 0 and 1 to 1.
const char* FullscreenVertex() {
    return R"(precision highp float;
layout(location = 0) in vec2 a_Position;
out vec2 v_Ndc;
out vec2 v_UV;
void main() {
    v_Ndc = a_Position;
    v_UV = a_Position * 0.5 + 0.5;
    gl_Position = vec4(a_Position, 0.0, 1.0);
}
)";
}

// The pixel is projected back to the far plane, divided by w, and the camera position subtracted
// to get its view direction. u_LightDir must have unit length, as s is used as the cosine of the
// angle to the sun. The three powers of s add a tight core, a halo and a wide haze. The alpha
// limits 0.9997 and 0.9990 mean full glow within about 1.4 degrees of the sun's centre and none
// beyond about 2.6.
const char* SkyFragment() {
    return R"(precision highp float;
in vec2 v_Ndc;
uniform mat4 u_InvViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_SkyTop;
uniform vec3 u_SkyHorizon;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
out vec4 o_Color;
void main() {
    vec4 far = u_InvViewProj * vec4(v_Ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_CameraPos);
    float h = dir.y;
    float t = pow(smoothstep(-0.05, 0.65, h), 0.75);
    vec3 col = mix(u_SkyHorizon, u_SkyTop, t);
    col = mix(col, u_SkyHorizon * 0.93, smoothstep(0.0, -0.3, h));
    float s = max(dot(dir, -u_LightDir), 0.0);
    col += u_LightColor * (pow(s, 600.0) * 0.9 + pow(s, 24.0) * 0.18 + pow(s, 4.0) * 0.05);
    // Only the sun disc itself glows.
    o_Color = vec4(col, smoothstep(0.9990, 0.9997, s));
}
)";
}

// There is no model matrix, so vertices must arrive in world space. The outputs fit the inputs of
// both ParticleFragment and LineFragment.
const char* ParticleVertex() {
    return R"(precision highp float;
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProj;
out vec2 v_UV;
out vec4 v_Color;
out vec3 v_WorldPos;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    v_WorldPos = a_Position;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";
}

// Without a texture the quad becomes a round blob: r is 0 at the centre and 1 at the middle of
// each edge, alpha starts to fall at 0.45, and the core is mixed up to 35% towards white. Pixels
// below about one step of 8-bit alpha are discarded. Fog changes colour only, so a faded particle
// stays faded.
const char* ParticleFragment() {
    return R"(precision highp float;
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_WorldPos;
uniform sampler2D u_Texture;
uniform int u_HasTexture;
uniform vec3 u_CameraPos;
uniform vec4 u_Fog;
uniform vec3 u_FogColor;
out vec4 o_Color;
void main() {
    vec4 c = v_Color;
    if (u_HasTexture != 0) {
        c *= texture(u_Texture, v_UV);
    } else {
        float r = length(v_UV * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.45, 1.0, r);
        c.rgb = mix(c.rgb, vec3(1.0), (1.0 - smoothstep(0.0, 0.35, r)) * 0.35);
    }
    if (c.a < 0.004) discard;
    if (u_Fog.z > 0.5) {
        float d = length(v_WorldPos - u_CameraPos);
        float f = clamp((d - u_Fog.x) / max(u_Fog.y - u_Fog.x, 1e-3), 0.0, 1.0);
        c.rgb = mix(c.rgb, u_FogColor, f * f * (3.0 - 2.0 * f));
    }
    o_Color = c;
}
)";
}

// Here v_UV.x runs along the line and v_UV.y across it, from -1 to 1 with 0 in the middle; the
// texture lookup remaps y to 0..1. Each dash period is 60% drawn and 40% gap, so a u_DashLength of
// 2 draws 1.2 units and skips 0.8. A length of 0 gives a solid line and also avoids dividing by
// zero.
const char* LineFragment() {
    return R"(precision highp float;
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_WorldPos;
uniform sampler2D u_Texture;
uniform int u_HasTexture;
uniform float u_DashLength;
uniform int u_SoftEdges;
uniform vec3 u_CameraPos;
uniform vec4 u_Fog;
uniform vec3 u_FogColor;
out vec4 o_Color;
void main() {
    vec4 c = v_Color;
    float across = abs(v_UV.y);
    if (u_DashLength > 0.0) {
        float f = fract(v_UV.x / u_DashLength);
        if (f > 0.6) discard;
    }
    if (u_HasTexture != 0) c *= texture(u_Texture, vec2(v_UV.x, v_UV.y * 0.5 + 0.5));
    if (u_SoftEdges != 0) {
        c.a *= 1.0 - smoothstep(0.45, 1.0, across);
        c.rgb = mix(c.rgb, vec3(1.0), (1.0 - smoothstep(0.0, 0.4, across)) * 0.25);
    }
    if (c.a < 0.004) discard;
    if (u_Fog.z > 0.5) {
        float d = length(v_WorldPos - u_CameraPos);
        float f = clamp((d - u_Fog.x) / max(u_Fog.y - u_Fog.x, 1e-3), 0.0, 1.0);
        c.rgb = mix(c.rgb, u_FogColor, f * f * (3.0 - 2.0 * f));
    }
    o_Color = c;
}
)";
}

// Each of the four taps is multiplied by its own alpha before averaging, so a bright pixel without
// glow adds nothing to its neighbours. The threshold is a ramp, not a cut: with 0.6, a brightness
// of 0.8 gives 0.2 / 0.4 and keeps half its colour. The lower bound on the divisor covers a
// threshold of 1.
const char* BloomExtractFragment() {
    return R"(precision highp float;
in vec2 v_UV;
uniform sampler2D u_Source;
uniform vec2 u_TexelSize;
uniform float u_Threshold;
out vec4 o_Color;
void main() {
    // Alpha holds how much each pixel glows (emission, highlights, the sun); the rest never blooms.
    vec3 c = vec3(0.0);
    vec4 t;
    t = texture(u_Source, v_UV + u_TexelSize * vec2(-0.5, -0.5)); c += t.rgb * t.a;
    t = texture(u_Source, v_UV + u_TexelSize * vec2(0.5, -0.5)); c += t.rgb * t.a;
    t = texture(u_Source, v_UV + u_TexelSize * vec2(-0.5, 0.5)); c += t.rgb * t.a;
    t = texture(u_Source, v_UV + u_TexelSize * vec2(0.5, 0.5)); c += t.rgb * t.a;
    c *= 0.25;
    float bright = max(c.r, max(c.g, c.b));
    float soft = clamp((bright - u_Threshold) / max(1.0 - u_Threshold, 1e-3), 0.0, 1.0);
    o_Color = vec4(c * soft, 1.0);
}
)";
}

// Blurs along one axis, so a full blur takes two passes with different u_Direction values. The
// offsets fall between texels: with linear filtering and a direction of one texel, 1.38 blends
// texels 1 and 2, and 3.23 blends 3 and 4, so five fetches cover nine texels. The weights, 0.227 +
// 2 * 0.316 + 2 * 0.070, add up to 1, which keeps the brightness unchanged.
const char* BlurFragment() {
    return R"(precision highp float;
in vec2 v_UV;
uniform sampler2D u_Source;
uniform vec2 u_Direction;
out vec4 o_Color;
void main() {
    vec3 c = texture(u_Source, v_UV).rgb * 0.2270270;
    c += texture(u_Source, v_UV + u_Direction * 1.3846154).rgb * 0.3162162;
    c += texture(u_Source, v_UV - u_Direction * 1.3846154).rgb * 0.3162162;
    c += texture(u_Source, v_UV + u_Direction * 3.2307692).rgb * 0.0702703;
    c += texture(u_Source, v_UV - u_Direction * 3.2307692).rgb * 0.0702703;
    o_Color = vec4(c, 1.0);
}
)";
}

// Scene alpha holds glow rather than opacity, so it is replaced by 1 here. At zero intensity the
// bloom texture is not sampled.
const char* CompositeFragment() {
    return R"(precision highp float;
in vec2 v_UV;
uniform sampler2D u_Scene;
uniform sampler2D u_Bloom;
uniform float u_BloomIntensity;
out vec4 o_Color;
void main() {
    vec3 c = texture(u_Scene, v_UV).rgb;
    if (u_BloomIntensity > 0.0) c += texture(u_Bloom, v_UV).rgb * u_BloomIntensity;
    o_Color = vec4(c, 1.0);
}
)";
}

// Positions are in the units of u_ScreenSize and map to clip space without flipping y: on an 800
// by 600 screen, x = 200 becomes -0.5, and y = 0 is the bottom edge in clip space.
const char* OverlayVertex() {
    return R"(precision highp float;
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_ScreenSize;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = vec4(a_Position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// The vertex colour tints the texture, or stands alone without one. Alpha passes through and
// nothing is discarded, so transparency depends on the blend state.
const char* OverlayFragment() {
    return R"(precision highp float;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_Texture;
uniform int u_HasTexture;
out vec4 o_Color;
void main() {
    vec4 c = v_Color;
    if (u_HasTexture != 0) c *= texture(u_Texture, v_UV);
    o_Color = c;
}
)";
}

} // namespace engine::shaders
