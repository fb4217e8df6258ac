/*
 * Keeps a frame-by-frame record of where the actor's scene element stands and turns it into
 * velocities. BeginFrame stores the transforms, UpdateSelf compares the element with them, and
 * EndFrame clears the flag that holds the velocities at zero, so the three depend on that order.
 * Transform work gets the element through FollowSceneElement, which reports a missing one, while
 * ExchangeLocalTransform and the destructor ask GetSceneElement directly and make no such report.
 */
#include "Game/Engine/ActorSystem/Actor.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/CookieList.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <type_traits>

namespace {

const TFieldEntry s_aActorFields[] = {
    EventFieldEntry("DestructedEvent", &TActor::m_DestructedEvent),
    {nullptr, nullptr, 0},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TActor, TActivityContainer, FACTORY_PRIORITY_ACTOR, 1, nullptr, s_aActorFields);
TAV_IMPLEMENT_FIELDS(TActor, TActivityContainer);

TAV_PROPERTIES(TActor) {
    TAV_POINTER_PROPERTY("ActorAnimations", ID_TActorAnimations, GetActorAnimations);
    TAV_REQUIRED_PROPERTY(POINTER, "SceneElement", GetSceneElement);
    // Setting this property goes through SetLocalTransform, so the move counts towards the
    // velocity, unlike a transform read from an archive.
    TAV_PROPERTY(MATRIX, "LocalTransform", GetLocalTransformProperty, SetLocalTransformProperty);
    TAV_PROPERTY(MATRIX, "PrevWorldTransform", GetPrevWorldTransform);
    TAV_PROPERTY(MATRIX, "PrevLocalTransform", GetPrevLocalTransform);
    TAV_PROPERTY(VECTOR, "WorldVelocity", GetWorldVelocity);
    TAV_PROPERTY(VECTOR, "LocalVelocity", GetLocalVelocity);
    TAV_PROPERTY(BOOLEAN, "IsFirstFrame", GetIsFirstFrame, SetIsFirstFrame);
}

TActor::~TActor()
{
    // Fired while the scene element is still bound, so handlers can still reach it. The parts of
    // derived classes are already destroyed by then.
    m_DestructedEvent.Fire(this);
    // The element dies with the actor, at the next garbage collection.
    if (TSceneElement* pSceneElement = GetSceneElement()) {
        m_pSceneElement.Reset();
        MarkAsGarbage(pSceneElement);
    }
}

void TActor::Initialize(bool bPropertiesRead)
{
    TActivityContainer::Initialize(bPropertiesRead);
    // An actor made during a frame's update misses that frame's begin: until its first begin of
    // frame, where it started is where it stands now (a package gives its own).
    // A package's actor without its element was named as the package loaded: it stands idle.
    if (bPropertiesRead)
        m_bMissingSceneElementReported = GetSceneElement() == nullptr;
    else
        SaveTransforms();
}

void TActor::SaveTransforms()
{
    if (TSceneElement* pSceneElement = FollowSceneElement()) {
        m_mPrevLocalTransform.Assign(*pSceneElement->GetLocalTransform());
        m_mPrevWorldTransform.Assign(*pSceneElement->GetWorldTransform());
    }
}

void TActor::CollectCookies(TCookieList* pCookies)
{
    TActivityContainer::CollectCookies(pCookies);
    pCookies->Add(&m_DestructedEvent);
}

template <class TArchive>
void TActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "ActorAnimations", m_pActorAnimations);
    ExchangeNamedValue(pArchive, "SceneElement", m_pSceneElement);
    // The order matters on reading: the element must be known before its transform can be applied,
    // and applying it overwrites m_mPrevLocalTransform, so the stored "PrevLocalTransform" has to
    // come later to survive.
    ExchangeLocalTransform(pArchive);
    ExchangeNamedValue(pArchive, "PrevWorldTransform", m_mPrevWorldTransform);
    ExchangeNamedValue(pArchive, "PrevLocalTransform", m_mPrevLocalTransform);
    ExchangeNamedValue(pArchive, "WorldVelocity", m_vWorldVelocity);
    ExchangeNamedValue(pArchive, "LocalVelocity", m_vLocalVelocity);
}

