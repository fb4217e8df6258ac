/*
 * Holds vertex and pixel shaders by handle and turns pairs of them into linked OpenGL programs as
 * draws ask for them. Creation decodes the assembled code and compiles GLSL from it; Link then
 * picks the pixel shader's variant for the current texture and fog states and caches the program
 * under both handles and the variant key. Shader constants live here, shared by all programs, and
 * each write is stamped from one counter. UploadConstants compares those stamps with what a
 * program last took, so it should follow Link before a draw.
 */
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
    // The first word counts the words after it: 3, a, b, c yields a, b, c. The caller's memory
    // must hold that many. A count of 0 or above MAX_CODE_WORDS is refused before anything is
    // copied.
    if (pCode == nullptr || pCode[0] == 0 || pCode[0] > MAX_CODE_WORDS)
        return false;
    code.assign(pCode + 1, pCode + 1 + pCode[0]);
    return true;
}

// Without a pixel shader the first stage's texture modulates the diffuse colour, as the
// fixed-function path draws.
const char* const STAGE_ZERO_SOURCES[2] = {R"(#version 450 core
in vec4 o_D0;
out vec4 f_Color;
void main()
{
    f_Color = o_D0;
}
)",
                                           R"(#version 450 core
in vec4 o_D0;
in vec4 o_T0;
layout(binding = 0) uniform sampler2D s_0;
out vec4 f_Color;
void main()
{
    f_Color = texture(s_0, o_T0.xy) * o_D0;
}
)"};

// The program of assembled code, or false with the reason.
bool Decode(const std::vector<uint32_t>& code, ShaderKind eKind, ShaderProgram& program, std::string& sError)
{
    if (!DecodeShader(code, program, sError))
        return false;
    // Code of the other kind can decode without error, so the kind is compared separately.
    if (program.eKind != eKind) {
        sError = eKind == ShaderKind::VERTEX ? "the code is a pixel shader" : "the code is a vertex shader";
        return false;
    }
    return true;
}

std::string VertexGlsl(const ShaderProgram& program, const VertexLayout& layout)
{
    // Both masks have one bit per input register: with registers 0 and 3 declared and 3 of type
    // NORM_PACKED3, nDeclared is 9 and nPacked is 8. Register numbers must stay below 32 for the
    // shift to be defined.
    uint32_t nDeclared = 0;
    uint32_t nPacked = 0;
    for (const VertexElement& element : layout.elements) {
        nDeclared |= 1u << element.nRegister;
        if (element.eType == VertexElementType::NORM_PACKED3)
            nPacked |= 1u << element.nRegister;
    }
    return VertexShaderGlsl(program, nDeclared, nPacked);
}

// The fog bits of a variant key: 0 with fog off, else the mode plus one; a mode without a
// table formula draws as FOG_NONE does.
constexpr uint32_t FOG_KEY_SHIFT = 4;
uint32_t FogKey(int32_t nMode)
{
    if (nMode == PixelShaderVariant::FOG_MODE_OFF)
        return 0;
    return nMode >= 0 && nMode <= 3 ? static_cast<uint32_t>(nMode) + 1 : 1;
}

void DeleteGlShader(uint32_t nShader)
{
    if (nShader != 0)
        glDeleteShader(nShader);
}

uint32_t SetConstants(std::vector<ShaderConstant>& constants, std::vector<uint64_t>& stamps, uint64_t nStamp,
                      const char* pKind, uint32_t nRegister, const float* pData, uint32_t nCount)
{
    // The count is compared with the room left rather than added to nRegister, where a huge count
    // could wrap round. In an array of 8, register 6 has room for 2, so a count of 3 is refused. A
    // refused call writes no constant and no stamp.
    if (pData == nullptr || nRegister >= constants.size() || nCount > constants.size() - nRegister)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "%s shader constants %u + %u are out of range", pKind,
                            static_cast<unsigned>(nRegister), static_cast<unsigned>(nCount));
    // The source is packed, four floats to a register, so register nRegister + i reads from float
    // 4 * i.
    for (uint32_t i = 0; i < nCount; ++i)
        std::copy_n(pData + 4 * i, 4, constants[nRegister + i].begin());
    std::fill_n(stamps.begin() + nRegister, nCount, nStamp);
    return RESULT_OK;
}

