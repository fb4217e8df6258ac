#pragma once
// The fixed-function path for draws without a vertex shader: positions transformed by world,
// view and projection (or already in screen pixels), then a colour per vertex, modulated by the
// first stage's texture at the first texture coordinates (texel coordinates for a linear
// texture), sampled with that stage's filter and addressing states, and fogged by the distance
// from the eye along the view's z axis (render states FOG_*).
//
// Unlit (render state LIGHTING off), the colour is the vertex's diffuse colour; a format
// without one draws white. Lit, it is
//     emissive + ambient light x ambient material + sum over lights of light x diffuse material x
//     max(0, N.L) x attenuation,
// clamped to 0..1, with the diffuse material's alpha. The emitted colour is black or, with
// EMISSIVE_MATERIAL_SOURCE = COLOR1, the vertex colour; the ambient material comes from the
// material or, with AMBIENT_MATERIAL_SOURCE = COLOR1, from the vertex colour. Normals and light
// positions and directions are in world space. A directional light shines along its direction;
// a point light fades linearly from full at its position to nothing at its range.
#include <array>
#include <cstdint>
#include <string>

namespace Platform {

enum DeviceLightType : uint32_t { LIGHT_POINT = 1, LIGHT_DIRECTIONAL = 3 };

struct DeviceColorValue {
    float r, g, b, a;
};

struct DeviceLight {
    DeviceLightType eType;
    DeviceColorValue diffuse;
    float afPosition[3];  // point lights
    float afDirection[3]; // directional lights
    float fRange;         // point lights
};

struct DeviceMaterial {
    DeviceColorValue diffuse;
    DeviceColorValue ambient;
};

class FixedFunction {
public:
    static constexpr uint32_t MAX_LIGHTS = 8;

    // What a draw needs besides the lights and the material.
    struct DrawInputs {
        const float* pWorldViewProjection; // 16 floats, row-major, for row vectors
        const float* pWorld;               // the same for the world transform alone
        const float* pWorldView;           // and for world x view
        float afTexCoordTransform[4];      // texture coordinates x (x, y) + (z, w)
        float afFog[4];                    // as the fog uniform of ShaderGlsl.h
        uint32_t nFogColor;                // 0xAARRGGBB
        bool bPretransformed;
        // The viewport in target pixels: pre-transformed positions are target pixels wherever
        // the viewport lies, clipped to it.
        float afViewport[4]; // x, y, width, height
        uint32_t nGlTexture; // 0 for none
        bool bLighting;
        uint32_t nAmbient; // 0xAARRGGBB
        bool bVertexColor; // the format has a diffuse colour
        bool bEmissiveFromVertex;
        bool bAmbientFromVertex;
    };

    FixedFunction() = default;
    FixedFunction(const FixedFunction&) = delete;
    FixedFunction& operator=(const FixedFunction&) = delete;
    ~FixedFunction();

    bool Build(std::string& sError);
    void Use(const DrawInputs& inputs);

    // Answer false for an index of MAX_LIGHTS or more, or an unknown light type.
    bool SetLight(uint32_t nIndex, const DeviceLight& light);
    bool GetLight(uint32_t nIndex, DeviceLight& light) const;
    bool LightEnable(uint32_t nIndex, bool bEnable);
    bool GetLightEnable(uint32_t nIndex) const { return nIndex < MAX_LIGHTS && m_abEnabled[nIndex]; }
    void SetMaterial(const DeviceMaterial& material) { m_Material = material; }
    const DeviceMaterial& GetMaterial() const { return m_Material; }

private:
    void UseLighting(const DrawInputs& inputs);

    uint32_t m_nProgram = 0;
    int m_nWorldViewProjection = -1;
    int m_nWorld = -1;
    int m_nWorldView = -1;
    int m_nTexCoordTransform = -1;
    int m_nFog = -1;
    int m_nFogColor = -1;
    int m_nPretransformed = -1;
    int m_nViewport = -1;
    int m_nTextured = -1;
    int m_nLighting = -1;
    int m_nAmbient = -1;
    int m_nVertexColor = -1;
    int m_nEmissiveFromVertex = -1;
    int m_nAmbientFromVertex = -1;
    int m_nMaterialDiffuse = -1;
    int m_nMaterialAmbient = -1;
    int m_nLightCount = -1;
    int m_nLightType = -1;
    int m_nLightColor = -1;
    int m_nLightPosition = -1;
    int m_nLightDirection = -1;
    int m_nLightRange = -1;
    std::array<DeviceLight, MAX_LIGHTS> m_Lights{};
    std::array<bool, MAX_LIGHTS> m_abEnabled{};
    DeviceMaterial m_Material{{1, 1, 1, 1}, {1, 1, 1, 1}};
};

} // namespace Platform
