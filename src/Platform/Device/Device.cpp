/*
 * Turns a console-style drawing interface into OpenGL calls. The Set methods check and record
 * states, transforms, textures, buffers and shaders; the viewport and scissor reach OpenGL at
 * once, while the other recorded values are read when a draw is made. The draw entry points fill a
 * DrawCall for Draw, which has PrepareDraw choose the fixed-function program or linked shaders and
 * apply samplers and render states, then checks the vertex range, binds the vertex data and issues
 * the draw. Start needs an open display, and the vertex array it binds serves the draws.
 */
#include "Platform/Device/Device.h"

#include "Platform/Device/DeviceReport.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/Gl.h"

#include "Platform/ShaderAssembler/ShaderGlsl.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace Platform {

namespace {

constexpr DeviceMatrix IDENTITY = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Answers false for a kind it does not know and leaves eMode unset then, so the caller must test
// the result before reading it.
bool GlPrimitive(uint32_t nPrimitive, GLenum& eMode)
{
    switch (nPrimitive) {
    case Primitive::POINT_LIST: eMode = GL_POINTS; return true;
    case Primitive::LINE_LIST: eMode = GL_LINES; return true;
    case Primitive::LINE_STRIP: eMode = GL_LINE_STRIP; return true;
    case Primitive::TRIANGLE_LIST: eMode = GL_TRIANGLES; return true;
    case Primitive::TRIANGLE_STRIP: eMode = GL_TRIANGLE_STRIP; return true;
    case Primitive::TRIANGLE_FAN: eMode = GL_TRIANGLE_FAN; return true;
    default: return false;
    }
}

void SetAttributeFormat(GLuint nVertexArray, const VertexElement& element)
{
    switch (element.eType) {
    case VertexElementType::FLOAT1:
    case VertexElementType::FLOAT2:
    case VertexElementType::FLOAT3:
    case VertexElementType::FLOAT4:
        // The component count comes from the byte size: a FLOAT3 of 12 bytes gives 3 components of
        // 4 bytes.
        glVertexArrayAttribFormat(nVertexArray, element.nRegister,
                                  static_cast<GLint>(VertexElementSize(element.eType) / 4), GL_FLOAT, GL_FALSE,
                                  element.nOffset);
        break;
    case VertexElementType::COLOR:
        // 0xAARRGGBB in memory order B, G, R, A.
        glVertexArrayAttribFormat(nVertexArray, element.nRegister, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE,
                                  element.nOffset);
        break;
    case VertexElementType::NORM_PACKED3:
        // One word holding three signed components; the shader unpacks it.
        glVertexArrayAttribIFormat(nVertexArray, element.nRegister, 1, GL_UNSIGNED_INT, element.nOffset);
        break;
    }
}

// The fog table mode in force, PixelShaderVariant::FOG_MODE_OFF with fog off.
int32_t FogMode(const RenderStateArray& states)
{
    // The cap keeps the cast from turning a large unsigned mode negative: 0x80000000 becomes
    // INT32_MAX.
    return states[RenderState::FOG_ENABLE] != 0
               ? static_cast<int32_t>(std::min<uint32_t>(states[RenderState::FOG_TABLE_MODE], INT32_MAX))
               : PixelShaderVariant::FOG_MODE_OFF;
}

// The fog uniform of ShaderGlsl.h from the render states.
void FogUniform(const RenderStateArray& states, float (&afFog)[4])
{
    afFog[0] = static_cast<float>(FogMode(states));
    // Render states are 32-bit words, and these three hold the bits of a float: 0x3F800000 is read
    // as 1.0, where a numeric cast would give about a billion.
    afFog[1] = std::bit_cast<float>(states[RenderState::FOG_DENSITY]);
    afFog[2] = std::bit_cast<float>(states[RenderState::FOG_START]);
    afFog[3] = std::bit_cast<float>(states[RenderState::FOG_END]);
}

// The highest index of a list, which the vertices read must reach.
uint32_t HighestIndex(const uint16_t* pIndices, uint32_t nCount)
{
    // max_element answers the end pointer for an empty list, which must not be read, hence the
    // separate zero.
    return nCount == 0 ? 0 : *std::max_element(pIndices, pIndices + nCount);
}

} // namespace

