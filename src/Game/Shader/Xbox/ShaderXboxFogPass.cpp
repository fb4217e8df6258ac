/*
 * Collects fog in a texture of its own and blends it over the finished frame.
 * ShaderClearFogTexture or ShaderBeginFogTexture makes the resources through FogDevice when they
 * are lacking; between begin and end the texture is the render target, and ShaderRenderFogPass
 * finally draws it as a quad. The initialised flag tells whether the handles and the viewport are
 * usable, and the hold flag makes begin and end leave the target alone. In a frame the order is
 * clear, depth draws, release of any hold, then the fog pass.
 */
#include "Game/Shader/Xbox/ShaderXboxFogPass.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Shader/Xbox/ShaderXboxFog.h"
#include "TAV/Core/Assert.h"

#include <array>
#include <cstdint>

namespace {

namespace RS = Platform::RenderState;
namespace TSS = Platform::TextureStageState;

// Pre-transformed position (x, y, z, rhw) and one 2-D texture coordinate.
constexpr uint32_t FOG_VERTEX_FORMAT = Platform::FORMAT_XYZRHW | 1u << Platform::FORMAT_TEXCOUNT_SHIFT;
// The field order and the 24-byte size must match FOG_VERTEX_FORMAT: four floats of position and
// two of texture coordinates, 6 x 4 bytes, which is also the stream's stride.
struct TFogVertex {
    float x, y, z, rhw, u, v;
};
static_assert(sizeof(TFogVertex) == 24);
constexpr uint32_t FOG_VERTEX_COUNT = 4;

bool s_bFogPassInitialized = false;
uint32_t s_lpFogTexture = 0;
uint32_t s_lpStdColorSurface = 0;
uint32_t s_lpStdDepthSurface = 0;
// Taken once in ShaderInitFogPass; it sizes the quad and is set again at each switch of render
// target, in both directions.
Platform::DeviceViewport s_FogViewport = {};
uint32_t s_FogVertexBuffer = 0;
bool s_bFogTextureHeld = false;

// The stage states and render states that the fog pass changes, in the order it saves them.
struct TSavedStageState {
    uint32_t nStage, nState, nValue;
};
// Stage 0 passes the texel's colour and alpha through unchanged, and stage 1 is disabled so that
// nothing is mixed in after it. Row i here belongs to slot i of the saved values in
// ShaderRenderFogPass.
constexpr std::array<TSavedStageState, 8> FOG_STAGE_STATES = {{
    {0, TSS::ADDRESS_U, Platform::TADDRESS_CLAMP},
    {0, TSS::ADDRESS_V, Platform::TADDRESS_CLAMP},
    {0, TSS::COLOR_OP, Platform::TOP_SELECT_ARG1},
    {0, TSS::COLOR_ARG1, Platform::TA_TEXTURE},
    {0, TSS::ALPHA_OP, Platform::TOP_SELECT_ARG1},
    {0, TSS::ALPHA_ARG1, Platform::TA_TEXTURE},
    {1, TSS::COLOR_OP, Platform::TOP_DISABLE},
    {1, TSS::ALPHA_OP, Platform::TOP_DISABLE},
}};
struct TSavedRenderState {
    uint32_t nState, nValue;
};
// With fog colour 0.8, fog alpha 0.25 and frame 0.4 the blend gives 0.8 x 0.75 + 0.4 x 0.25 = 0.7.
// Device fog is off so that the quad isn't fogged itself, and culling is off so that its winding
// doesn't matter.
constexpr std::array<TSavedRenderState, 9> FOG_RENDER_STATES = {{
    {RS::Z_ENABLE, 0},
    {RS::Z_WRITE_ENABLE, 0},
    {RS::CULL_MODE, Platform::CULL_NONE},
    {RS::ALPHA_TEST_ENABLE, 0},
    {RS::ALPHA_BLEND_ENABLE, 1},
    {RS::SRC_BLEND, Platform::BLEND_INV_SRC_ALPHA},
    {RS::DEST_BLEND, Platform::BLEND_SRC_ALPHA},
    {RS::POINT_SPRITE_ENABLE, 0},
    {RS::FOG_ENABLE, 0},
}};

// The quad over the viewport, read at texel coordinates; drawn as a fan. The console's pixel
// centres lie on whole coordinates and its quad is shifted half a pixel back to meet the
// texel centres; this device's pixel centres already lie half a pixel on, where the texels'
// are, so the quad lies on the viewport's edges.
void WriteFogQuad(TFogVertex* pVertices)
{
    const float x0 = static_cast<float>(s_FogViewport.nX);
    const float x1 = static_cast<float>(s_FogViewport.nX + s_FogViewport.nWidth);
    const float y0 = static_cast<float>(s_FogViewport.nY);
    const float y1 = static_cast<float>(s_FogViewport.nY + s_FogViewport.nHeight);
    // The fan runs bottom left, bottom right, top right, top left, giving triangles 0-1-2 and
    // 0-2-3. For a 720 x 480 viewport at the origin these are (0,480), (720,480), (720,0) and
    // (0,0), with the same numbers as texture coordinates.
    pVertices[0] = {x0, y1, 1.0f, 0.0f, x0, y1};
    pVertices[1] = {x1, y1, 1.0f, 0.0f, x1, y1};
    pVertices[2] = {x1, y0, 1.0f, 0.0f, x1, y0};
    pVertices[3] = {x0, y0, 1.0f, 0.0f, x0, y0};
}

// The fog texture is paired with the frame's own depth surface, so depth drawn here is the depth
// that the later passes test against.
void SwitchToFogTexture(Platform::Device& device)
{
    uint32_t hSurface = 0;
    device.GetSurfaceLevel(s_lpFogTexture, 0, hSurface);
    device.SetRenderTarget(hSurface, s_lpStdDepthSurface);
    device.SetViewport(s_FogViewport);
    device.ReleaseSurface(hSurface);
}

// Goes back to the surfaces recorded by ShaderInitFogPass, not to whatever was bound just before
// the switch.
void SwitchBack(Platform::Device& device)
{
    device.SetRenderTarget(s_lpStdColorSurface, s_lpStdDepthSurface);
    device.SetViewport(s_FogViewport);
}

// The device's objects are 32-bit handles, 0 for none; the assertion names the object as a pointer.
bool AssertMade(uint32_t hObject, const char* pExpression, int nLine)
{
    return hObject != 0 || AssertFailed(__FILE__, nLine, pExpression, nullptr);
}

// The resources, made when they don't exist yet; NULL without a device or resources.
Platform::Device* FogDevice()
{
    // The flag is checked first because ShaderInitFogPass asserts when the resources exist. A
    // failed attempt leaves the flag false, so the caller gets NULL and the next call tries again.
    if (!s_bFogPassInitialized)
        ShaderInitFogPass();
    Platform::Device* pDevice = GraphicsGetDevice();
    return s_bFogPassInitialized ? pDevice : nullptr;
}

} // namespace

