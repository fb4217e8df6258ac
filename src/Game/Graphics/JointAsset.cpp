/*
 * Places scene nodes on the joints of an animated clump. UpdateFromClump gets the clump's
 * hierarchy, lets the joint asset check its tag against it, binds the asset to obtain the joint's
 * frame, and stores that frame's matrix, taken relative to the root frame, as the node's local
 * transform. The asset holds one frame at a time and is bound anew on each update, so points on
 * different clumps can share an asset as long as each reads the frame straight after its own bind.
 */
#include "Game/Graphics/JointAsset.h"

#include "TAV/ActivityFramework/AnimationUtilities.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DataError.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Factory.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Xml/XmlArchive.h"

#include <algorithm>
#include <string>
#include <type_traits>

TAV_IMPLEMENT_CLASS(TJointAsset, TInstance, FACTORY_PRIORITY_LEVEL, 1);
TAV_IMPLEMENT_FIELDS(TJointAsset, TInstance);

TAV_PROPERTIES(TJointAsset) {
    TAV_PROPERTY(INTEGER, "TagNumber", GetTagNumber, SetTagNumber);
}

template <class TArchive>
void TJointAsset::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "TagNumber", m_nTagNumber);
    // Only a model's joints tell whether the tag is right: a cannon that knows its model checks.
    if constexpr (std::is_same_v<TArchive, IArchiveReader>) {
        // Readers other than an XML package have no place to remember: the cast gives null and
        // m_TagPlace stays as it was. ReportTagOutsideModel asserts instead when the place has no
        // file.
        if (const auto* pPackage = dynamic_cast<const TXmlArchive*>(pArchive))
            m_TagPlace = pPackage->GetValuePlace();
    }
}

bool TJointAsset::NamesJointOf(const RpHAnimHierarchy* pHierarchy) const
{
    // A missing hierarchy counts as naming no joint, so UpdateFromClump reports it and never
    // reaches the assertion in Bind.
    return pHierarchy != nullptr && std::any_of(pHierarchy->nodeInfo.begin(), pHierarchy->nodeInfo.end(),
                                                [this](const RpHAnimNodeInfo& node) { return node.nodeID == m_nTagNumber; });
}

void TJointAsset::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    m_pFrame = nullptr;
    bInitialised = false;
}

void TJointAsset::Bind(RpHAnimHierarchy* pHierarchy)
{
    // A frame of an earlier bind may belong to a clump that is gone.
    m_pFrame = nullptr;
    // Cleared before the checks, so that each early return below leaves the asset unbound.
    bInitialised = false;
    if (!TAV_ASSERT(pHierarchy != NULL))
        return;
    // The search runs on after a match: with node ids 5, 7, 5 and tag 5, the third node's frame is
    // kept. A matching node without a frame passes NamesJointOf but still fails the assertion
    // below.
    for (const RpHAnimNodeInfo& node : pHierarchy->nodeInfo)
        if (node.nodeID == m_nTagNumber)
            m_pFrame = node.pFrame;
    // The model is known only here, where the joint asset is first bound to it.
    if (!TAV_ASSERT_MSG(m_pFrame != NULL,
                        FormatAssertMessage("%s: TagNumber %d names no joint of the model it is bound to",
                                            LabelInstance(this), m_nTagNumber)))
        return;
    bInitialised = true;
}

RwFrame* TJointAsset::GetFrame() const
{
    if (!TAV_ASSERT(bInitialised))
        return nullptr;
    return m_pFrame;
}

TAV_IMPLEMENT_CLASS(TAttachmentPoint, TSceneNode, FACTORY_PRIORITY_LEVEL, 1);
TAV_IMPLEMENT_FIELDS(TAttachmentPoint, TSceneNode);

TAV_PROPERTIES(TAttachmentPoint) {
    TAV_REQUIRED_PROPERTY(POINTER, "JointAsset", GetJointAsset, SetJointAsset);
}

template <class TArchive>
void TAttachmentPoint::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "JointAsset", m_pJointAsset);
}

void TAttachmentPoint::UpdateFromClump(RpClump* pRpClump)
{
    if (!TAV_ASSERT(pRpClump != NULL))
        return;
    RpHAnimHierarchy* pHierarchy = GetClumpHierarchy(pRpClump);
    // Without its joint asset (the package's load named it) the point stays where it is.
    TJointAsset* pJointAsset = GetJointAsset();
    if (pJointAsset == nullptr)
        return;
    // Checked ahead of Bind so that a wrong tag is reported at its place in the package, not by
    // Bind's assertion.
    if (!pJointAsset->NamesJointOf(pHierarchy)) {
        ReportTagOutsideModel(*pJointAsset);
        return;
    }
    pJointAsset->Bind(pHierarchy);
    // GetFrame asserts while unbound, so it is asked after a successful bind alone.
    RwFrame* pFrame = pJointAsset->IsBound() ? pJointAsset->GetFrame() : nullptr;
    if (!TAV_ASSERT(pFrame != NULL))
        return;
    RwMatrix joint;
    // Works on a copy, because the concatenation below would otherwise change the frame's own
    // matrix.
    RwMatrixCopy(&joint, RwFrameGetLTM(pFrame));
    RwMatrix rootInverse;
    RwMatrixSetIdentity(&rootInverse);
    RwMatrixInvert(&rootInverse, RwFrameGetLTM(RwFrameGetRoot(pFrame)));
    // Joint times inverse root removes the root's placement: with no rotation, a root at x = 100
    // and a joint at x = 103 leave a local x of 3.
    RwMatrixTransform(&joint, &rootInverse, rwCOMBINEPOSTCONCAT);
    SetLocalTransform(&joint);
}

void TAttachmentPoint::ReportTagOutsideModel(const TJointAsset& jointAsset) const
{
    const TSceneNode* pParent = GetParent();
    const std::string sMessage =
        FormatAssertMessage("%s: TagNumber %d names no joint of the model of %s: %s stays where it is", LabelInstance(&jointAsset),
                            static_cast<int>(jointAsset.GetTagNumber()), pParent != nullptr ? LabelInstance(pParent) : "its parent",
                            LabelInstance(this));
    // Named where the tag is written, which is where it is mended.
    const TDataPlace& place = jointAsset.GetTagPlace();
    if (!place.sFile.empty())
        DataErrorFailed(place.sFile.c_str(), static_cast<int>(place.nLine), sMessage.c_str());
    else
        TAV_ASSERT_MSG(false, sMessage.c_str());
}

TJointAsset* FindJointAsset(uint32_t nId) { return Cast<TJointAsset>(TJointAsset::GetFactory()->FindInstance(nId)); }
