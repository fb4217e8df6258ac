#pragma once
// How each texture stage reads its texture: the stage's filter and addressing states turned into
// one OpenGL sampler per stage. A state still at 0 reads as the device's default: point
// filtering without mip levels, wrapped addressing.
#include "Platform/Device/DeviceTypes.h"

#include <cstdint>

namespace Platform {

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
