#include "Game/Engine/Scene/SceneBody.h"

#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Graphics/AtomicIterator.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Shader/Shader.h"
#include "Platform/System/RepeatedReports.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cstdio>
#include <cstring>

TAV_IMPLEMENT_CLASS(TSceneBody, TSceneNode, FACTORY_PRIORITY_SCENE_NODE, 1);
TAV_IMPLEMENT_FIELDS(TSceneBody, TSceneNode);

TAV_PROPERTIES(TSceneBody) {
    TAV_PROPERTY(STRING, "ClumpFilename", GetClumpFilename);
    TAV_REQUIRED_PROPERTY(POINTER, "ClumpAsset", GetClumpAsset);
    // A body puts its model into its root's world: without one it is never drawn.
    TAV_REQUIRED_PROPERTY(POINTER, "Root", GetRoot);
    TAV_PROPERTY(BOOLEAN, "Visible", GetVisible, SetVisible);
}

template <class TArchive>
void TSceneBody::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "ClumpFilename", AsFilePath(m_sClumpFilename, EDataFileKind::MODEL));
    ExchangeNamedValue(pArchive, "ClumpAsset", m_pClumpAsset);
    ExchangeNamedValue(pArchive, "Visible", m_bVisible);
}

namespace {

// "ClumpFilename" before anything sets it.
constexpr const char* NO_CLUMP_FILENAME = "notset";

} // namespace

TSceneBody::TSceneBody() : m_sClumpFilename(NO_CLUMP_FILENAME) {}

TSceneBody::~TSceneBody()
{
    // The asset the body made for itself goes with it; nothing should point at it by then.
    if (m_pOwnAsset != NULL)
        m_pClumpAsset.Reset();
    if (m_pClonedRpClump == nullptr)
        return;
    RwFrameRemoveChild(RpClumpGetFrame(m_pClonedRpClump));
    if (RpWorld* pWorld = GetLiveWorld(); pWorld != nullptr && RpClumpGetWorld(m_pClonedRpClump) == pWorld)
        RpWorldRemoveClump(pWorld, m_pClonedRpClump);
    RpClumpDestroy(m_pClonedRpClump);
}

void TSceneBody::Initialize(bool bPropertiesRead)
{
    TSceneElement::Initialize(bPropertiesRead);
    // Initialised again, the body keeps the clone it shows.
    if (m_pClonedRpClump != nullptr)
        return;
    TClumpAsset* pAsset = GetClumpAsset();
    if (pAsset == nullptr) {
        // Every enemy of a category without a model is such a body: the line is told once, and
        // its copies are counted.
        char sNoAsset[320];
        std::snprintf(sNoAsset, sizeof(sNoAsset), "There is still a SceneBody that is loaded without clumpasset: %s",
                      GetClumpFilename());
        if (Platform::FirstReport("SceneBody without clumpasset", sNoAsset))
            DebugPrint("%s\n", sNoAsset);
        // Given no file either (its check names what it lacks), the body has nothing to load and
        // stands idle, without a model.
        if (std::strcmp(GetClumpFilename(), NO_CLUMP_FILENAME) == 0)
            return;
        pAsset = CreateOwnAsset();
    }
    // An asset whose file did not load has been named where its path was read (or asserted): the
    // body stands idle, without a model.
    if (pAsset == nullptr || pAsset->GetRpClump() == nullptr)
        return;
    m_pClonedRpClump = pAsset->CloneClump();
    if (!TAV_ASSERT(m_pClonedRpClump != NULL))
        return;
    if (TSceneRoot* pRoot = GetRoot())
        RpWorldAddClump(pRoot->GetWorld(), m_pClonedRpClump);

    RwFrame* pModelFrame = RpClumpGetFrame(m_pClonedRpClump);
    RwMatrixTransform(RwFrameGetMatrix(m_pFrame), RwFrameGetMatrix(pModelFrame), rwCOMBINEPOSTCONCAT);
    RwMatrixSetIdentity(RwFrameGetMatrix(pModelFrame));
    RwFrameAddChild(m_pFrame, pModelFrame);
    RwFrameUpdateObjects(m_pFrame);
}

bool TSceneBody::IsOfKind(ESceneElementType eType) const
{
    return eType == ESceneElementType_Body || TSceneNode::IsOfKind(eType);
}

TClumpAsset* TSceneBody::CreateOwnAsset()
{
    auto* pAsset = static_cast<TClumpAsset*>(TClumpAsset::GetFactory()->CreateInstance(0));
    if (!TAV_ASSERT(pAsset != NULL))
        return nullptr;
    m_pOwnAsset.Assign(pAsset);
    m_pClumpAsset.Assign(pAsset);
    pAsset->SetUseShaders(false);
    pAsset->SetPath(GetClumpFilename());
    pAsset->Initialize(false);
    return pAsset;
}

void TSceneBody::HookAtomics()
{
    if (ShaderAtomicOffset() < 0)
        return;
    TAtomicIterator atomics(GetRpClump());
    while (atomics.Next())
        HookAtomic(atomics.Get());
}

void TSceneBody::HookAtomic(RpAtomic* pAtomic)
{
    if (FindPreviousRenderCallBack(pAtomic) == nullptr) {
        RpAtomicCallBackRender pPrevious = RpAtomicGetRenderCallBack(pAtomic);
        // A copy of another body's atomic falls back to the plain draw, never to this callback.
        if (pPrevious == &AtomicRenderCallBack)
            pPrevious = &AtomicDefaultRenderCallBack;
        m_PreviousRenderCallBacks.emplace_back(pAtomic, pPrevious);
        OnAtomicHooked(pAtomic);
    }
    RpAtomicSetRenderCallBack(pAtomic, &AtomicRenderCallBack);
    if (void** ppBody = GetAtomicSceneBody(pAtomic))
        *ppBody = this;
}

RpAtomicCallBackRender TSceneBody::FindPreviousRenderCallBack(const RpAtomic* pAtomic) const
{
    for (const auto& [pHooked, pCallBack] : m_PreviousRenderCallBacks)
        if (pHooked == pAtomic)
            return pCallBack;
    return nullptr;
}

RpAtomic* TSceneBody::AtomicRenderCallBack(RpAtomic* pAtomic)
{
    void** ppBody = GetAtomicSceneBody(pAtomic);
    if (auto* pBody = ppBody != nullptr ? static_cast<TSceneBody*>(*ppBody) : nullptr)
        pBody->RenderAtomic(pAtomic);
    else
        AtomicDefaultRenderCallBack(pAtomic);
    return pAtomic;
}

void TSceneBody::RenderAtomic(RpAtomic* pAtomic) { DrawAsBefore(pAtomic); }

void TSceneBody::DrawAsBefore(RpAtomic* pAtomic) const
{
    RpAtomicCallBackRender pPrevious = FindPreviousRenderCallBack(pAtomic);
    (pPrevious != nullptr ? pPrevious : &AtomicDefaultRenderCallBack)(pAtomic);
}
