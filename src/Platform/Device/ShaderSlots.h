#pragma once
// The device's vertex and pixel shaders by handle, with the constant registers they read.
// Assembled code is a block of 32-bit words whose first word counts the words after it.
#include "Platform/Device/HandleTable.h"
#include "Platform/Device/VertexLayout.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

struct VertexShader {
    VertexLayout layout;
    std::vector<uint32_t> code;
};

struct PixelShader {
    std::vector<uint32_t> code;
};

using ShaderConstant = std::array<float, 4>;

class ShaderSlots {
public:
    ShaderSlots();

    uint32_t CreateVertexShader(std::span<const uint32_t> declaration, const uint32_t* pCode, uint32_t& hShader);
    uint32_t DeleteVertexShader(uint32_t hShader);
    uint32_t CreatePixelShader(const uint32_t* pCode, uint32_t& hShader);
    uint32_t DeletePixelShader(uint32_t hShader);
    VertexShader* FindVertexShader(uint32_t hShader) { return m_VertexShaders.Find(hShader); }
    PixelShader* FindPixelShader(uint32_t hShader) { return m_PixelShaders.Find(hShader); }

    uint32_t SetVertexShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount);
    uint32_t SetPixelShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount);
    const ShaderConstant& GetVertexShaderConstant(uint32_t nRegister) const { return m_VertexConstants[nRegister]; }
    const ShaderConstant& GetPixelShaderConstant(uint32_t nRegister) const { return m_PixelConstants[nRegister]; }

private:
    HandleTable<VertexShader> m_VertexShaders;
    HandleTable<PixelShader> m_PixelShaders;
    std::vector<ShaderConstant> m_VertexConstants;
    std::vector<ShaderConstant> m_PixelConstants;
};

} // namespace Platform
