#pragma once
// TActor: one thing of the game world. It is bound to a scene element, whose frame carries the
// actor's local and world transform; the game's moving and drawn objects derive from it. On top
// of the container's frame it does three things: at the begin of each frame it remembers where it
// is, in its own step it measures how far it moved since (its local and world velocity, in units
// per second, zero on its first frame and in a frame without time), and its death fires
// "DestructedEvent" with the actor and then hands its scene element to the garbage list.
//
// Derived actors that move themselves in UpdateSelf do so first and call TActor::UpdateSelf at
// the end, so that the velocities cover the whole movement of the frame.
//
// The creator binds the scene element before Initialize. An actor without one (never bound, or
// the element died) does no transform work: it reports that once, its transform getters answer
// NULL, and a "LocalTransform" read for it is refused with a report. The animation set of animated
// actors is only stored here; its users cast it to its class.
#include "Game/Engine/ActorSystem/ActivityContainer.h"
#include "Game/Engine/Scene/SceneElement.h"
#include "TAV/Core/Event.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/StaticId.h"
#include "TAV/Core/Vector3.h"

// The class of the animation sets that animated actors point at; its own class registers the name.
TAV_STATIC_ID(TActorAnimations);

class TActor : public TActivityContainer {
    TAV_DECLARE_CLASS(TActor);
    // The container's part, then "ActorAnimations", "SceneElement", "LocalTransform",
    // "PrevWorldTransform", "PrevLocalTransform", "WorldVelocity", "LocalVelocity". A local
    // transform read moves the element with ResetLocalTransform. "IsFirstFrame" is never stored:
    // an actor read from a package or a snapshot starts with its first frame.
    TAV_DECLARE_FIELDS();

public:
    TActor() = default;
    // Fires "DestructedEvent", then marks the scene element as garbage.
    ~TActor() override;

    // Attaches the actor to its parent activity and checks that it has its scene element; an actor
    // made in code (not read) takes its current transforms as its previous ones.
    void Initialize(bool bPropertiesRead) override;
    void CollectCookies(TCookieList* pCookies) override;

    // Saves the local and world transforms, then the container's begin of frame.
    void BeginFrame(float fFrameTime) override;
    // Measures the velocities, then the container's step.
    void UpdateSelf(float fFrameTime) override;
    // Ends the first frame, then the container's end of frame.
    void EndFrame(float fFrameTime) override;

    // NULL when unset or dead.
    TSceneElement* GetSceneElement() const { return m_pSceneElement.GetLivePtr(); }
    void SetSceneElement(TSceneElement* pSceneElement) { m_pSceneElement.Assign(pSceneElement); }
    // The animation set (a TActorAnimations), NULL when unset or dead.
    TInstance* GetActorAnimations() const { return m_pActorAnimations.GetLivePtr(); }
    void SetActorAnimations(TInstance* pActorAnimations) { m_pActorAnimations.Assign(pActorAnimations); }

    // The element frame's world matrix and its modelling matrix, pointers into the frame.
    RwMatrix* GetWorldTransform();
    RwMatrix* GetLocalTransform();
    // Moves the element: copies the matrix into its modelling matrix, marked orthonormal.
    void SetLocalTransform(const RwMatrix* pMatrix);
    // As SetLocalTransform, and the matrix becomes PrevLocalTransform too, so that the jump does
    // not show as local velocity.
    void ResetLocalTransform(const RwMatrix* pMatrix);

    const TMatrix& GetPrevWorldTransform() const { return m_mPrevWorldTransform; }
    const TMatrix& GetPrevLocalTransform() const { return m_mPrevLocalTransform; }
    const TVector3& GetWorldVelocity() const { return m_vWorldVelocity; }
    const TVector3& GetLocalVelocity() const { return m_vLocalVelocity; }
    // True until the actor's first end of frame.
    bool GetIsFirstFrame() const { return m_bIsFirstFrame; }
    void SetIsFirstFrame(bool bIsFirstFrame) { m_bIsFirstFrame = bIsFirstFrame; }

    // The property form of the local transform: the identity without a scene element.
    RwMatrix GetLocalTransformProperty();
    void SetLocalTransformProperty(const RwMatrix& matrix) { SetLocalTransform(&matrix); }

    // Its handlers take the dying actor.
    TEvent<TActor*> m_DestructedEvent;

private:
    // The scene element for transform work; without one the actor reports that, once, and
    // answers NULL.
    TSceneElement* FollowSceneElement();
    // The element's local and world transforms become the previous ones.
    void SaveTransforms();
    template <class TArchive>
    void ExchangeLocalTransform(TArchive* pArchive);

    TRawPtr<TInstance> m_pActorAnimations;
    TRawPtr<TSceneElement> m_pSceneElement;
    TMatrix m_mPrevWorldTransform;
    TMatrix m_mPrevLocalTransform;
    TVector3 m_vWorldVelocity{0.0f, 0.0f, 0.0f};
    TVector3 m_vLocalVelocity{0.0f, 0.0f, 0.0f};
    bool m_bIsFirstFrame = true;
    bool m_bMissingSceneElementReported = false;
};

// Moves the handler from pFrom's "DestructedEvent" to pTo's (either may be NULL; the same actor
// keeps its subscription): whoever keeps a pointer to an actor watches it so, to let go of it
// when it dies.
void MoveDestructedHandler(TEventHandler& handler, TActor* pFrom, TActor* pTo);
