#pragma once
// How each texture stage reads its texture: the stage's filter and addressing states turned into
// one OpenGL sampler per stage. A state still at 0 reads as the device's default: point
// filtering without mip levels, wrapped addressing.
#include "Platform/Device/DeviceTypes.h"

#include <array>
#include <cstdint>

namespace Platform {

class StageSamplers {
public:
    StageSamplers() = default;
    StageSamplers(const StageSamplers&) = delete;
    StageSamplers& operator=(const StageSamplers&) = delete;
    ~StageSamplers();

    void Create();
    // Sets each stage's sampler from its states; it is bound to the texture units of the stage's
    // 2-D and cube textures.
    void Apply(const uint32_t states[TEXTURE_STAGE_COUNT][TEXTURE_STAGE_STATE_COUNT]);

private:
    // The states a sampler follows: addressing U, V, W, the three filters and the LOD bias.
    static constexpr uint32_t SAMPLER_STATE_COUNT = TextureStageState::MIP_MAP_LOD_BIAS + 1;
    using SamplerStates = std::array<uint32_t, SAMPLER_STATE_COUNT>;
    void Set(uint32_t nStage, const SamplerStates& states);

    uint32_t m_nSamplers[TEXTURE_STAGE_COUNT] = {};
    // What each sampler was last set to; the device's states all start at 0.
    SamplerStates m_Applied[TEXTURE_STAGE_COUNT] = {};
};

} // namespace Platform
