#pragma once
// The device's vertex and pixel shaders by handle, with the constant registers they read.
// Assembled code is a block of 32-bit words whose first word counts the words after it
// (Platform/ShaderAssembler/ShaderCode.h); each shader is translated to GLSL and compiled when
// it is created, and a vertex shader is linked with each pixel shader it draws with. A pixel
// shader's program is built for the texture kinds and fog mode of the draw (PixelStates), each
// combination compiled the first time a draw needs it and kept.
#include "Platform/Device/HandleTable.h"
#include "Platform/Device/VertexLayout.h"
#include "Platform/ShaderAssembler/ShaderGlsl.h"
#include "Platform/ShaderAssembler/ShaderProgram.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <span>
#include <tuple>
#include <vector>

namespace Platform {

struct VertexShader {
    VertexLayout layout;
    std::vector<uint32_t> code;
    uint32_t nGlShader = 0;
};

struct PixelShader {
    ShaderProgram program;
    uint32_t nTextureStages = 0; // the stages it reads a texture of
    bool bReadsFog = false;
    // The compiled variants by their key (ShaderSlots::VariantKey).
    std::map<uint32_t, uint32_t> glShaders;
};

// What a draw's states choose of the pixel shader's program.
struct PixelStates {
    uint32_t nCubeStages = 0; // bit N: stage N holds a cube texture
    int32_t nFogMode = PixelShaderVariant::FOG_MODE_OFF;
    bool bStageZeroTextured = false; // for the program without a pixel shader
};

// Where a program's constant registers go, how many it reads, and the stamp of the last
// registers it took (ShaderSlots::UploadConstants).
struct ProgramConstants {
    int nLocation = -1;
    uint32_t nCount = 0;
    uint64_t nUploadedStamp = 0;
};

// A vertex shader linked with a pixel shader, and where its constants go.
struct LinkedShaders {
    uint32_t nProgram = 0;
    ProgramConstants vertexConstants;
    ProgramConstants pixelConstants;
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

    // The program drawing with both shaders under the states (pixel shader 0: stage 0's texture
    // modulating the diffuse colour), linked the first time it is asked for; nullptr with the
    // reason.
    LinkedShaders* Link(uint32_t hVertexShader, uint32_t hPixelShader, const PixelStates& states,
                        std::string& sError);
    // Gives the program the constant registers set since it last took them.
    void UploadConstants(LinkedShaders& linked);

private:
    // What of the states the pixel shader (nullptr: none) reads, as one number: states that
    // draw alike share it.
    static uint32_t VariantKey(const PixelShader* pPixel, const PixelStates& states);
    // The pixel shader's compiled variant, compiled when it is first needed; 0 with the reason.
    uint32_t PixelVariant(PixelShader& shader, uint32_t nKey, std::string& sError);
    uint32_t StageZeroShader(uint32_t nKey, std::string& sError);

    HandleTable<VertexShader> m_VertexShaders;
    HandleTable<PixelShader> m_PixelShaders;
    std::vector<ShaderConstant> m_VertexConstants;
    std::vector<ShaderConstant> m_PixelConstants;
    // Each register's stamp: the count of constant sets when it was last set. Every register
    // starts set, so that a new program takes them all.
    uint64_t m_nConstantStamp = 1;
    std::vector<uint64_t> m_VertexStamps;
    std::vector<uint64_t> m_PixelStamps;
    // Forgets the programs of a shader that goes.
    void Unlink(uint32_t hShader, bool bVertex);

    // By vertex shader, pixel shader and variant key.
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, LinkedShaders> m_Linked;
    // Without and with stage 0's texture.
    uint32_t m_nStageZeroShaders[2] = {};
};

} // namespace Platform
