#pragma once
// How each texture stage reads its texture: the stage's filter and addressing states turned into
// one OpenGL sampler per stage. A state still at 0 reads as the device's default: point
// filtering without mip levels, wrapped addressing.
#include "Platform/Device/DeviceTypes.h"

#include <cstdint>

namespace Platform {

namespace TextureStageState {
constexpr uint32_t ADDRESS_U = 0;
constexpr uint32_t ADDRESS_V = 1;
constexpr uint32_t ADDRESS_W = 2;
constexpr uint32_t MAG_FILTER = 3;
constexpr uint32_t MIN_FILTER = 4;
constexpr uint32_t MIP_FILTER = 5;
constexpr uint32_t MIP_MAP_LOD_BIAS = 6; // the bits of a float
} // namespace TextureStageState

constexpr uint32_t TEXF_NONE = 0;
constexpr uint32_t TEXF_POINT = 1;
constexpr uint32_t TEXF_LINEAR = 2;
constexpr uint32_t TADDRESS_WRAP = 1;
constexpr uint32_t TADDRESS_MIRROR = 2;
constexpr uint32_t TADDRESS_CLAMP = 3;

class StageSamplers {
public:
    StageSamplers() = default;
    StageSamplers(const StageSamplers&) = delete;
    StageSamplers& operator=(const StageSamplers&) = delete;
    ~StageSamplers();

    void Create();
    // Sets each stage's sampler from its states and binds it to the texture unit of the stage.
    void Apply(const uint32_t states[TEXTURE_STAGE_COUNT][TEXTURE_STAGE_STATE_COUNT]);

private:
    uint32_t m_nSamplers[TEXTURE_STAGE_COUNT] = {};
};

} // namespace Platform
