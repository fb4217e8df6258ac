#include "Game/Main/Actors/CannonTurn.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Graphics/JointAsset.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "TAV/Core/Assert.h"
#include "TAV/ActivityFramework/AnimationUtilities.h"
#include "TAV/Core/Crc32.h"
#include "TAV/Core/DataError.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/IdMap.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// The kind's joint assets are "<kind>" and these, in the order of TCannonJointIds.
constexpr std::array<std::string_view, 3> JOINT_ASSET_SUFFIXES = {"_HELP_Rotation.JointAsset",
                                                                   "_HELPATT_BulletSpawner.JointAsset",
                                                                   "_HELP_Root.JointAsset"};

std::string JointAssetName(const std::string& sKind, size_t iJoint)
{
    return sKind + std::string(JOINT_ASSET_SUFFIXES[iJoint]);
}

constexpr float PI = 3.1415927f;
constexpr float RADIANS_TO_DEGREES = 57.29578f;

// The frame of the joint asset of the id, bound to the hierarchy; NULL when there is none.
RwFrame* BindJoint(uint32_t nJointAssetId, RpHAnimHierarchy* pHierarchy)
{
    TJointAsset* pJointAsset = FindJointAsset(nJointAssetId);
    // The designer is told which joint asset the packages lack: by its name where one is bound.
    char sId[16];
    std::snprintf(sId, sizeof(sId), "$%08X", static_cast<unsigned>(nJointAssetId));
    const char* pName = GetIdMap().GetName(nJointAssetId);
    if (!TAV_ASSERT_MSG(pJointAsset != NULL, FormatAssertMessage("The joint asset %s is not loaded: the cannon does not turn",
                                                                 pName != nullptr ? pName : sId)))
        return nullptr;
    // A tag that names no joint of the model was named as the cannon loaded.
    if (!pJointAsset->NamesJointOf(pHierarchy))
        return nullptr;
    pJointAsset->Bind(pHierarchy);
    return pJointAsset->IsBound() ? pJointAsset->GetFrame() : nullptr;
}

// Turns the frame by the angle (degrees) about an axis given in world space. The turn is made on
// the frame's modelling matrix, after it, so the axis is handed over in the parent's space: a
// joint under a cannon that stands turned in the world still turns about the world axis.
void RotateAboutWorldAxis(RwFrame* pFrame, const RwV3d& vWorldAxis, float fDegrees)
{
    RwV3d vAxis = vWorldAxis;
    if (RwFrame* pParent = RwFrameGetParent(pFrame)) {
        // A parent without an inverse (scaled to nothing) leaves no axis to turn about.
        RwMatrix parentInverse;
        if (RwMatrixInvert(&parentInverse, RwFrameGetLTM(pParent)) == nullptr)
            return;
        RwV3dTransformVector(&vAxis, &vWorldAxis, &parentInverse);
    }
    RwFrameRotate(pFrame, &vAxis, fDegrees, rwCOMBINEPOSTCONCAT);
}

} // namespace

TCannonTurn::TCannonTurn(const std::string& sKind)
    : m_Joints{StaticNameId(JointAssetName(sKind, 0)), StaticNameId(JointAssetName(sKind, 1)),
               StaticNameId(JointAssetName(sKind, 2))}
{
}

