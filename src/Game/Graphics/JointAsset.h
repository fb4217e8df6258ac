#pragma once
// TJointAsset: one joint of an animated model, named by its node id ("TagNumber") in the
// model's animation hierarchy. Bound to a concrete hierarchy it gives the joint's frame, where
// actors find muzzles and attachment positions. Every bind searches again and forgets the frame
// of the bind before, so a joint asset never points into a clump it was not bound to last.
//
// TAttachmentPoint: a scene node that follows one joint of an animated clump. Updated from the
// clump (once per frame, after the clump's animation was applied), its local transform becomes
// the joint's world transform relative to the root of the joint's frame tree: hung directly
// under that root, its world transform is the joint's.
#include "Game/Engine/Scene/SceneNode.h"
#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RpHAnim.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/DataPlace.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"

class TJointAsset : public TInstance {
    TAV_DECLARE_CLASS(TJointAsset);
    TAV_DECLARE_FIELDS();

public:
    // The base's; the asset is unbound afterwards.
    void Initialize(bool bPropertiesRead) override;

    // Takes the frame of the last node whose id is the tag number; asserts "pHierarchy != NULL",
    // and "m_pFrame != NULL" naming the asset and its tag when the hierarchy has no such node
    // (the asset is then unbound).
    void Bind(RpHAnimHierarchy* pHierarchy);
    // The bound frame; asserts "bInitialised" and answers NULL while unbound.
    RwFrame* GetFrame() const;
    bool IsBound() const { return bInitialised; }

    int32_t GetTagNumber() const { return m_nTagNumber; }
    void SetTagNumber(int32_t nTagNumber) { m_nTagNumber = nTagNumber; }
    // Whether a node of the hierarchy bears the tag number.
    bool NamesJointOf(const RpHAnimHierarchy* pHierarchy) const;
    // Where the package gave the tag number; no file for an asset no package read.
    const TDataPlace& GetTagPlace() const { return m_TagPlace; }

private:
    int32_t m_nTagNumber = 0;
    TDataPlace m_TagPlace;
    RwFrame* m_pFrame = nullptr;
    bool bInitialised = false;
};

class TAttachmentPoint : public TSceneNode {
    TAV_DECLARE_CLASS(TAttachmentPoint);
    TAV_DECLARE_FIELDS();

public:
    // Binds the joint asset to the clump's hierarchy and moves the node onto the joint. Asserts
    // "pRpClump != NULL" and "pFrame != NULL", and stays where it is then, as it does without its
    // joint asset (named at load) or with a tag that names no joint of the clump's model (named at
    // the tag's line).
    void UpdateFromClump(RpClump* pRpClump);

    TJointAsset* GetJointAsset() const { return m_pJointAsset.GetLivePtr(); }
    void SetJointAsset(TJointAsset* pJointAsset) { m_pJointAsset.Assign(pJointAsset); }

private:
    void ReportTagOutsideModel(const TJointAsset& jointAsset) const;

    TRawPtr<TJointAsset> m_pJointAsset;
};

// The joint asset of the id, NULL when there is none.
TJointAsset* FindJointAsset(uint32_t nId);
