#pragma once

namespace engine::shaders {

/// GLSL ES 3.00 sources of the renderer's programs. Mesh programs take optional defines
/// (SKINNED, WATER, SHADOW_PASS) prepended after the version line.
const char* MeshVertex();
const char* MeshFragment();
const char* ShadowFragment();
const char* SkyFragment();
const char* FullscreenVertex();
const char* ParticleVertex();
const char* ParticleFragment();
const char* LineFragment();
const char* BloomExtractFragment();
const char* BlurFragment();
const char* CompositeFragment();
const char* OverlayVertex();
const char* OverlayFragment();

} // namespace engine::shaders
