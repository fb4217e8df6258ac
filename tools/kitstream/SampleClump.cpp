/*
 * Builds a clump by hand whose objects differ enough to show up in a written stream.
 * CreateSampleClump makes the frames first, then fills two geometries that share one material,
 * hangs atomics on the child frames, and adds a light and a camera. Geometries and material are
 * created with a reference of their own, which is given up once the atomics and material lists
 * hold theirs.
 */
#include "SampleClump.h"

namespace {

RwFrame* AddFrame(RwFrame* pParent, RwV3d position, float fTurn)
{
    RwFrame* pFrame = RwFrameCreate();
    if (pFrame == nullptr)
        return nullptr;
    const RwV3d up{0.0f, 1.0f, 0.0f};
    RwFrameRotate(pFrame, &up, fTurn, rwCOMBINEREPLACE);
    // Applied after the turn, so the position is in the parent's space and is not itself rotated.
    RwFrameTranslate(pFrame, &position, rwCOMBINEPOSTCONCAT);
    if (pParent != nullptr)
        RwFrameAddChild(pParent, pFrame);
    return pFrame;
}

// Puts a new atomic on the frame, gives it the geometry and adds it to the clump; NULL, with the
// clump unchanged, when none could be created.
RpAtomic* AddAtomic(RpClump* pClump, RwFrame* pFrame, RpGeometry* pGeometry)
{
    RpAtomic* pAtomic = RpAtomicCreate();
    if (pAtomic == nullptr)
        return nullptr;
    RpAtomicSetFrame(pAtomic, pFrame);
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpClumpAddAtomic(pClump, pAtomic);
    return pAtomic;
}

// Vertices on a fan around the origin, each triangle of the material.
void FillGeometry(RpGeometry* pGeometry, RpMaterial* pMaterial)
{
    // The first material of a new list has index 0, which the triangles below use.
    _rpMaterialListAppendMaterial(&pGeometry->matList, pMaterial);
    const int32_t nVertices = pGeometry->numVertices;
    for (int32_t i = 0; i < nVertices; ++i) {
        // Vertices run in pairs along z: 0 to 3 become (0,0), (1,0), (0,1) and (1,1) in x and z.
        // The texture coordinates repeat these values.
        const float fX = static_cast<float>(i % 2);
        const float fZ = static_cast<float>(i / 2);
        pGeometry->morphTargets[0].verts[static_cast<size_t>(i)] = {fX, 0.0f, fZ};
        // Normals, texture coordinates and colours are filled only where the geometry has such
        // arrays, so one function serves both geometries.
        if (!pGeometry->morphTargets[0].normals.empty())
            pGeometry->morphTargets[0].normals[static_cast<size_t>(i)] = {0.0f, 1.0f, 0.0f};
        for (std::vector<RwTexCoords>& set : pGeometry->texCoords)
            set[static_cast<size_t>(i)] = {fX, fZ};
        // The blue value tells the vertices apart; it stays within a byte up to vertex 5, which
        // gets 250.
        if (!pGeometry->preLitLum.empty())
            pGeometry->preLitLum[static_cast<size_t>(i)] = {200, 100, static_cast<uint8_t>(i * 50), 255};
    }
    // Triangle i takes vertices i, i + 1 and i + 2, so there may be at most two fewer triangles
    // than vertices: 1 for 3 and 2 for 4, as created below.
    for (size_t i = 0; i < pGeometry->triangles.size(); ++i) {
        const auto nFirst = static_cast<uint16_t>(i);
        pGeometry->triangles[i] = {{nFirst, static_cast<uint16_t>(nFirst + 1), static_cast<uint16_t>(nFirst + 2)}, 0};
    }
    // The corners of the unit square lie about 0.71 from this centre, well inside the radius.
    pGeometry->morphTargets[0].boundingSphere = {{0.5f, 0.0f, 0.5f}, 1.5f};
}

} // namespace

RpClump* CreateSampleClump()
{
    RpClump* pClump = RpClumpCreate();
    RwFrame* pRoot = AddFrame(nullptr, {0.0f, 1.0f, 0.0f}, 0.0f);
    if (pClump == nullptr || pRoot == nullptr)
        return pClump;
    RpClumpSetFrame(pClump, pRoot);
    RwFrame* pLeft = AddFrame(pRoot, {-1.0f, 0.0f, 0.0f}, 90.0f);
    RwFrame* pRight = AddFrame(pRoot, {1.0f, 0.0f, 0.0f}, -45.0f);
    // The tip hangs below the right frame, which gives the hierarchy a third level.
    RwFrame* pTip = pRight != nullptr ? AddFrame(pRight, {0.0f, 0.0f, 2.0f}, 0.0f) : nullptr;

    RpGeometry* pShared = RpGeometryCreate(3, 1, 0x4 | 0x10);
    RpGeometry* pOwn = RpGeometryCreate(4, 2, 0x8);
    RpMaterial* pMaterial = RpMaterialCreate();
    if (pShared != nullptr && pOwn != nullptr && pMaterial != nullptr) {
        pMaterial->color = {255, 128, 64, 255};
        pMaterial->surfaceProps = {0.5f, 0.25f, 0.75f};
        FillGeometry(pShared, pMaterial);
        FillGeometry(pOwn, pMaterial);
        // Two atomics on one geometry make the writer store it once and repeat its index.
        AddAtomic(pClump, pLeft, pShared);
        AddAtomic(pClump, pRight, pShared);
        RpAtomic* pAtomic = AddAtomic(pClump, pTip, pOwn);
        if (pAtomic != nullptr)
            RpAtomicSetFlags(pAtomic, rpATOMICRENDER);
    }
    // Gives up the creating references; what the atomics and material lists use lives on through
    // theirs.
    if (pMaterial != nullptr)
        RpMaterialDestroy(pMaterial);
    if (pShared != nullptr)
        RpGeometryDestroy(pShared);
    if (pOwn != nullptr)
        RpGeometryDestroy(pOwn);

    if (RpLight* pLight = RpLightCreate(rpLIGHTPOINT)) {
        const RwRGBAReal color{1.0f, 0.5f, 0.25f, 1.0f};
        RpLightSetColor(pLight, &color);
        RpLightSetRadius(pLight, 12.5f);
        RpLightSetConeAngle(pLight, 0.5f);
        RpLightSetFlags(pLight, rpLIGHTLIGHTATOMICS);
        RpLightSetFrame(pLight, pTip);
        RpClumpAddLight(pClump, pLight);
    }
    if (RwCamera* pCamera = RwCameraCreate()) {
        // These fractions are exact in binary, so values read back can be compared for equality.
        // The light's cone angle is not such a case, as it is stored through a cosine.
        const RwV2d window{0.5f, 0.375f};
        const RwV2d offset{0.125f, -0.25f};
        RwCameraSetViewWindow(pCamera, &window);
        RwCameraSetViewOffset(pCamera, &offset);
        RwCameraSetNearClipPlane(pCamera, 0.25f);
        RwCameraSetFarClipPlane(pCamera, 250.0f);
        RwCameraSetFogDistance(pCamera, 100.0f);
        RwCameraSetProjection(pCamera, rwPARALLEL);
        RwCameraSetFrame(pCamera, pLeft);
        RpClumpAddCamera(pClump, pCamera);
    }
    return pClump;
}