void DeleteVariants(const PixelShader& shader)
{
    for (const auto& [nKey, nGlShader] : shader.glShaders)
        DeleteGlShader(nGlShader);
}

// The program's constant array: its location and the elements the program reads.
ProgramConstants FindConstants(uint32_t nProgram, const char* pName)
{
    ProgramConstants constants;
    constants.nLocation = glGetUniformLocation(nProgram, pName);
    GLuint nIndex = GL_INVALID_INDEX;
    glGetUniformIndices(nProgram, 1, &pName, &nIndex);
    // A program that does not use the array has no such uniform, which is no error: the constants
    // go back without a count being set.
    if (constants.nLocation < 0 || nIndex == GL_INVALID_INDEX)
        return constants;
    GLint nSize = 0;
    // The size reaches up to the highest element in use, so a shader that reads few registers is
    // not sent the whole array.
    glGetActiveUniformsiv(nProgram, 1, &nIndex, GL_UNIFORM_SIZE, &nSize);
    constants.nCount = static_cast<uint32_t>(std::max(nSize, 0));
    return constants;
}

// The registers the program reads that were set after it last took its constants, in one range.
void UploadChanged(uint32_t nProgram, ProgramConstants& program, const std::vector<ShaderConstant>& constants,
                   const std::vector<uint64_t>& stamps, uint64_t nStamp)
{
    // Narrows the range from both ends to the registers with newer stamps. If the program last
    // took stamp 5 and registers 2 and 6 were set at 6 and 7, nFirst is 2 and nEnd is 7, and one
    // call sends five registers; the unchanged ones between go along.
    const uint32_t nCount = std::min<uint32_t>(program.nCount, static_cast<uint32_t>(constants.size()));
    uint32_t nFirst = 0;
    while (nFirst < nCount && stamps[nFirst] <= program.nUploadedStamp)
        ++nFirst;
    uint32_t nEnd = nCount;
    while (nEnd > nFirst && stamps[nEnd - 1] <= program.nUploadedStamp)
        --nEnd;
    // Consecutive registers must lie as consecutive floats in memory, as the call reads the whole
    // range from the first one's data. It names the program, so that need not be in use.
    if (nFirst < nEnd)
        glProgramUniform4fv(nProgram, program.nLocation + static_cast<GLint>(nFirst), static_cast<GLsizei>(nEnd - nFirst),
                            constants[nFirst].data());
    // Recorded even if nothing was sent, since the program is now up to date with all writes until
    // nStamp.
    program.nUploadedStamp = nStamp;
}

} // namespace

// The constants start as zeros with stamp 1, so a program whose nUploadedStamp is 0 takes all it
// reads at its first upload, including registers never set.
ShaderSlots::ShaderSlots()
    : m_VertexConstants(VERTEX_SHADER_CONSTANT_COUNT, ShaderConstant{}),
      m_PixelConstants(PIXEL_SHADER_CONSTANT_COUNT, ShaderConstant{}),
      m_VertexStamps(VERTEX_SHADER_CONSTANT_COUNT, 1),
      m_PixelStamps(PIXEL_SHADER_CONSTANT_COUNT, 1)
{
}

uint32_t ShaderSlots::CreateVertexShader(std::span<const uint32_t> declaration, const uint32_t* pCode,
                                         uint32_t& hShader)
{
    // The handle stays invalid on each refusal below; the shader enters the table only after its
    // code has compiled.
    hShader = INVALID_HANDLE;
    VertexShader shader;
    std::string sError;
    if (!LayoutFromDeclaration(declaration, shader.layout, sError))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "vertex shader refused: %s", sError.c_str());
    if (!ReadCode(pCode, shader.code))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "vertex shader refused: no code");
    ShaderProgram program;
    // The layout must be known by now, because the GLSL depends on which registers are declared
    // and which are packed.
    if (!Decode(shader.code, ShaderKind::VERTEX, program, sError) ||
        (shader.nGlShader = CompileGlShader(GL_VERTEX_SHADER, VertexGlsl(program, shader.layout).c_str(), sError)) == 0)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "vertex shader refused: %s", sError.c_str());
    hShader = m_VertexShaders.Add(std::move(shader));
    return RESULT_OK;
}

