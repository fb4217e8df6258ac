#include "Platform/Device/ShaderSlots.h"

#include "Platform/Device/DeviceReport.h"
#include "Platform/Device/GlProgram.h"
#include "Platform/Display/Gl.h"
#include "Platform/ShaderAssembler/ShaderCode.h"
#include "Platform/ShaderAssembler/ShaderGlsl.h"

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

// Without a pixel shader the first stage's texture modulates the diffuse colour, as the
// fixed-function path draws.
const char* const STAGE_ZERO_SOURCE = R"(#version 450 core
in vec4 o_D0;
in vec4 o_T0;
layout(binding = 0) uniform sampler2D s_0;
uniform bool u_bTextured;
out vec4 f_Color;
void main()
{
    f_Color = u_bTextured ? texture(s_0, o_T0.xy) * o_D0 : o_D0;
}
)";

// The GLSL of assembled code, or false with the reason.
bool Translate(const std::vector<uint32_t>& code, ShaderKind eKind, const VertexLayout* pLayout, std::string& sGlsl,
               std::string& sError)
{
    ShaderProgram program;
    if (!DecodeShader(code, program, sError))
        return false;
    if (program.eKind != eKind) {
        sError = eKind == ShaderKind::VERTEX ? "the code is a pixel shader" : "the code is a vertex shader";
        return false;
    }
    if (pLayout == nullptr) {
        sGlsl = PixelShaderGlsl(program);
        return true;
    }
    uint32_t nDeclared = 0;
    uint32_t nPacked = 0;
    for (const VertexElement& element : pLayout->elements) {
        nDeclared |= 1u << element.nRegister;
        if (element.eType == VertexElementType::NORM_PACKED3)
            nPacked |= 1u << element.nRegister;
    }
    sGlsl = VertexShaderGlsl(program, nDeclared, nPacked);
    return true;
}

void DeleteGlShader(uint32_t nShader)
{
    if (nShader != 0)
        glDeleteShader(nShader);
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
    std::string sGlsl;
    if (!Translate(shader.code, ShaderKind::VERTEX, &shader.layout, sGlsl, sError) ||
        (shader.nGlShader = CompileGlShader(GL_VERTEX_SHADER, sGlsl.c_str(), sError)) == 0)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "vertex shader refused: %s", sError.c_str());
    hShader = m_VertexShaders.Add(std::move(shader));
    return RESULT_OK;
}

ShaderSlots::~ShaderSlots()
{
    for (auto& [handles, linked] : m_Linked)
        glDeleteProgram(linked.nProgram);
    m_VertexShaders.ForEach([](VertexShader& shader) { DeleteGlShader(shader.nGlShader); });
    m_PixelShaders.ForEach([](PixelShader& shader) { DeleteGlShader(shader.nGlShader); });
    DeleteGlShader(m_nStageZeroShader);
}

void ShaderSlots::Unlink(uint32_t hShader, bool bVertex)
{
    for (auto it = m_Linked.begin(); it != m_Linked.end();) {
        if ((bVertex ? it->first.first : it->first.second) == hShader) {
            glDeleteProgram(it->second.nProgram);
            it = m_Linked.erase(it);
        } else {
            ++it;
        }
    }
}

const LinkedShaders* ShaderSlots::Link(uint32_t hVertexShader, uint32_t hPixelShader, std::string& sError)
{
    auto found = m_Linked.find({hVertexShader, hPixelShader});
    if (found != m_Linked.end())
        return &found->second;
    VertexShader* pVertex = m_VertexShaders.Find(hVertexShader);
    PixelShader* pPixel = m_PixelShaders.Find(hPixelShader);
    if (pVertex == nullptr || (hPixelShader != 0 && pPixel == nullptr)) {
        sError = "unknown shader";
        return nullptr;
    }
    if (pPixel == nullptr && m_nStageZeroShader == 0 &&
        (m_nStageZeroShader = CompileGlShader(GL_FRAGMENT_SHADER, STAGE_ZERO_SOURCE, sError)) == 0)
        return nullptr;
    LinkedShaders linked;
    linked.nProgram = LinkGlProgram(pVertex->nGlShader, pPixel != nullptr ? pPixel->nGlShader : m_nStageZeroShader,
                                    sError);
    if (linked.nProgram == 0)
        return nullptr;
    linked.nVertexConstants = glGetUniformLocation(linked.nProgram, "c");
    linked.nPixelConstants = glGetUniformLocation(linked.nProgram, "pc");
    linked.nTextured = glGetUniformLocation(linked.nProgram, "u_bTextured");
    linked.nCubeStages = glGetUniformLocation(linked.nProgram, "u_CubeStages");
    linked.nFog = glGetUniformLocation(linked.nProgram, "u_Fog");
    return &m_Linked.emplace(std::make_pair(hVertexShader, hPixelShader), linked).first->second;
}

uint32_t ShaderSlots::DeleteVertexShader(uint32_t hShader)
{
    if (VertexShader* pShader = m_VertexShaders.Find(hShader)) {
        Unlink(hShader, true);
        DeleteGlShader(pShader->nGlShader);
    }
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
    std::string sGlsl;
    std::string sError;
    if (!Translate(shader.code, ShaderKind::PIXEL, nullptr, sGlsl, sError) ||
        (shader.nGlShader = CompileGlShader(GL_FRAGMENT_SHADER, sGlsl.c_str(), sError)) == 0)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "pixel shader refused: %s", sError.c_str());
    hShader = m_PixelShaders.Add(std::move(shader));
    return RESULT_OK;
}

uint32_t ShaderSlots::DeletePixelShader(uint32_t hShader)
{
    if (PixelShader* pShader = m_PixelShaders.Find(hShader)) {
        Unlink(hShader, false);
        DeleteGlShader(pShader->nGlShader);
    }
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
