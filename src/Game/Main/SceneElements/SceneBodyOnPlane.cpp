#include "Game/Main/SceneElements/SceneBodyOnPlane.h"

#include "Game/Graphics/AtomicIterator.h"
#include "Game/Shader/Shader.h"
#include "Game/Shader/Xbox/ShaderXboxGlow.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cmath>

TAV_IMPLEMENT_CLASS(TSceneBodyOnPlane, TSceneBody, FACTORY_PRIORITY_SCENE_NODE, 1);
TAV_IMPLEMENT_FIELDS(TSceneBodyOnPlane, TSceneBody);

TAV_PROPERTIES(TSceneBodyOnPlane) {
    TAV_PROPERTY(REAL, "RelativeDistanceToPlane", GetRelativeDistanceToPlane, SetRelativeDistanceToPlane);
    TAV_PROPERTY(REAL, "CollisionSphereRadius", GetCollisionSphereRadius, SetCollisionSphereRadius);
}

namespace {

void SetAtomicSceneBody(RpAtomic* pAtomic, TSceneBodyOnPlane* pBody)
{
    if (void** ppBody = GetAtomicSceneBody(pAtomic))
        *ppBody = pBody;
}

TSceneBodyOnPlane* GetSceneBodyOfAtomic(RpAtomic* pAtomic)
{
    void** ppBody = GetAtomicSceneBody(pAtomic);
    return ppBody != nullptr ? static_cast<TSceneBodyOnPlane*>(*ppBody) : nullptr;
}

} // namespace

template <class TArchive>
void TSceneBodyOnPlane::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "RelativeDistanceToPlane", m_fRelativeDistanceToPlane);
    ExchangeNamedValue(pArchive, "CollisionSphereRadius", m_fCollisionSphereRadius);
}

void TSceneBodyOnPlane::Initialize(bool bPropertiesRead)
{
    TSceneBody::Initialize(bPropertiesRead);
    // Without the shader plug-in's word the callback could not find the body: the atomics then
    // keep drawing as they did.
    if (_nShaderAtomicOffset < 0)
        return;
    TAtomicIterator atomics(GetRpClump());
    while (atomics.Next())
        HookAtomic(atomics.Get());
}

void TSceneBodyOnPlane::HookAtomic(RpAtomic* pAtomic)
{
    RpAtomicCallBackRender pPrevious = RpAtomicGetRenderCallBack(pAtomic);
    if (pPrevious == &AtomicRenderCallBack) {
        // Hooked before: the callback saved then stays. One that another body hooked (a copy of
        // its atomic) falls back to the plain draw, never to this callback.
        if (FindSavedRenderCallBack(pAtomic) == nullptr)
            m_SavedRenderCallBacks.emplace_back(pAtomic, &AtomicDefaultRenderCallBack);
    } else if (FindSavedRenderCallBack(pAtomic) == nullptr) {
        m_SavedRenderCallBacks.emplace_back(pAtomic, pPrevious);
    }
    RpAtomicSetRenderCallBack(pAtomic, &AtomicRenderCallBack);
    SetAtomicSceneBody(pAtomic, this);
}

RpAtomicCallBackRender TSceneBodyOnPlane::FindSavedRenderCallBack(const RpAtomic* pAtomic) const
{
    for (const auto& [pHooked, pCallBack] : m_SavedRenderCallBacks)
        if (pHooked == pAtomic)
            return pCallBack;
    return nullptr;
}

RpAtomic* TSceneBodyOnPlane::AtomicRenderCallBack(RpAtomic* pAtomic)
{
    if (TSceneBodyOnPlane* pBody = GetSceneBodyOfAtomic(pAtomic))
        pBody->RenderAtomic(pAtomic);
    else
        AtomicDefaultRenderCallBack(pAtomic);
    return pAtomic;
}

bool TSceneBodyOnPlane::IsNearPlane() const { return std::fabs(m_fRelativeDistanceToPlane) <= 1.0f; }

void TSceneBodyOnPlane::RenderAtomic(RpAtomic* pAtomic)
{
    if (IsNearPlane())
        MarkNearPlane(pAtomic);
    RpAtomicCallBackRender pSaved = FindSavedRenderCallBack(pAtomic);
    (pSaved != nullptr ? pSaved : &AtomicDefaultRenderCallBack)(pAtomic);
}

void TSceneBodyOnPlane::MarkNearPlane(RpAtomic* pAtomic)
{
    ShaderBeginGlow();
    RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
    RpClump* pClump = RpAtomicGetClump(pAtomic);
    if (TAV_ASSERT(pClump != NULL) && pFrame == nullptr)
        pFrame = RpClumpGetFrame(pClump);
    ShaderSetGlowIntensity(0);
    if (TAV_ASSERT(pFrame != NULL)) {
        RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
        pMatrix->flags = rwMATRIXTYPEORTHONORMAL;
        RwFrameUpdateObjects(pFrame);
    }
    ShaderEndGlow();
}