void TCannonTurn::CheckJointAssets(const std::string& sKind, IErrorReporter* pReporter, TInstance* pCannon,
                                   const TSceneBody* pBody)
{
    RpClump* pClump = pBody != nullptr ? pBody->GetRpClump() : nullptr;
    const RpHAnimHierarchy* pHierarchy = pClump != nullptr ? GetClumpHierarchy(pClump) : nullptr;
    for (size_t iJoint = 0; iJoint < JOINT_ASSET_SUFFIXES.size(); ++iJoint) {
        const std::string sName = JointAssetName(sKind, iJoint);
        const TJointAsset* pJointAsset = FindJointAsset(StaticNameId(sName));
        if (pJointAsset == nullptr) {
            ReportError(pReporter, pCannon, "the joint asset %s is not loaded: the cannon does not turn",
                        sName.c_str());
            continue;
        }
        if (pHierarchy == nullptr || pJointAsset->NamesJointOf(pHierarchy))
            continue;
        const TClumpAsset* pModel = pBody->GetClumpAsset();
        const std::string sMessage = FormatAssertMessage(
            "%s: TagNumber %d names no joint of the model %s of %s: the cannon does not turn", sName.c_str(),
            static_cast<int>(pJointAsset->GetTagNumber()), pModel != nullptr ? pModel->GetPath() : "", LabelInstance(pCannon));
        // Named where the tag is written, which is where it is mended.
        const TDataPlace& place = pJointAsset->GetTagPlace();
        if (!place.sFile.empty())
            DataErrorFailed(place.sFile.c_str(), static_cast<int>(place.nLine), sMessage.c_str());
        else
            ReportError(pReporter, pCannon, "%s", sMessage.c_str());
    }
}

void TCannonTurn::Update()
{
    if (!IsBound())
        return;
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    const RwMatrix* pPlaneWorld = pPlane != nullptr ? pPlane->GetWorldTransform() : nullptr;
    if (pPlaneWorld == nullptr)
        return;
    // From the plane to the cannon, measured in the rest frame.
    RwV3d d;
    RwV3dSub(&d, &RwFrameGetLTM(m_pCannonJointFrameRoot)->pos, &pPlaneWorld->pos);
    const RwMatrix& rest = m_RestMatrix;
    const float x = RwV3dDotProduct(&d, &rest.right);
    const float z = RwV3dDotProduct(&d, &rest.at);
    const float fHeading = std::atan2(x, z) + PI;

    // The rest frame turned to face the plane: the pitch is the plane's elevation in it.
    RwMatrix facing = rest;
    const RwV3d vUp{0.0f, 1.0f, 0.0f};
    RwMatrixRotate(&facing, &vUp, fHeading * RADIANS_TO_DEGREES, rwCOMBINEPRECONCAT);
    const float y = RwV3dDotProduct(&d, &facing.up);
    const float fDepth = RwV3dDotProduct(&d, &facing.at);
    const float fPitch = std::atan2(y, std::fabs(fDepth));

    m_fHeading = fHeading * RADIANS_TO_DEGREES;
    m_fPitch = fPitch * RADIANS_TO_DEGREES;
}

void TCannonTurn::Apply(RpHAnimHierarchy* pHierarchy)
{
    if (!m_bBindingTried)
        Bind(pHierarchy);
    if (!IsBound())
        return;
    RotateAboutWorldAxis(m_pCannonJointFrameHeading, RwFrameGetLTM(m_pCannonJointFrameHeading)->up, m_fHeading);
    // The right axis as the heading left it.
    RotateAboutWorldAxis(m_pCannonJointFramePitch, RwFrameGetLTM(m_pCannonJointFramePitch)->right, -m_fPitch);
}

void TCannonTurn::Bind(RpHAnimHierarchy* pHierarchy)
{
    m_bBindingTried = true;
    if (!TAV_ASSERT(pHierarchy != NULL))
        return;
    m_pCannonJointFrameHeading = BindJoint(m_Joints.nRotation, pHierarchy);
    m_pCannonJointFramePitch = BindJoint(m_Joints.nRotation, pHierarchy);
    m_pCannonJointFrameAim = BindJoint(m_Joints.nBulletSpawner, pHierarchy);
    m_pCannonJointFrameRoot = BindJoint(m_Joints.nRoot, pHierarchy);
    // Each joint that did not bind has been named by BindJoint.
    if (m_pCannonJointFrameHeading == nullptr || m_pCannonJointFramePitch == nullptr ||
        m_pCannonJointFrameAim == nullptr || m_pCannonJointFrameRoot == nullptr) {
        // Half a cannon does not turn: nothing of it is kept.
        m_pCannonJointFrameHeading = m_pCannonJointFramePitch = nullptr;
        m_pCannonJointFrameAim = m_pCannonJointFrameRoot = nullptr;
        return;
    }
    RwMatrixCopy(&m_RestMatrix, RwFrameGetLTM(m_pCannonJointFrameRoot));
}
