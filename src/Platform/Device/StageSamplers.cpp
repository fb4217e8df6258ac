/*
 * Turns the filter and addressing states of each texture stage into the parameters of one OpenGL
 * sampler per stage. Create comes first, with a current context: it makes the samplers, binds them
 * and writes their starting settings. Apply then compares the incoming states with m_Applied and
 * calls Set only for stages that differ, so repeated states cost no GL calls.
 */
#include "Platform/Device/StageSamplers.h"

#include "Platform/Display/Gl.h"
#include "Platform/ShaderAssembler/ShaderGlsl.h"

#include <algorithm>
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

// OpenGL holds the minifying filter and the mip filter in one value, so the pair is combined here:
// linear nMin with TEXF_POINT mips gives GL_LINEAR_MIPMAP_NEAREST. An nMin above TEXF_LINEAR also
// counts as linear.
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

void StageSamplers::Create()
{
    glCreateSamplers(TEXTURE_STAGE_COUNT, m_nSamplers);
    // Each stage keeps its sampler: only the sampler's settings change from draw to draw.
    for (uint32_t nStage = 0; nStage < TEXTURE_STAGE_COUNT; ++nStage) {
        glBindSampler(nStage, m_nSamplers[nStage]);
        glBindSampler(nStage + CUBE_TEXTURE_UNIT_BASE, m_nSamplers[nStage]);
        // A new sampler has OpenGL's own defaults, not the all-zero states m_Applied starts with.
        // Without this call Apply would see no difference for zero states and leave those defaults
        // in place.
        Set(nStage, m_Applied[nStage]);
    }
}

void StageSamplers::Apply(const uint32_t states[TEXTURE_STAGE_COUNT][TEXTURE_STAGE_STATE_COUNT])
{
    for (uint32_t nStage = 0; nStage < TEXTURE_STAGE_COUNT; ++nStage) {
        SamplerStates current;
        // Only the leading states matter to a sampler, so a change to a later stage state does not
        // cause an update.
        std::copy_n(states[nStage], SAMPLER_STATE_COUNT, current.begin());
        if (current != m_Applied[nStage]) {
            Set(nStage, current);
            m_Applied[nStage] = current;
        }
    }
}

void StageSamplers::Set(uint32_t nStage, const SamplerStates& states)
{
    using namespace TextureStageState;
    const GLuint nSampler = m_nSamplers[nStage];
    glSamplerParameteri(nSampler, GL_TEXTURE_WRAP_S, Addressing(states[ADDRESS_U]));
    glSamplerParameteri(nSampler, GL_TEXTURE_WRAP_T, Addressing(states[ADDRESS_V]));
    glSamplerParameteri(nSampler, GL_TEXTURE_WRAP_R, Addressing(states[ADDRESS_W]));
    glSamplerParameteri(nSampler, GL_TEXTURE_MAG_FILTER, states[MAG_FILTER] >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(nSampler, GL_TEXTURE_MIN_FILTER, MinFilter(states[MIN_FILTER], states[MIP_FILTER]));
    // The bias is a float whose bits are stored in the integer state, so it is reinterpreted, not
    // converted.
    glSamplerParameterf(nSampler, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(states[MIP_MAP_LOD_BIAS]));
}

} // namespace Platform
