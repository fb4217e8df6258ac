#include "Platform/Device/ShaderSlots.h"

#include "Platform/Device/DeviceReport.h"

#include <algorithm>
#include <string>

namespace Platform {

namespace {

// More words than any assembled shader of the console holds.
constexpr uint32_t MAX_CODE_WORDS = 0x10000;

bool ReadCode(const uint32_t* pCode, std::vector<uint32_t>& code)
{
    if (pCode == nullptr || pCode[0] == 0 || pCode[0] > MAX_CODE_WORDS)
        return false;
    code.assign(pCode + 1, pCode + 1 + pCode[0]);
    return true;
}

uint32_t SetConstants(std::vector<ShaderConstant>& constants, const char* pKind, uint32_t nRegister,
                      const float* pData, uint32_t nCount)
{
    if (pData == nullptr || nRegister >= constants.size() || nCount > constants.size() - nRegister)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "%s shader constants %u + %u are out of range", pKind,
                            static_cast<unsigned>(nRegister), static_cast<unsigned>(nCount));
    for (uint32_t i = 0; i < nCount; ++i)
        std::copy_n(pData + 4 * i, 4, constants[nRegister + i].begin());
    return RESULT_OK;
}

} // namespace

ShaderSlots::ShaderSlots()
    : m_VertexConstants(VERTEX_SHADER_CONSTANT_COUNT, ShaderConstant{}),
      m_PixelConstants(PIXEL_SHADER_CONSTANT_COUNT, ShaderConstant{})
{
}

uint32_t ShaderSlots::CreateVertexShader(std::span<const uint32_t> declaration, const uint32_t* pCode,
                                         uint32_t& hShader)
{
    hShader = INVALID_HANDLE;
    VertexShader shader;
    std::string sError;
    if (!LayoutFromDeclaration(declaration, shader.layout, sError))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "vertex shader refused: %s", sError.c_str());
    if (!ReadCode(pCode, shader.code))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "vertex shader refused: no code");
    hShader = m_VertexShaders.Add(std::move(shader));
    return RESULT_OK;
}

uint32_t ShaderSlots::DeleteVertexShader(uint32_t hShader)
{
    if (!m_VertexShaders.Remove(hShader))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "delete of unknown vertex shader 0x%08X",
                            static_cast<unsigned>(hShader));
    return RESULT_OK;
}

uint32_t ShaderSlots::CreatePixelShader(const uint32_t* pCode, uint32_t& hShader)
{
    hShader = INVALID_HANDLE;
    PixelShader shader;
    if (!ReadCode(pCode, shader.code))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "pixel shader refused: no code");
    hShader = m_PixelShaders.Add(std::move(shader));
    return RESULT_OK;
}

uint32_t ShaderSlots::DeletePixelShader(uint32_t hShader)
{
    if (!m_PixelShaders.Remove(hShader))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "delete of unknown pixel shader 0x%08X",
                            static_cast<unsigned>(hShader));
    return RESULT_OK;
}

uint32_t ShaderSlots::SetVertexShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount)
{
    return SetConstants(m_VertexConstants, "vertex", nRegister, pData, nCount);
}

uint32_t ShaderSlots::SetPixelShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount)
{
    return SetConstants(m_PixelConstants, "pixel", nRegister, pData, nCount);
}

} // namespace Platform