// Row i of a times column j of b. Translations lie in the last row, so the product applies a
// first, then b: with a moving x by 1 (m[3][0] = 1) and b scaling by 2, the result's m[3][0] is 2.
DeviceMatrix Multiply(const DeviceMatrix& a, const DeviceMatrix& b)
{
    // The loops add onto the result, so it has to start at zero.
    DeviceMatrix result{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                result.m[i][j] += a.m[i][k] * b.m[k][j];
    return result;
}

// Gives a device only when Start has succeeded. On failure the half-started one is destroyed on
// return, and the reason is left in sError.
std::unique_ptr<Device> Device::Create(std::string& sError)
{
    std::unique_ptr<Device> pDevice(new Device());
    if (!pDevice->Start(sError))
        return nullptr;
    return pDevice;
}

// The order matters: the display comes before any OpenGL call, the render targets before the
// framebuffer is bound, and the viewport last because it is checked against the targets' size.
bool Device::Start(std::string& sError)
{
    if (!DisplayIsOpen()) {
        sError = "the display is not open";
        return false;
    }
    if (!m_FixedFunction.Build(sError)) {
        sError = "the fixed-function program does not build: " + sError;
        return false;
    }
    std::fill(std::begin(m_Transforms), std::end(m_Transforms), IDENTITY);
    // The console's clip space keeps depth in 0 .. 1.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    m_Samplers.Create();
    glCreateVertexArrays(1, &m_nVertexArray);
    // Bound once here; draws then change this vertex array by name and rely on it still being
    // bound when they call glDrawArrays or glDrawElements.
    glBindVertexArray(m_nVertexArray);
    m_UserVertices.Create();
    m_UserIndices.Create();
    // An attribute whose array is disabled reads this constant, so a vertex layout with nothing in
    // register 5 gets ones there.
    glVertexAttrib4f(5, 1.0f, 1.0f, 1.0f, 1.0f);
    m_Targets.Start();
    glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.Framebuffer());
    m_GlStates.Apply(m_RenderStates);
    // The test can stay enabled without a caller's rectangle, because ApplyScissor then makes the
    // box the viewport itself.
    glEnable(GL_SCISSOR_TEST);
    SetViewport({0, 0, DisplayGetWidth(), DisplayGetHeight(), 0.0f, 1.0f});
    return true;
}

// Refuses a viewport that does not lie wholly inside the current render target and keeps the old
// one then. An accepted one reaches OpenGL at once, and the scissor box is worked out again from
// it.
uint32_t Device::SetViewport(const DeviceViewport& viewport)
{
    const uint32_t nWidth = m_Targets.Width();
    const uint32_t nHeight = m_Targets.Height();
    // Compared by subtraction because a sum could wrap past 32 bits; testing nX first keeps the
    // subtraction from going below zero. On a 640-wide target, nX 600 with width 50 is refused,
    // since 50 > 40.
    if (viewport.nX > nWidth || viewport.nWidth > nWidth - viewport.nX || viewport.nY > nHeight ||
        viewport.nHeight > nHeight - viewport.nY) {
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "the viewport (%u, %u, %u, %u) leaves the %u x %u render target",
                            viewport.nX, viewport.nY, viewport.nWidth, viewport.nHeight, nWidth, nHeight);
    }
    m_Viewport = viewport;
    // OpenGL counts the back buffer's rows from the bottom, the console from the top; a texture
    // target is drawn upside down in OpenGL's terms (see SetRenderTarget) and counts from the top.
    const GLint nGlY = static_cast<GLint>(m_Targets.IsUpsideDown() ? viewport.nY : nHeight - viewport.nY - viewport.nHeight);
    // On a 480-row back buffer, a viewport at nY 100 of height 200 starts at OpenGL row 480 - 100
    // - 200 = 180; on an upside-down target it starts at row 100.
    glViewport(static_cast<GLint>(viewport.nX), nGlY, static_cast<GLsizei>(viewport.nWidth),
               static_cast<GLsizei>(viewport.nHeight));
    // The box is the viewport cut by the caller's rectangle, so a new viewport would be clipped by
    // the old box without this.
    ApplyScissor();
    glDepthRange(viewport.fMinZ, viewport.fMaxZ);
    return RESULT_OK;
}