ShaderSlots::~ShaderSlots()
{
    // Programs and shader objects are deleted through OpenGL, so the context must still be current
    // when this runs.
    for (auto& [handles, linked] : m_Linked)
        glDeleteProgram(linked.nProgram);
    m_VertexShaders.ForEach([](VertexShader& shader) { DeleteGlShader(shader.nGlShader); });
    m_PixelShaders.ForEach(DeleteVariants);
    for (uint32_t nShader : m_nStageZeroShaders)
        DeleteGlShader(nShader);
}

// Deletes each program linked with the shader, in any pairing or variant. Programs are cached by
// handle, so one left behind would be found again if the table later gave the same handle to a new
// shader.
void ShaderSlots::Unlink(uint32_t hShader, bool bVertex)
{
    for (auto it = m_Linked.begin(); it != m_Linked.end();) {
        if ((bVertex ? std::get<0>(it->first) : std::get<1>(it->first)) == hShader) {
            glDeleteProgram(it->second.nProgram);
            // Erasing gives the next entry, so the iterator advances only in the other branch.
            it = m_Linked.erase(it);
        } else {
            ++it;
        }
    }
}

uint32_t ShaderSlots::VariantKey(const PixelShader* pPixel, const PixelStates& states)
{
    // With no pixel shader the key is the index into STAGE_ZERO_SOURCES: 1 for the textured
    // source, 0 for the plain one.
    if (pPixel == nullptr)
        return states.bStageZeroTextured ? 1 : 0;
    // Only states the shader reads enter the key, so the others cause no further variants. With
    // cube textures on stages 1 and 2 (mask 6), a shader reading stages 0 and 1 (mask 3) gets 2;
    // if it reads fog in mode 2, the fog bits add 3 << 4, making 50.
    return (states.nCubeStages & pPixel->nTextureStages) |
           (pPixel->bReadsFog ? FogKey(states.nFogMode) << FOG_KEY_SHIFT : 0);
}

uint32_t ShaderSlots::PixelVariant(PixelShader& shader, uint32_t nKey, std::string& sError)
{
    auto found = shader.glShaders.find(nKey);
    if (found != shader.glShaders.end())
        return found->second;
    // Undoes VariantKey: 50 gives cube mask 2 and fog mode 3 - 1 = 2. Key 0 gives no cube stages
    // and mode -1. The cube mask has only the four bits below FOG_KEY_SHIFT.
    const PixelShaderVariant variant{.nCubeStages = nKey & ((1u << FOG_KEY_SHIFT) - 1),
                                     .nFogMode = static_cast<int32_t>(nKey >> FOG_KEY_SHIFT) - 1};
    const uint32_t nGlShader = CompileGlShader(GL_FRAGMENT_SHADER, PixelShaderGlsl(shader.program, variant).c_str(), sError);
    // A failure is not stored, so the next request for the variant compiles again and reports its
    // log anew.
    if (nGlShader != 0)
        shader.glShaders.emplace(nKey, nGlShader);
    return nGlShader;
}

uint32_t ShaderSlots::StageZeroShader(uint32_t nKey, std::string& sError)
{
    // The reference is to the cached slot itself, so the compiled name stays for later calls;
    // after a failure it is still 0 and the next call tries again.
    uint32_t& nShader = m_nStageZeroShaders[nKey];
    if (nShader == 0)
        nShader = CompileGlShader(GL_FRAGMENT_SHADER, STAGE_ZERO_SOURCES[nKey], sError);
    return nShader;
}

