#pragma once
// TSceneBody: the scene node that shows a model. It names a clump asset and, when initialised,
// takes its own clone of the asset's clump, puts the clone into its root's world and hangs the
// clone's frames under its own frame, so that the model follows the body. The placement of the
// model's root frame moves into the body's local transform: the model's root then sits exactly
// on the body. A body does not draw itself: the level collects the bodies of its root and draws
// the clone of each visible one.
//
// A body initialised without an asset warns, and loads the model of "ClumpFilename" through an
// asset of its own, drawn in the plain pass; that asset dies with the body. An asset named by
// "ClumpAsset" stays its owner's. A body given neither shows nothing, and the package reader
// names its ClumpAsset as not set.
//
// A kind of body that does something of its own while its model draws hooks its clone's atomics:
// each then draws through the body's render callback, which hands the atomic to the body's
// RenderAtomic. Each atomic keeps the callback it had when it was first hooked, whatever the
// others had, and hooking an atomic again never makes the body's own callback its previous one.
#include "Game/Engine/Scene/SceneNode.h"
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RpClump.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"

#include <utility>
#include <vector>

class TClumpAsset;

class TSceneBody : public TSceneNode {
    TAV_DECLARE_CLASS(TSceneBody);
    TAV_DECLARE_FIELDS();

public:
    TSceneBody();
    ~TSceneBody() override;

    // Asserts "m_pClonedRpClump != NULL" when the asset gives no clone; the root must be set.
    void Initialize(bool bPropertiesRead) override;

    ESceneElementType GetType() const override { return ESceneElementType_Body; }
    bool IsOfKind(ESceneElementType eType) const override;

    TClumpAsset* GetClumpAsset() const { return m_pClumpAsset.GetLivePtr(); }
    // Before initialisation: the clone is made once, then.
    void SetClumpAsset(TClumpAsset* pAsset) { m_pClumpAsset.Assign(pAsset); }
    // The body's clone; NULL before initialisation.
    RpClump* GetRpClump() const { return m_pClonedRpClump; }
    // Only the level's drawing looks at it: a hidden body keeps its clone in the world.
    bool GetVisible() const { return m_bVisible; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    const char* GetClumpFilename() const { return m_sClumpFilename.GetString(); }
    void SetClumpFilename(const char* pFilename) { m_sClumpFilename.Assign(pFilename); }

    // The render callback of hooked atomics: hands the atomic to the body stored in it, or draws
    // it plainly when none is.
    static RpAtomic* AtomicRenderCallBack(RpAtomic* pAtomic);
    // The body's part of the callback; here the atomic draws as it did before it was hooked.
    virtual void RenderAtomic(RpAtomic* pAtomic);

protected:
    // Hooks every atomic of the clone. Without the shader plug-in's word the callback could not
    // find the body: the atomics then keep drawing as they did.
    void HookAtomics();
    // Once for each atomic, when it is hooked for the first time.
    virtual void OnAtomicHooked(RpAtomic*) {}
    // The callback the atomic had before it was hooked; NULL for an atomic never hooked.
    RpAtomicCallBackRender FindPreviousRenderCallBack(const RpAtomic* pAtomic) const;
    // Draws the atomic with the callback it had before it was hooked (the plain draw for one
    // never hooked).
    void DrawAsBefore(RpAtomic* pAtomic) const;

private:
    void HookAtomic(RpAtomic* pAtomic);

    // The asset the body made for itself from its file name.
    TClumpAsset* CreateOwnAsset();

    TFixedString<256> m_sClumpFilename;
    TRawPtr<TClumpAsset> m_pClumpAsset;
    bool m_bVisible = true;
    RpClump* m_pClonedRpClump = nullptr;
    TOwnedPtr<TClumpAsset> m_pOwnAsset;
    std::vector<std::pair<const RpAtomic*, RpAtomicCallBackRender>> m_PreviousRenderCallBacks;
};