// A null pointer turns the caller's rectangle off and the box goes back to the whole viewport. The
// rectangle is copied, so it need not outlive the call, and a later SetViewport cuts it anew.
void Device::SetScissor(const DeviceRect* pRect)
{
    m_bScissor = pRect != nullptr;
    if (pRect != nullptr)
        m_Scissor = *pRect;
    ApplyScissor();
}

void Device::ApplyScissor()
{
    // Worked out in 64 bits, so that a rectangle reaching to the largest 32-bit values does not
    // wrap when its size is added to its corner.
    uint64_t nLeft = m_Viewport.nX;
    uint64_t nTop = m_Viewport.nY;
    uint64_t nRight = nLeft + m_Viewport.nWidth;
    uint64_t nBottom = nTop + m_Viewport.nHeight;
    if (m_bScissor) {
        nLeft = std::max<uint64_t>(nLeft, m_Scissor.nX);
        nTop = std::max<uint64_t>(nTop, m_Scissor.nY);
        // Never lets the right edge fall left of the left one, so rectangles that do not meet give
        // an empty box, not a negative size. Viewport 0..640 with scissor 700..800 gives left 700,
        // right max(700, 640) = 700, width 0.
        nRight = std::max(nLeft, std::min<uint64_t>(nRight, uint64_t{m_Scissor.nX} + m_Scissor.nWidth));
        nBottom = std::max(nTop, std::min<uint64_t>(nBottom, uint64_t{m_Scissor.nY} + m_Scissor.nHeight));
    }
    // Rows counted as the viewport's are (see SetViewport).
    const uint64_t nHeight = m_Targets.Height();
    // The bottom is capped at the target's height because an empty box may lie below it: on 480
    // rows a rectangle starting at row 500 has top and bottom 500, and 480 - 500 would wrap.
    const uint64_t nGlY = m_Targets.IsUpsideDown() ? nTop : nHeight - std::min(nBottom, nHeight);
    glScissor(static_cast<GLint>(nLeft), static_cast<GLint>(nGlY), static_cast<GLsizei>(nRight - nLeft),
              static_cast<GLsizei>(nBottom - nTop));
}

Device::~Device()
{
    glDeleteVertexArrays(1, &m_nVertexArray);
}

// Clears whichever of colour, depth and stencil the flags name, on the current target's
// framebuffer. OpenGL's clears also obey the scissor box, so while that test is enabled they reach
// only the viewport, cut by the caller's rectangle if one is set.
void Device::Clear(uint32_t nFlags, uint32_t nColor, float fZ, uint32_t nStencil)
{
    GLuint nFramebuffer = m_Targets.Framebuffer();
    if (nFlags & CLEAR_TARGET) {
        // The colour is 0xAARRGGBB, reordered to red, green, blue, alpha: 0x80FF0000 gives red 1,
        // green and blue 0, alpha 128/255.
        const GLfloat aColor[4] = {static_cast<float>((nColor >> 16) & 0xFF) / 255.0f,
                                   static_cast<float>((nColor >> 8) & 0xFF) / 255.0f,
                                   static_cast<float>(nColor & 0xFF) / 255.0f,
                                   static_cast<float>(nColor >> 24) / 255.0f};
        glClearNamedFramebufferfv(nFramebuffer, GL_COLOR, 0, aColor);
    }
    // OpenGL's clears obey the depth mask; the console's do not.
    glDepthMask(GL_TRUE);
    // The mask was just changed without m_GlStates, which must not go on counting on its old
    // value, or a later draw with depth writes off could still write depth.
    m_GlStates.ForgetDepthMask();
    GLfloat fDepth = std::clamp(fZ, 0.0f, 1.0f);
    // Only the low 8 bits count: 0x1FF clears to 0xFF.
    GLint nStencilValue = static_cast<GLint>(nStencil & 0xFF);
    if ((nFlags & CLEAR_ZBUFFER) && (nFlags & CLEAR_STENCIL))
        glClearNamedFramebufferfi(nFramebuffer, GL_DEPTH_STENCIL, 0, fDepth, nStencilValue);
    else if (nFlags & CLEAR_ZBUFFER)
        glClearNamedFramebufferfv(nFramebuffer, GL_DEPTH, 0, &fDepth);
    else if (nFlags & CLEAR_STENCIL)
        glClearNamedFramebufferiv(nFramebuffer, GL_STENCIL, 0, &nStencilValue);
}

