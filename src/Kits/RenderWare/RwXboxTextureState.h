#pragma once
// The console driver's texture bindings: the texture and the texture-stage states of each stage,
// passed to the device only when they differ from what it has. RwXboxRenderStateSetTexture binds
// a kit texture: its device texture (made from its image at its first binding), its filter and
// addressing as stage states and, on stage 0, alpha blending switched on when the texture has
// transparent texels.
#include <cstdint>

struct RwTexture;

// hTexture: the device's texture handle, 0 for none.
void RwXboxSetCachedTexture(uint32_t nStage, uint32_t hTexture);
void RwXboxSetCachedTextureStageState(uint32_t nStage, uint32_t nState, uint32_t nValue);
// NULL unbinds the stage.
void RwXboxRenderStateSetTexture(RwTexture* pTexture, uint32_t nStage);

// The texture's device texture, made from its image when it has none yet; 0 for a texture without
// pixels or when the device refuses it.
uint32_t _rwTextureGetDeviceTexture(RwTexture* pTexture);
// The texture's part when it dies.
void _rwTextureReleaseDeviceTexture(RwTexture* pTexture);
