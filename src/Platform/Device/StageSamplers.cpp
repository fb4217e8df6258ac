#include "Platform/Device/StageSamplers.h"

#include "Platform/Display/Gl.h"

#include <bit>

namespace Platform {

namespace {

GLint Addressing(uint32_t nValue)
{
    switch (nValue) {
    case TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case TADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

GLint MinFilter(uint32_t nMin, uint32_t nMip)
{
    const bool bLinear = nMin >= TEXF_LINEAR;
    switch (nMip) {
    case TEXF_NONE: return bLinear ? GL_LINEAR : GL_NEAREST;
    case TEXF_POINT: return bLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default: return bLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

} // namespace

StageSamplers::~StageSamplers()
{
    if (m_nSamplers[0] != 0)
        glDeleteSamplers(TEXTURE_STAGE_COUNT, m_nSamplers);
}

void StageSamplers::Create() { glCreateSamplers(TEXTURE_STAGE_COUNT, m_nSamplers); }

void StageSamplers::Apply(const uint32_t states[TEXTURE_STAGE_COUNT][TEXTURE_STAGE_STATE_COUNT])
{
    using namespace TextureStageState;
    for (uint32_t nStage = 0; nStage < TEXTURE_STAGE_COUNT; ++nStage) {
        const uint32_t* pStates = states[nStage];
        const GLuint nSampler = m_nSamplers[nStage];
        glSamplerParameteri(nSampler, GL_TEXTURE_WRAP_S, Addressing(pStates[ADDRESS_U]));
        glSamplerParameteri(nSampler, GL_TEXTURE_WRAP_T, Addressing(pStates[ADDRESS_V]));
        glSamplerParameteri(nSampler, GL_TEXTURE_WRAP_R, Addressing(pStates[ADDRESS_W]));
        glSamplerParameteri(nSampler, GL_TEXTURE_MAG_FILTER, pStates[MAG_FILTER] >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(nSampler, GL_TEXTURE_MIN_FILTER, MinFilter(pStates[MIN_FILTER], pStates[MIP_FILTER]));
        glSamplerParameterf(nSampler, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(pStates[MIP_MAP_LOD_BIAS]));
        glBindSampler(nStage, nSampler);
    }
}

} // namespace Platform