void Device::Present() { DisplayPresent(); }

// Only records the value; a draw hands the whole array to m_GlStates. The value is checked here so
// that the caller learns of a bad one at once, and the old value stays in force then.
uint32_t Device::SetRenderState(uint32_t nState, uint32_t nValue)
{
    if (nState >= RenderState::COUNT)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown render state %u", static_cast<unsigned>(nState));
    if (!IsValidRenderStateValue(nState, nValue))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "render state %u cannot take the value 0x%X",
                            static_cast<unsigned>(nState), static_cast<unsigned>(nValue));
    m_RenderStates[nState] = nValue;
    return RESULT_OK;
}

uint32_t Device::GetRenderState(uint32_t nState, uint32_t& nValue) const
{
    // Set before the check so that the caller reads 0, not an unset variable, when the state is
    // refused.
    nValue = 0;
    if (nState >= RenderState::COUNT)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown render state %u", static_cast<unsigned>(nState));
    nValue = m_RenderStates[nState];
    return RESULT_OK;
}

// Checks the stage and the state's number but not the value, unlike SetRenderState. The table goes
// to the samplers at the next draw.
uint32_t Device::SetTextureStageState(uint32_t nStage, uint32_t nState, uint32_t nValue)
{
    if (nStage >= TEXTURE_STAGE_COUNT || nState >= TEXTURE_STAGE_STATE_COUNT)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown texture-stage state %u of stage %u",
                            static_cast<unsigned>(nState), static_cast<unsigned>(nStage));
    m_TextureStageStates[nStage][nState] = nValue;
    return RESULT_OK;
}

uint32_t Device::GetTextureStageState(uint32_t nStage, uint32_t nState, uint32_t& nValue) const
{
    nValue = 0;
    if (nStage >= TEXTURE_STAGE_COUNT || nState >= TEXTURE_STAGE_STATE_COUNT)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown texture-stage state %u of stage %u",
                            static_cast<unsigned>(nState), static_cast<unsigned>(nStage));
    nValue = m_TextureStageStates[nStage][nState];
    return RESULT_OK;
}

uint32_t Device::SetTransform(uint32_t nState, const DeviceMatrix& matrix)
{
    if (nState >= Transform::COUNT)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown transform %u", static_cast<unsigned>(nState));
    m_Transforms[nState] = matrix;
    return RESULT_OK;
}

// On refusal the caller's matrix stays as it was, where the getters of single values set theirs to
// 0.
uint32_t Device::GetTransform(uint32_t nState, DeviceMatrix& matrix) const
{
    if (nState >= Transform::COUNT)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown transform %u", static_cast<unsigned>(nState));
    matrix = m_Transforms[nState];
    return RESULT_OK;
}

// m_FixedFunction keeps the lights and decides which index and type it takes; this only turns its
// refusal into a result code.
uint32_t Device::SetLight(uint32_t nIndex, const DeviceLight& light)
{
    if (!m_FixedFunction.SetLight(nIndex, light))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "light %u of type %u cannot be set", static_cast<unsigned>(nIndex),
                            static_cast<unsigned>(light.eType));
    return RESULT_OK;
}

uint32_t Device::GetLight(uint32_t nIndex, DeviceLight& light) const
{
    if (!m_FixedFunction.GetLight(nIndex, light))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown light %u", static_cast<unsigned>(nIndex));
    return RESULT_OK;
}

