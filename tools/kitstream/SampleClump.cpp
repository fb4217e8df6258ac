#include "SampleClump.h"

namespace {

RwFrame* AddFrame(RwFrame* pParent, RwV3d position, float fTurn)
{
    RwFrame* pFrame = RwFrameCreate();
    if (pFrame == nullptr)
        return nullptr;
    const RwV3d up{0.0f, 1.0f, 0.0f};
    RwFrameRotate(pFrame, &up, fTurn, rwCOMBINEREPLACE);
    RwFrameTranslate(pFrame, &position, rwCOMBINEPOSTCONCAT);
    if (pParent != nullptr)
        RwFrameAddChild(pParent, pFrame);
    return pFrame;
}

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
    RwFrame* pTip = pRight != nullptr ? AddFrame(pRight, {0.0f, 0.0f, 2.0f}, 0.0f) : nullptr;

    RpGeometry* pShared = RpGeometryCreate(3, 1, 0x4 | 0x10);
    RpGeometry* pOwn = RpGeometryCreate(4, 2, 0x8);
    if (pShared != nullptr && pOwn != nullptr) {
        AddAtomic(pClump, pLeft, pShared);
        AddAtomic(pClump, pRight, pShared);
        RpAtomic* pAtomic = AddAtomic(pClump, pTip, pOwn);
        if (pAtomic != nullptr)
            RpAtomicSetFlags(pAtomic, rpATOMICRENDER);
    }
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