// The pointer returned leads into m_Linked, so it must not be kept past the deletion of either
// shader, which erases the entry. On null, sError holds the reason.
LinkedShaders* ShaderSlots::Link(uint32_t hVertexShader, uint32_t hPixelShader, const PixelStates& states,
                                 std::string& sError)
{
    VertexShader* pVertex = m_VertexShaders.Find(hVertexShader);
    PixelShader* pPixel = m_PixelShaders.Find(hPixelShader);
    // Pixel handle 0 is valid and means no pixel shader; another handle that is not found is an
    // error. The vertex shader is required.
    if (pVertex == nullptr || (hPixelShader != 0 && pPixel == nullptr)) {
        sError = "unknown shader";
        return nullptr;
    }
    const uint32_t nKey = VariantKey(pPixel, states);
    auto found = m_Linked.find({hVertexShader, hPixelShader, nKey});
    if (found != m_Linked.end())
        return &found->second;
    // Reached once per combination as long as it succeeds: a variant already compiled for another
    // vertex shader is reused, and only the linking is new.
    const uint32_t nFragment = pPixel != nullptr ? PixelVariant(*pPixel, nKey, sError) : StageZeroShader(nKey, sError);
    if (nFragment == 0)
        return nullptr;
    LinkedShaders linked;
    linked.nProgram = LinkGlProgram(pVertex->nGlShader, nFragment, sError);
    if (linked.nProgram == 0)
        return nullptr;
    // Looked up once here and kept with the program, as locations stay fixed after linking.
    linked.vertexConstants = FindConstants(linked.nProgram, "c");
    linked.pixelConstants = FindConstants(linked.nProgram, "pc");
    linked.nFog = glGetUniformLocation(linked.nProgram, "u_Fog");
    return &m_Linked.emplace(std::make_tuple(hVertexShader, hPixelShader, nKey), linked).first->second;
}

void ShaderSlots::UploadConstants(LinkedShaders& linked)
{
    // Uniform values belong to each program, so each carries its own stamp. One unused for a while
    // catches up here on all writes since its last upload.
    UploadChanged(linked.nProgram, linked.vertexConstants, m_VertexConstants, m_VertexStamps, m_nConstantStamp);
    UploadChanged(linked.nProgram, linked.pixelConstants, m_PixelConstants, m_PixelStamps, m_nConstantStamp);
}

uint32_t ShaderSlots::DeleteVertexShader(uint32_t hShader)
{
    if (VertexShader* pShader = m_VertexShaders.Find(hShader)) {
        // The shader's OpenGL objects go before Remove, which destroys the entry pShader points to
        // and with it their names.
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
    std::vector<uint32_t> code;
    if (!ReadCode(pCode, code))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "pixel shader refused: no code");
    std::string sError;
    if (!Decode(code, ShaderKind::PIXEL, shader.program, sError))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "pixel shader refused: %s", sError.c_str());
    // Found once from the decoded program, as VariantKey needs both for each Link. The program
    // itself is kept too, because further variants are generated from it later.
    shader.nTextureStages = TextureStagesRead(shader.program);
    shader.bReadsFog = ReadsFog(shader.program);
    // The variant of no cube texture and no fog is compiled now, so that code the compiler
    // refuses is refused here.
    if (PixelVariant(shader, 0, sError) == 0)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "pixel shader refused: %s", sError.c_str());
    hShader = m_PixelShaders.Add(std::move(shader));
    return RESULT_OK;
}

uint32_t ShaderSlots::DeletePixelShader(uint32_t hShader)
{
    if (PixelShader* pShader = m_PixelShaders.Find(hShader)) {
        Unlink(hShader, false);
        // One pixel shader may own several OpenGL shaders, one per variant used, and all must go
        // with it.
        DeleteVariants(*pShader);
    }
    if (!m_PixelShaders.Remove(hShader))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "delete of unknown pixel shader 0x%08X",
                            static_cast<unsigned>(hShader));
    return RESULT_OK;
}

uint32_t ShaderSlots::SetVertexShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount)
{
    // The counter rises before the write, so these registers get a stamp above any that a program
    // has recorded. Vertex and pixel constants share the counter, which lets one value mark both
    // arrays as uploaded.
    return SetConstants(m_VertexConstants, m_VertexStamps, ++m_nConstantStamp, "vertex", nRegister, pData, nCount);
}

uint32_t ShaderSlots::SetPixelShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount)
{
    return SetConstants(m_PixelConstants, m_PixelStamps, ++m_nConstantStamp, "pixel", nRegister, pData, nCount);
}

} // namespace Platform