uint32_t Device::LightEnable(uint32_t nIndex, bool bEnable)
{
    if (!m_FixedFunction.LightEnable(nIndex, bEnable))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown light %u", static_cast<unsigned>(nIndex));
    return RESULT_OK;
}

// Handle 0 unbinds the stage. The handle is stored, not the texture's address, and each draw looks
// it up again; a lookup that finds nothing draws as if the stage had no texture.
uint32_t Device::SetTexture(uint32_t nStage, uint32_t hTexture)
{
    if (nStage >= TEXTURE_STAGE_COUNT)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown texture stage %u", static_cast<unsigned>(nStage));
    if (hTexture != 0 && m_Textures.Find(hTexture) == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown texture 0x%08X", static_cast<unsigned>(hTexture));
    m_hTextures[nStage] = hTexture;
    return RESULT_OK;
}

uint32_t Device::GetTexture(uint32_t nStage, uint32_t& hTexture) const
{
    hTexture = 0;
    if (nStage >= TEXTURE_STAGE_COUNT)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown texture stage %u", static_cast<unsigned>(nStage));
    hTexture = m_hTextures[nStage];
    return RESULT_OK;
}

// The stride is not checked here, since the vertex layout it must cover is known only once a draw
// picks the vertex shader or format; PrepareDraw compares them then.
uint32_t Device::SetStreamSource(uint32_t nStream, uint32_t hBuffer, uint32_t nStride)
{
    if (nStream != 0)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "stream %u: only stream 0 is supported",
                            static_cast<unsigned>(nStream));
    if (hBuffer != 0 && m_Buffers.Find(hBuffer) == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "stream source 0x%08X is no vertex buffer",
                            static_cast<unsigned>(hBuffer));
    m_hStreamBuffer = hBuffer;
    m_nStreamStride = nStride;
    return RESULT_OK;
}

