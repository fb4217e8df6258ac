// Drawing a particle tank: every active particle becomes two triangles round its position in the
// camera's space, so that it faces the camera, and all of them go to the device in one call.
#include "Kits/RenderWare/RpPTankData.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwFrame.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Kits/RenderWare/RwXboxDraw.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Kits/RenderWare/RwXboxTextureState.h"
#include "Platform/Device/VertexLayout.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

namespace RS = Platform::RenderState;

// Position, colour and one set of texture coordinates, in the order and sizes of RpPTankVertex (24
// bytes a vertex); the two must change together, as the draw passes raw vertices with this format.
constexpr uint32_t VERTEX_FORMAT =
    Platform::FORMAT_XYZ | Platform::FORMAT_DIFFUSE | (1u << Platform::FORMAT_TEXCOUNT_SHIFT);
constexpr Platform::DeviceMatrix IDENTITY{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
// The two triangles of a quad, by corner.
constexpr int QUAD_CORNERS[6] = {0, 1, 2, 0, 2, 3};

// The device's blend factor of a kit blend function (checked when the tank took it).
uint32_t DeviceBlend(RwBlendFunction eFunction)
{
    switch (eFunction) {
    case rwBLENDZERO: return Platform::BLEND_ZERO;
    case rwBLENDONE: return Platform::BLEND_ONE;
    // Needs the kit's functions from rwBLENDSRCCOLOR on to stand in GL's order: the one two places
    // after it gives 0x302. Zero and one lie outside that run, hence their own cases.
    default: return 0x300 + static_cast<uint32_t>(eFunction - rwBLENDSRCCOLOR); // GL's SRC_COLOR onwards
    }
}

uint32_t DeviceColor(const RwRGBA& color)
{
    // Alpha is widened before its shift, since a byte would promote to a signed int and lose its
    // top bit to the sign. Alpha 64, red 255, green 128, blue 0 give 0x40FF8000.
    return uint32_t{color.alpha} << 24 | uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | color.blue;
}

// Fills the tank's vertices with its active particles in the camera's space. fScreenX is the
// sign with which the camera's x reaches the screen: the kit's cameras mirror it, and corners
// and rotation are as the screen shows them.
void BuildQuads(RpPTankData& tank, const Platform::DeviceMatrix& toCamera, float fScreenX)
{
    // Size and rotation are common to all particles, so the four corner offsets are worked out
    // once and the loop below only adds them to each centre.
    const float fCos = std::cos(tank.fRotate);
    const float fSin = std::sin(tank.fRotate);
    const float fHalfWidth = 0.5f * tank.size.x;
    const float fHalfHeight = 0.5f * tank.size.y;
    // Top left, top right, bottom right, bottom left, with y upwards: the order of
    // RpPTankCornerTexCoords, so that one corner index picks both the offset and the texture
    // coordinates.
    const float aCornerX[4] = {-fHalfWidth, fHalfWidth, fHalfWidth, -fHalfWidth};
    const float aCornerY[4] = {fHalfHeight, fHalfHeight, -fHalfHeight, -fHalfHeight};
    float aOffsetX[4];
    float aOffsetY[4];
    for (int i = 0; i < 4; ++i) {
        // The sign comes after the rotation, so the turn stays counter-clockwise on the screen.
        // With size 2 by 2, a quarter turn and fScreenX 1, the top left corner (-1, 1) goes to
        // (-1, -1), the bottom left.
        aOffsetX[i] = fScreenX * (aCornerX[i] * fCos - aCornerY[i] * fSin);
        aOffsetY[i] = aCornerX[i] * fSin + aCornerY[i] * fCos;
    }
    const auto& m = toCamera.m;
    RpPTankVertex* pVertex = tank.vertices.data();
    // Writes six vertices per active particle without a bounds check, so the active count must
    // stay within the room the vertices were sized for.
    for (int32_t n = 0; n < tank.nActiveParticles; ++n) {
        const uint8_t* pRecord = tank.records.data() + static_cast<size_t>(n) * tank.nStride;
        // A tank without positions draws at the origin of its space, and one without colours draws
        // opaque white. The records are plain bytes, so values are copied out rather than read
        // through a cast pointer.
        RwV3d position{0, 0, 0};
        if (tank.nPositionOffset >= 0)
            std::memcpy(&position, pRecord + tank.nPositionOffset, sizeof(position));
        RwRGBA color{255, 255, 255, 255};
        if (tank.nColorOffset >= 0)
            std::memcpy(&color, pRecord + tank.nColorOffset, sizeof(color));
        // The position is a row vector with an implied fourth element of 1, so the translation is
        // row 3 of the matrix.
        const float fX = position.x * m[0][0] + position.y * m[1][0] + position.z * m[2][0] + m[3][0];
        const float fY = position.x * m[0][1] + position.y * m[1][1] + position.z * m[2][1] + m[3][1];
        const float fZ = position.x * m[0][2] + position.y * m[1][2] + position.z * m[2][2] + m[3][2];
        const uint32_t nColor = DeviceColor(color);
        // All six vertices share fZ, which keeps the quad parallel to the camera's plane.
        for (int nCorner : QUAD_CORNERS) {
            const RwTexCoords& uv = tank.cornerTexCoords.corners[nCorner];
            *pVertex++ = {fX + aOffsetX[nCorner], fY + aOffsetY[nCorner], fZ, nColor, uv.u, uv.v};
        }
    }
}

// The device's transforms, shaders and the render states the draw changes, put back afterwards.
class DrawSetup {
public:
    // Must run before the draw changes anything. The projection is read only for the sign of its x
    // scale; the draw leaves it alone, so it is not put back.
    explicit DrawSetup(Platform::Device& device) : m_Device(device)
    {
        m_Device.GetTransform(Platform::Transform::WORLD, m_World);
        m_Device.GetTransform(Platform::Transform::VIEW, m_View);
        m_Device.GetTransform(Platform::Transform::PROJECTION, m_Projection);
        m_hVertexShader = m_Device.GetVertexShader();
        m_hPixelShader = m_Device.GetPixelShader();
        for (size_t i = 0; i < std::size(SAVED_STATES); ++i)
            RwXboxGetCachedRenderState(SAVED_STATES[i], &m_anStates[i]);
    }

    ~DrawSetup()
    {
        for (size_t i = 0; i < std::size(SAVED_STATES); ++i)
            RwXboxSetCachedRenderState(SAVED_STATES[i], m_anStates[i]);
        // The states above were set through the cache; the flush hands them on before shaders and
        // transforms are restored.
        _rwXbFlushCacheBuffer();
        RwXboxSetCurrentPixelShader(m_hPixelShader);
        RwXboxSetCurrentVertexShader(m_hVertexShader);
        m_Device.SetTransform(Platform::Transform::VIEW, m_View);
        m_Device.SetTransform(Platform::Transform::WORLD, m_World);
    }

    DrawSetup(const DrawSetup&) = delete;
    DrawSetup& operator=(const DrawSetup&) = delete;

    const Platform::DeviceMatrix& View() const { return m_View; }
    float ScreenX() const { return m_Projection.m[0][0] < 0.0f ? -1.0f : 1.0f; }

private:
    // A render state that the draw newly sets must be added here too, or it stays changed for
    // whatever is drawn next. m_anStates takes its size from this list and pairs with it by index.
    static constexpr uint32_t SAVED_STATES[] = {RS::ALPHA_BLEND_ENABLE, RS::SRC_BLEND, RS::DEST_BLEND, RS::LIGHTING,
                                                RS::CULL_MODE};
    Platform::Device& m_Device;
    Platform::DeviceMatrix m_World{};
    Platform::DeviceMatrix m_View{};
    Platform::DeviceMatrix m_Projection{};
    uint32_t m_hVertexShader = 0;
    uint32_t m_hPixelShader = 0;
    uint32_t m_anStates[std::size(SAVED_STATES)] = {};
};

} // namespace