void ShaderInitFogPass()
{
    if (!TAV_ASSERT(!s_bFogPassInitialized))
        return;
    Platform::Device* pDevice = GraphicsGetDevice();
    if (pDevice == nullptr)
        return;
    uint32_t lpBackBuffer = 0;
    pDevice->GetBackBuffer(lpBackBuffer);
    if (!AssertMade(lpBackBuffer, "lpBackBuffer != NULL", __LINE__))
        return;
    Platform::TextureDesc desc;
    pDevice->GetSurfaceDesc(lpBackBuffer, desc);
    pDevice->ReleaseSurface(lpBackBuffer);

    // The description copied from the back buffer gives the size; the texture is linear because
    // the quad addresses it in texels, not in 0..1.
    desc.nLevels = 1;
    desc.bLinear = true;
    if (!Platform::Succeeded(pDevice->Textures().Create(desc, s_lpFogTexture)))
        s_lpFogTexture = 0;
    s_FogViewport = pDevice->GetViewport();
    // These are whatever is bound at this moment, so the first use must come while the frame's own
    // target and depth surface are set. Both are kept until ShaderReleaseFogPass.
    pDevice->GetRenderTarget(s_lpStdColorSurface);
    pDevice->GetDepthStencilSurface(s_lpStdDepthSurface);
    if (!Platform::Succeeded(pDevice->Buffers().Create(FOG_VERTEX_COUNT * sizeof(TFogVertex),
                                                       Platform::USAGE_WRITE_ONLY, FOG_VERTEX_FORMAT,
                                                       s_FogVertexBuffer)))
        s_FogVertexBuffer = 0;
    const bool bMade = AssertMade(s_lpFogTexture, "s_lpFogTexture != NULL", __LINE__) &&
                       AssertMade(s_lpStdColorSurface, "s_lpStdColorSurface", __LINE__) &&
                       AssertMade(s_lpStdDepthSurface, "s_lpStdDepthSurface != NULL", __LINE__) &&
                       AssertMade(s_FogVertexBuffer, "s_FogVertexBuffer != NULL", __LINE__);
    void* pData = nullptr;
    if (!bMade || !Platform::Succeeded(pDevice->Buffers().Lock(s_FogVertexBuffer, 0, 0, 0, pData))) {
        // Nothing half made stays behind: the next use tries again.
        s_bFogPassInitialized = true;
        // The flag had to be raised first: the release returns at once when it is false, and the
        // objects already made would stay behind.
        ShaderReleaseFogPass();
        return;
    }
    WriteFogQuad(static_cast<TFogVertex*>(pData));
    pDevice->Buffers().Unlock(s_FogVertexBuffer);
    s_bFogPassInitialized = true;
}