// The lowest bit tells the two kinds of handle apart: an odd one names a shader and must exist
// now, an even one is a vertex format code, accepted as it is and decoded by LayoutFromFormat at
// the draw.
uint32_t Device::SetVertexShader(uint32_t hShader)
{
    if ((hShader & 1) != 0 && m_Shaders.FindVertexShader(hShader) == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown vertex shader 0x%08X", static_cast<unsigned>(hShader));
    m_hVertexShader = hShader;
    return RESULT_OK;
}

// Handle 0 goes back to no pixel shader. Whether the shader fits the vertex shader is tested only
// at the draw, so the two may be set in either order.
uint32_t Device::SetPixelShader(uint32_t hShader)
{
    if (hShader != 0 && m_Shaders.FindPixelShader(hShader) == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown pixel shader 0x%08X", static_cast<unsigned>(hShader));
    m_hPixelShader = hShader;
    return RESULT_OK;
}

// Checks the primitive, the shaders and the stride, then makes the program, textures, samplers and
// render states current. On success setup holds the OpenGL mode and the vertex layout for Draw; on
// refusal it may be only partly filled and must not be used.
uint32_t Device::PrepareDraw(uint32_t nPrimitive, uint32_t nStride, DrawSetup& setup)
{
    GLenum eMode;
    if (!GlPrimitive(nPrimitive, eMode))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown primitive kind %u", static_cast<unsigned>(nPrimitive));
    setup.nMode = eMode;
    if ((m_hVertexShader & 1) != 0)
        return PrepareShaderDraw(nStride, setup);
    if (m_hPixelShader != 0)
        return DeviceRefuse(RESULT_NOT_IMPLEMENTED, "a pixel shader draws behind a vertex shader only");
    std::string sError;
    // The layout is decoded into a member because setup.pLayout points at it after this method
    // returns; the next fixed-function draw overwrites it.
    if (!LayoutFromFormat(m_hVertexShader, m_FormatLayout, sError))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "%s", sError.c_str());
    // A shorter stride would make neighbouring vertices overlap; a longer one is fine and leaves
    // unread bytes between them.
    if (nStride < m_FormatLayout.nVertexSize)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "stride %u is shorter than the vertex (%u bytes)",
                            static_cast<unsigned>(nStride), static_cast<unsigned>(m_FormatLayout.nVertexSize));
    setup.pLayout = &m_FormatLayout;
    // World first, then view, then projection, as Multiply applies its left factor first. The
    // world-view product is kept on its own because the program's inputs take it too.
    const DeviceMatrix worldView = Multiply(m_Transforms[Transform::WORLD], m_Transforms[Transform::VIEW]);
    const DeviceMatrix worldViewProjection = Multiply(worldView, m_Transforms[Transform::PROJECTION]);
    // Texturing needs both a 2-D texture and coordinates to read it at.
    const Texture* pTexture = m_Textures.Find(m_hTextures[0]);
    // A cube texture, or a vertex without coordinates, draws untextured instead of being refused,
    // with texture name 0.
    bool bTextured = pTexture != nullptr && !pTexture->bCube && m_FormatLayout.Find(REGISTER_TEXCOORD0) != nullptr;
    uint32_t nGlTexture = bTextured ? pTexture->nGlTexture : 0;
    // The matrix pointers lead to locals of this method and to m_Transforms, so the inputs are
    // good only until it returns.
    FixedFunction::DrawInputs inputs{
        .pWorldViewProjection = &worldViewProjection.m[0][0],
        .pWorld = &m_Transforms[Transform::WORLD].m[0][0],
        .pWorldView = &worldView.m[0][0],
        .afTexCoordTransform = {1.0f, 1.0f, 0.0f, 0.0f},
        .afFog = {},
        .nFogColor = m_RenderStates[RenderState::FOG_COLOR],
        .bPretransformed = m_FormatLayout.bPretransformed,
        .afViewport = {static_cast<float>(m_Viewport.nX), static_cast<float>(m_Viewport.nY),
                       static_cast<float>(m_Viewport.nWidth), static_cast<float>(m_Viewport.nHeight)},
        .nGlTexture = nGlTexture,
        .bLighting = m_RenderStates[RenderState::LIGHTING] != 0,
        .nAmbient = m_RenderStates[RenderState::AMBIENT],
        .bVertexColor = m_FormatLayout.Find(REGISTER_DIFFUSE) != nullptr,
        .bEmissiveFromVertex = m_RenderStates[RenderState::EMISSIVE_MATERIAL_SOURCE] == MATERIAL_SOURCE_COLOR1,
        .bAmbientFromVertex = m_RenderStates[RenderState::AMBIENT_MATERIAL_SOURCE] == MATERIAL_SOURCE_COLOR1,
    };
    // A linear texture is read at texel coordinates, its rows lying as the back buffer's.
    if (bTextured && pTexture->bLinear) {
        // Scales texels to 0..1 and turns the rows over: in a 256 x 128 texture, texel (64, 32)
        // becomes s = 64/256 = 0.25 and t = 1 - 32/128 = 0.75.
        inputs.afTexCoordTransform[0] = 1.0f / static_cast<float>(pTexture->nWidth);
        inputs.afTexCoordTransform[1] = -1.0f / static_cast<float>(pTexture->nHeight);
        inputs.afTexCoordTransform[3] = 1.0f;
    }
    // The fog must be filled in before Use takes the inputs.
    FogUniform(m_RenderStates, inputs.afFog);
    m_FixedFunction.Use(inputs);
    m_Samplers.Apply(m_TextureStageStates);
    m_GlStates.Apply(m_RenderStates);
    return RESULT_OK;
}