template <class TArchive>
void TActor::ExchangeLocalTransform(TArchive* pArchive)
{
    TSceneElement* pSceneElement = GetSceneElement();
    if constexpr (std::is_same_v<TArchive, IArchiveReader> || std::is_same_v<TArchive, TSnapshotReading>) {
        TMatrix mLocal;
        // The matrix is read into a local first, so an archive without the value leaves the
        // element where it is.
        if (!ExchangeNamedValue(pArchive, "LocalTransform", mLocal))
            return;
        if (pSceneElement == nullptr)
            RefuseReadData(pArchive, "\"LocalTransform\" is ignored: the actor has no scene element");
        else
            ResetLocalTransform(&mLocal);
    } else if constexpr (std::is_same_v<TArchive, TSnapshotWriting>) {
        // A snapshot keeps its layout: without an element it holds the identity.
        TMatrix mLocal;
        if (pSceneElement != nullptr)
            mLocal.Assign(*pSceneElement->GetLocalTransform());
        ExchangeNamedValue(pArchive, "LocalTransform", mLocal);
    } else if (pSceneElement != nullptr) {
        ExchangeNamedValue(pArchive, "LocalTransform", *pSceneElement->GetLocalTransform());
    }
}

TSceneElement* TActor::FollowSceneElement()
{
    TSceneElement* pSceneElement = GetSceneElement();
    if (pSceneElement == nullptr && !m_bMissingSceneElementReported) {
        m_bMissingSceneElementReported = true;
        AssertFailed(__FILE__, __LINE__, "m_pSceneElement != NULL", "The actor has no scene element: it does not move");
    }
    return pSceneElement;
}

RwMatrix* TActor::GetWorldTransform()
{
    TSceneElement* pSceneElement = FollowSceneElement();
    return pSceneElement != nullptr ? pSceneElement->GetWorldTransform() : nullptr;
}

RwMatrix* TActor::GetLocalTransform()
{
    TSceneElement* pSceneElement = FollowSceneElement();
    return pSceneElement != nullptr ? pSceneElement->GetLocalTransform() : nullptr;
}

void TActor::SetLocalTransform(const RwMatrix* pMatrix)
{
    if (TSceneElement* pSceneElement = FollowSceneElement())
        pSceneElement->SetLocalTransform(pMatrix);
}

void TActor::ResetLocalTransform(const RwMatrix* pMatrix)
{
    if (TSceneElement* pSceneElement = FollowSceneElement()) {
        pSceneElement->SetLocalTransform(pMatrix);
        // Copied back from the element, so the previous transform equals what the element now
        // holds. The previous world transform is not touched here; the next SaveTransforms renews
        // it.
        m_mPrevLocalTransform.Assign(*pSceneElement->GetLocalTransform());
    }
}

RwMatrix TActor::GetLocalTransformProperty()
{
    const RwMatrix* pLocal = GetLocalTransform();
    return pLocal != nullptr ? *pLocal : TMatrix();
}

void TActor::BeginFrame(float fFrameTime)
{
    // Saved before the container's begin of frame, so that a move made during it still counts in
    // this frame's velocity.
    SaveTransforms();
    TActivityContainer::BeginFrame(fFrameTime);
}

void TActor::UpdateSelf(float fFrameTime)
{
    TSceneElement* pSceneElement = FollowSceneElement();
    // The time test also keeps the division below from dividing by zero. For example, an element
    // that went from x = 2 to x = 5 in a frame of 0.5 seconds has fPerSecond = 2 and a velocity of
    // 3 * 2 = 6 along x.
    if (pSceneElement != nullptr && fFrameTime != 0.0f && !m_bIsFirstFrame) {
        const float fPerSecond = 1.0f / fFrameTime;
        m_vLocalVelocity = (TVector3(pSceneElement->GetLocalTransform()->pos) - m_mPrevLocalTransform.GetPos()) * fPerSecond;
        m_vWorldVelocity = (TVector3(pSceneElement->GetWorldTransform()->pos) - m_mPrevWorldTransform.GetPos()) * fPerSecond;
    } else {
        m_vLocalVelocity = TVector3(0.0f, 0.0f, 0.0f);
        m_vWorldVelocity = TVector3(0.0f, 0.0f, 0.0f);
    }
    TActivityContainer::UpdateSelf(fFrameTime);
}

void TActor::EndFrame(float fFrameTime)
{
    m_bIsFirstFrame = false;
    TActivityContainer::EndFrame(fFrameTime);
}

// Both actors are dereferenced, so pFrom must still be alive when the handler moves away from it.
// A handler has one subscription per actor here, so one that keeps the same actor in two pointers
// stops watching it as soon as either pointer moves on.
void MoveDestructedHandler(TEventHandler& handler, TActor* pFrom, TActor* pTo)
{
    if (pFrom == pTo)
        return;
    if (pFrom != nullptr)
        if (TSubscription* pSubscription = handler.Find(&pFrom->m_DestructedEvent))
            handler.Unsubscribe(pSubscription);
    if (pTo != nullptr)
        handler.FindOrSubscribe(&pTo->m_DestructedEvent);
}
