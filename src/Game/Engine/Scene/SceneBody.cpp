#include "Game/Engine/Scene/SceneBody.h"

#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Graphics/ClumpAsset.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TSceneBody, TSceneNode, FACTORY_PRIORITY_SCENE_NODE, 1);
TAV_IMPLEMENT_FIELDS(TSceneBody, TSceneNode);

TAV_PROPERTIES(TSceneBody) {
    TAV_PROPERTY(STRING, "ClumpFilename", GetClumpFilename);
    TAV_PROPERTY(POINTER, "ClumpAsset", GetClumpAsset);
    TAV_PROPERTY(BOOLEAN, "Visible", GetVisible, SetVisible);
}

template <class TArchive>
void TSceneBody::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "ClumpFilename", m_sClumpFilename);
    ExchangeNamedValue(pArchive, "ClumpAsset", m_pClumpAsset);
    ExchangeNamedValue(pArchive, "Visible", m_bVisible);
}

TSceneBody::TSceneBody() : m_sClumpFilename("notset") {}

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
        DebugPrint("There is still a SceneBody that is loaded without clumpasset: %s\n", GetClumpFilename());
        pAsset = CreateOwnAsset();
    }
    m_pClonedRpClump = pAsset != nullptr ? pAsset->CloneClump() : nullptr;
    if (!TAV_ASSERT(m_pClonedRpClump != NULL))
        return;
    if (TSceneRoot* pRoot = FollowRoot())
        RpWorldAddClump(pRoot->GetWorld(), m_pClonedRpClump);

    RwFrame* pModelFrame = RpClumpGetFrame(m_pClonedRpClump);
    RwMatrixTransform(RwFrameGetMatrix(m_pFrame), RwFrameGetMatrix(pModelFrame), rwCOMBINEPOSTCONCAT);
    RwMatrixSetIdentity(RwFrameGetMatrix(pModelFrame));
    RwFrameAddChild(m_pFrame, pModelFrame);
    RwFrameUpdateObjects(m_pFrame);
}

void TSceneBody::CollectElements(std::vector<TSceneElement*>& elements, ESceneElementType eType)
{
    if (eType == ESceneElementType_Body)
        elements.push_back(this);
    TSceneNode::CollectElements(elements, eType);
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