// The vertex shader's side of PrepareDraw. It looks the shader up again because only the handle
// was kept, and takes the vertex layout from the shader instead of from a format code.
uint32_t Device::PrepareShaderDraw(uint32_t nStride, DrawSetup& setup)
{
    const VertexShader* pShader = m_Shaders.FindVertexShader(m_hVertexShader);
    if (pShader == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "vertex shader 0x%08X is gone",
                            static_cast<unsigned>(m_hVertexShader));
    if (nStride < pShader->layout.nVertexSize)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "stride %u is shorter than the vertex (%u bytes)",
                            static_cast<unsigned>(nStride), static_cast<unsigned>(pShader->layout.nVertexSize));
    // The stages' texture kinds and the fog mode choose the pixel shader's program.
    const Texture* apTextures[TEXTURE_STAGE_COUNT];
    PixelStates states;
    for (uint32_t nStage = 0; nStage < TEXTURE_STAGE_COUNT; ++nStage) {
        apTextures[nStage] = m_Textures.Find(m_hTextures[nStage]);
        // One bit per stage: cube textures on stages 0 and 2 give 1 + 4 = 5. A stage with a 2-D
        // texture or none leaves its bit clear.
        states.nCubeStages |= apTextures[nStage] != nullptr && apTextures[nStage]->bCube ? 1u << nStage : 0;
    }
    float afFog[4];
    FogUniform(m_RenderStates, afFog);
    // The fog mode goes in twice: here it helps choose the program, and in afFog[0] it is uploaded
    // with the fog's numbers.
    states.nFogMode = FogMode(m_RenderStates);
    states.bStageZeroTextured = apTextures[0] != nullptr;
    std::string sError;
    LinkedShaders* pLinked = m_Shaders.Link(m_hVertexShader, m_hPixelShader, states, sError);
    if (pLinked == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "the shaders do not link: %s", sError.c_str());
    glUseProgram(pLinked->nProgram);
    // Constants belong to the linked pair, so they are uploaded after Link has settled which
    // program this draw uses.
    m_Shaders.UploadConstants(*pLinked);
    // Each stage's texture at the binding of its number (a cube texture four further on), sampled
    // by its own settings; a stage without one samples nothing.
    for (uint32_t nStage = 0; nStage < TEXTURE_STAGE_COUNT; ++nStage) {
        const Texture* pTexture = apTextures[nStage];
        const bool bCube = pTexture != nullptr && pTexture->bCube;
        // Both units of a stage are set on each draw, one of them to 0, so that no texture of an
        // earlier draw stays bound. A cube texture on stage 1 leaves unit 1 empty and goes to the
        // unit CUBE_TEXTURE_UNIT_BASE further on.
        glBindTextureUnit(nStage, pTexture != nullptr && !bCube ? pTexture->nGlTexture : 0);
        glBindTextureUnit(nStage + CUBE_TEXTURE_UNIT_BASE, bCube ? pTexture->nGlTexture : 0);
    }
    glProgramUniform4fv(pLinked->nProgram, pLinked->nFog, 1, afFog);
    setup.pLayout = &pShader->layout;
    m_Samplers.Apply(m_TextureStageStates);
    m_GlStates.Apply(m_RenderStates);
    return RESULT_OK;
}

// Describes one interleaved buffer to the vertex array: the layout's elements share binding 0 and
// differ in their offset within a vertex.
void Device::BindVertices(const VertexLayout& layout, uint32_t nGlBuffer, uint32_t nStride)
{
    // Registers of the previous layout are switched off first; one left on would go on fetching
    // from the buffer at an offset that this layout does not have. A disabled register reads its
    // constant value.
    for (uint32_t nRegister = 0; nRegister < VERTEX_REGISTER_COUNT; ++nRegister)
        glDisableVertexArrayAttrib(m_nVertexArray, nRegister);
    for (const VertexElement& element : layout.elements) {
        SetAttributeFormat(m_nVertexArray, element);
        glVertexArrayAttribBinding(m_nVertexArray, element.nRegister, 0);
        glEnableVertexArrayAttrib(m_nVertexArray, element.nRegister);
    }
    glVertexArrayVertexBuffer(m_nVertexArray, 0, nGlBuffer, 0, static_cast<GLsizei>(nStride));
}

uint32_t Device::DrawVertices(uint32_t nPrimitive, uint32_t nStart, uint32_t nCount)
{
    // DrawCall takes the count before the start, the other way round from this method's
    // parameters. The count is of vertices, not of primitives: two triangles of a list need 6.
    return Draw({nPrimitive, nCount, nStart, false, nullptr, false, nullptr, 0});
}