RpAtomic* _rpPTankAtomicRender(RpAtomic* pAtomic)
{
    RpPTankData* pTank = pAtomic->ptank;
    // Nothing to draw counts as success; a null result is kept for failures.
    if (pTank == nullptr || pTank->nActiveParticles == 0)
        return pAtomic;
    if (pTank->nLockedFlags != 0) {
        RwDebugSendMessage(rwDEBUGERROR, "RpAtomicRender", "the particle tank is still locked");
        return nullptr;
    }
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pDevice == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RpAtomicRender", "the engine is not open");
        return nullptr;
    }
    // Lives until the function returns, so its destructor restores the device after the draw, also
    // when the draw fails.
    DrawSetup setup(*pDevice);
    // Particle positions are in the space of the atomic's frame.
    RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
    const Platform::DeviceMatrix frame = _rwXboxDeviceMatrix(pFrame != nullptr ? RwFrameGetLTM(pFrame) : nullptr);
    // Frame first, then view, as positions are row vectors. Both matrices come from before the
    // identity transforms are set below.
    BuildQuads(*pTank, Multiply(frame, setup.View()), setup.ScreenX());

    // The vertices are already in the camera's space; the frame or view left in place would be
    // applied a second time.
    pDevice->SetTransform(Platform::Transform::WORLD, IDENTITY);
    pDevice->SetTransform(Platform::Transform::VIEW, IDENTITY);
    RwXboxSetCurrentVertexShader(VERTEX_FORMAT);
    RwXboxSetCurrentPixelShader(0);
    RwXboxSetCachedRenderState(RS::LIGHTING, 0);
    // A mirrored x reverses the winding of the triangles, so culling by winding could drop the
    // quads.
    RwXboxSetCachedRenderState(RS::CULL_MODE, Platform::CULL_NONE);
    RwXboxSetCachedRenderState(RS::SRC_BLEND, DeviceBlend(pTank->eSourceBlend));
    RwXboxSetCachedRenderState(RS::DEST_BLEND, DeviceBlend(pTank->eDestinationBlend));
    if (pTank->bVertexAlpha)
        RwXboxSetCachedRenderState(RS::ALPHA_BLEND_ENABLE, 1);
    RwXboxRenderStateSetTexture(pTank->pTexture, 0);
    _rwXbFlushCacheBuffer();
    // Ten active particles make 60 vertices, that is 20 triangles.
    const uint32_t nVertices = static_cast<uint32_t>(pTank->nActiveParticles) * 6;
    if (!RwXboxDrawVerticesUP(Platform::Primitive::TRIANGLE_LIST, nVertices, pTank->vertices.data(),
                              sizeof(RpPTankVertex)))
        return nullptr;
    return pAtomic;
}
