#pragma once
// A small scene drawn through the shader passes as the level draws its frame: spheres on the
// static shader pipeline seen by a camera on the back buffer, point lights handed to the passes
// through the shader render states, and the fog pass over the frame when asked. Needs the
// graphics layer open.
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RpMaterial.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwTexture.h"
#include "Kits/RenderWare/RwVector.h"

#include <cstdint>
#include <vector>

namespace TestSupport {

struct TScenePointLight {
    RwV3d position;
    float fRadius;
    RwRGBAReal color;
    RwRGBAReal specularColor;
};

class TShaderScene {
public:
    TShaderScene();
    ~TShaderScene();
    TShaderScene(const TShaderScene&) = delete;
    TShaderScene& operator=(const TShaderScene&) = delete;

    // A material of the texture (held), with the normal map (held, may be NULL) and specular.
    RpMaterial* AddMaterial(RwTexture* pTexture, RwTexture* pNormalMap, float fSpecularPower,
                            const RwRGBAReal& specularColor);
    // A sphere of the material (radius 1, the given rings and segments) on the shader pipeline.
    RpAtomic* AddSphere(const RwV3d& position, RpMaterial* pMaterial, int nRings = 12, int nSegments = 16);
    void AddLight(const TScenePointLight& light) { m_Lights.push_back(light); }

    // The passes: depth, one per light, base; then the fog pass when asked. Leaves the picture in
    // the back buffer.
    void RenderFrame(bool bFog);
    // The same spheres in one pass of the kit's own lit drawing, off the shader pipeline.
    void RenderPlainFrame();
    RwCamera* GetCamera() const { return m_pCamera; }

    // Textures made from code: a checker of two colours, and a normal map of horizontal ridges.
    static RwTexture* CreateCheckerTexture(const char* pName, const RwRGBA& a, const RwRGBA& b);
    static RwTexture* CreateRidgedNormalMap(const char* pName);

private:
    void RenderShaded();

    RwRaster* m_pRaster = nullptr;
    RwRaster* m_pZRaster = nullptr;
    RwCamera* m_pCamera = nullptr;
    RwFrame* m_pCameraFrame = nullptr;
    std::vector<RpMaterial*> m_Materials;
    std::vector<RpAtomic*> m_Atomics;
    std::vector<RwFrame*> m_Frames;
    std::vector<TScenePointLight> m_Lights;
};

} // namespace TestSupport