// Takes vertices from the caller's memory with their own stride; the stream source set before is
// neither used nor changed.
uint32_t Device::DrawVerticesUP(uint32_t nPrimitive, uint32_t nCount, const void* pVertices, uint32_t nStride)
{
    return Draw({nPrimitive, nCount, 0, false, nullptr, true, pVertices, nStride});
}

// The indices come from the caller's memory and the vertices from the stream source; nCount counts
// indices.
uint32_t Device::DrawIndexedVertices(uint32_t nPrimitive, uint32_t nCount, const uint16_t* pIndices)
{
    return Draw({nPrimitive, nCount, 0, true, pIndices, false, nullptr, 0});
}

uint32_t Device::DrawIndexedVerticesUP(uint32_t nPrimitive, uint32_t nCount, const uint16_t* pIndices,
                                       const void* pVertices, uint32_t nStride)
{
    return Draw({nPrimitive, nCount, 0, true, pIndices, true, pVertices, nStride});
}

// The one path of the four draw methods. State is checked and applied first, then the vertex
// memory is measured, so that a stream draw is refused before OpenGL could read past the buffer's
// end.
uint32_t Device::Draw(const DrawCall& call)
{
    VertexBuffer* pStream = nullptr;
    if (!call.bUserVertices && (pStream = m_Buffers.Find(m_hStreamBuffer)) == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "draw without a stream source");
    // The stride comes from the same place as the vertices: SetStreamSource for a stream, the call
    // itself for the caller's memory.
    uint32_t nStride = pStream != nullptr ? m_nStreamStride : call.nStride;
    DrawSetup setup;
    uint32_t nResult = PrepareDraw(call.nPrimitive, nStride, setup);
    // An empty draw still goes through PrepareDraw, so it reports bad state, but succeeds without
    // drawing, even with null pointers. Returning here also keeps nCount - 1 below from wrapping.
    if (!Succeeded(nResult) || call.nCount == 0)
        return nResult;
    if ((call.bIndexed && call.pIndices == nullptr) || (call.bUserVertices && call.pVertices == nullptr))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "draw from no index or vertex memory");

    // The vertices read run up to the highest index, or the last vertex of the range.
    uint64_t nLastVertex = call.bIndexed ? HighestIndex(call.pIndices, call.nCount)
                                         : uint64_t{call.nStart} + call.nCount - 1;
    // The last vertex counts only its own size, not a full stride, since a buffer may end without
    // padding: 3 vertices of 24 bytes at stride 32 need 2 * 32 + 24 = 88 bytes, not 96.
    uint64_t nBytes = nLastVertex * nStride + setup.pLayout->nVertexSize;
    GLuint nVertexBuffer = m_UserVertices.Name();
    if (pStream != nullptr) {
        if (nBytes > pStream->contents.size())
            return DeviceRefuse(RESULT_INVALID_ARGUMENT, "the draw reads past the end of the stream source");
        nVertexBuffer = pStream->nGlBuffer;
    } else {
        // The size comes from the highest index, so the caller's memory must reach that far even
        // when the indices skip lower vertices; its true length cannot be checked here.
        m_UserVertices.Upload(call.pVertices, nBytes);
    }
    BindVertices(*setup.pLayout, nVertexBuffer, nStride);
    if (!call.bIndexed) {
        // The buffer is bound from its beginning and the start is passed as the first vertex,
        // which is why the range check above counts from vertex 0.
        glDrawArrays(setup.nMode, static_cast<GLint>(call.nStart), static_cast<GLsizei>(call.nCount));
        return RESULT_OK;
    }
    // Indices are 16-bit, 2 bytes each: 36 of them upload 72 bytes.
    m_UserIndices.Upload(call.pIndices, size_t{call.nCount} * 2);
    glVertexArrayElementBuffer(m_nVertexArray, m_UserIndices.Name());
    // With an element buffer attached, the last argument is an offset into it, so nullptr means
    // its first index.
    glDrawElements(setup.nMode, static_cast<GLsizei>(call.nCount), GL_UNSIGNED_SHORT, nullptr);
    return RESULT_OK;
}

} // namespace Platform