// Gives back each handle that isn't 0, so it also serves a half-finished init. Without a device
// the handles are just forgotten. The hold is dropped too, or a later begin would skip its switch.
void ShaderReleaseFogPass()
{
    if (!s_bFogPassInitialized)
        return;
    if (Platform::Device* pDevice = GraphicsGetDevice()) {
        if (s_FogVertexBuffer != 0)
            pDevice->Buffers().Release(s_FogVertexBuffer);
        if (s_lpStdDepthSurface != 0)
            pDevice->ReleaseSurface(s_lpStdDepthSurface);
        if (s_lpStdColorSurface != 0)
            pDevice->ReleaseSurface(s_lpStdColorSurface);
        if (s_lpFogTexture != 0)
            pDevice->Textures().Release(s_lpFogTexture);
    }
    s_FogVertexBuffer = s_lpStdDepthSurface = s_lpStdColorSurface = s_lpFogTexture = 0;
    s_bFogPassInitialized = false;
    s_bFogTextureHeld = false;
}

bool ShaderIsFogPassInitialized() { return s_bFogPassInitialized; }
uint32_t ShaderGetFogTexture() { return s_lpFogTexture; }

void ShaderClearFogTexture()
{
    Platform::Device* pDevice = FogDevice();
    if (pDevice == nullptr)
        return;
    SwitchToFogTexture(*pDevice);
    RwRGBA far;
    RwRGBAFromRwRGBAReal(&far, &ShaderGetFogFarColor());
    // Packs 0xAARRGGBB with the top byte left 0, so red 255, green 128, blue 0 becomes 0x00FF8000.
    // Alpha 0 makes the fog pass replace the frame wholly where nothing is drawn.
    const uint32_t nColor = static_cast<uint32_t>(far.red) << 16 | static_cast<uint32_t>(far.green) << 8 | far.blue;
    pDevice->Clear(Platform::CLEAR_TARGET, nColor, 1.0f, 0);
    // This ignores a hold and puts the frame's target back, so the clear has to come before
    // ShaderHoldFogTexture.
    SwitchBack(*pDevice);
}

void ShaderBeginFogTexture()
{
    if (s_bFogTextureHeld)
        return;
    if (Platform::Device* pDevice = FogDevice())
        SwitchToFogTexture(*pDevice);
}

