#pragma once
// The device's vertex and pixel shaders by handle, with the constant registers they read.
// Assembled code is a block of 32-bit words whose first word counts the words after it
// (Platform/ShaderAssembler/ShaderCode.h); each shader is translated to GLSL and compiled when
// it is created, and a vertex shader is linked with each pixel shader it draws with.
#include "Platform/Device/HandleTable.h"
#include "Platform/Device/VertexLayout.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <span>
#include <utility>
#include <vector>

namespace Platform {

struct VertexShader {
    VertexLayout layout;
    std::vector<uint32_t> code;
    uint32_t nGlShader = 0;
};

struct PixelShader {
    std::vector<uint32_t> code;
    uint32_t nGlShader = 0;
};

// A vertex shader linked with a pixel shader, and where its constants go.
struct LinkedShaders {
    uint32_t nProgram = 0;
    int nVertexConstants = -1;
    int nPixelConstants = -1;
    int nTextured = -1; // without a pixel shader: whether stage 0 has a texture
    int nCubeStages = -1;
    int nFog = -1;
};

using ShaderConstant = std::array<float, 4>;

class ShaderSlots {
public:
    ShaderSlots();
    ShaderSlots(const ShaderSlots&) = delete;
    ShaderSlots& operator=(const ShaderSlots&) = delete;
    ~ShaderSlots();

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

    // The program drawing with both shaders (pixel shader 0: stage 0's texture modulating the
    // diffuse colour), linked the first time it is asked for; nullptr with the reason.
    const LinkedShaders* Link(uint32_t hVertexShader, uint32_t hPixelShader, std::string& sError);

private:
    HandleTable<VertexShader> m_VertexShaders;
    HandleTable<PixelShader> m_PixelShaders;
    std::vector<ShaderConstant> m_VertexConstants;
    std::vector<ShaderConstant> m_PixelConstants;
    // Forgets the programs of a shader that goes.
    void Unlink(uint32_t hShader, bool bVertex);

    std::map<std::pair<uint32_t, uint32_t>, LinkedShaders> m_Linked;
    uint32_t m_nStageZeroShader = 0;
};

} // namespace Platform