void ShaderHoldFogTexture()
{
    ShaderBeginFogTexture();
    // The hold counts only when the resources exist; otherwise no switch took place and each later
    // begin must still try.
    s_bFogTextureHeld = ShaderIsFogPassInitialized();
}

void ShaderReleaseFogTexture()
{
    if (!s_bFogTextureHeld)
        return;
    s_bFogTextureHeld = false;
    if (Platform::Device* pDevice = GraphicsGetDevice())
        SwitchBack(*pDevice);
}

void ShaderEndFogTexture()
{
    // The depth effect switched the device's fog on: off it goes even when there is no fog texture,
    // or every later draw would be fogged.
    GraphicsSetRenderState(RS::FOG_ENABLE, 0);
    Platform::Device* pDevice = GraphicsGetDevice();
    // Under a hold the device's fog is off by now, but the target stays for the next model.
    // Without the resources there are no recorded surfaces to go back to.
    if (!TAV_ASSERT(s_bFogPassInitialized) || pDevice == nullptr || s_bFogTextureHeld)
        return;
    SwitchBack(*pDevice);
}

// Draws into whatever target is bound, so a hold must be released first, or the fog texture would
// be source and target at once. The states are read from the device, replaced from the two tables,
// and written back after the draw.
void ShaderRenderFogPass()
{
    Platform::Device* pDevice = GraphicsGetDevice();
    if (!TAV_ASSERT(s_bFogPassInitialized) || pDevice == nullptr)
        return;
    // The states below go straight to the device: the cache must have sent its own first.
    GraphicsFlushRenderStates();
    std::array<uint32_t, FOG_STAGE_STATES.size()> aStageStates{};
    std::array<uint32_t, FOG_RENDER_STATES.size()> aRenderStates{};
    for (size_t i = 0; i < FOG_STAGE_STATES.size(); ++i)
        pDevice->GetTextureStageState(FOG_STAGE_STATES[i].nStage, FOG_STAGE_STATES[i].nState, aStageStates[i]);
    for (size_t i = 0; i < FOG_RENDER_STATES.size(); ++i)
        pDevice->GetRenderState(FOG_RENDER_STATES[i].nState, aRenderStates[i]);
    for (const TSavedStageState& state : FOG_STAGE_STATES)
        pDevice->SetTextureStageState(state.nStage, state.nState, state.nValue);
    for (const TSavedRenderState& state : FOG_RENDER_STATES)
        pDevice->SetRenderState(state.nState, state.nValue);

    uint32_t hKeptTexture = 0;
    pDevice->GetTexture(0, hKeptTexture);
    const uint32_t hVertexShader = pDevice->GetVertexShader();
    const uint32_t hPixelShader = pDevice->GetPixelShader();
    pDevice->SetTexture(0, s_lpFogTexture);
    pDevice->SetStreamSource(0, s_FogVertexBuffer, sizeof(TFogVertex));
    // A vertex format code in place of a shader handle selects fixed vertex processing, and the
    // RHW position skips the transforms. With pixel shader 0 the stage states above decide the
    // colour.
    pDevice->SetVertexShader(FOG_VERTEX_FORMAT);
    pDevice->SetPixelShader(0);
    pDevice->DrawVertices(Platform::Primitive::TRIANGLE_FAN, 0, FOG_VERTEX_COUNT);
    pDevice->SetTexture(0, hKeptTexture);
    pDevice->SetVertexShader(hVertexShader);
    pDevice->SetPixelShader(hPixelShader);

    for (size_t i = 0; i < FOG_STAGE_STATES.size(); ++i)
        pDevice->SetTextureStageState(FOG_STAGE_STATES[i].nStage, FOG_STAGE_STATES[i].nState, aStageStates[i]);
    for (size_t i = 0; i < FOG_RENDER_STATES.size(); ++i)
        pDevice->SetRenderState(FOG_RENDER_STATES[i].nState, aRenderStates[i]);
}
