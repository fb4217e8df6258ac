#pragma once
// TActivityContainer: the base of everything that takes part in the game's frame. Whoever owns a
// tree of containers calls on its top container, once per frame and in this order, BeginFrame,
// Update and EndFrame (each with the frame time in seconds), then Render and RenderDebug; Reset
// when the application asks for one. Begin and end of frame, render, debug render and reset are
// broadcast down the tree from container to child container; an override reaches the children
// (and, for begin and end of frame, clears the flags) only by calling the base operation.
//
// Update runs a container at most once per frame: first the containers of its DependencyList,
// then its own step UpdateSelf, then its children. IsActive stops only the children. Derived
// classes do their per-frame work in UpdateSelf.
#include "TAV/ActivityFramework/Activity.h"

#include <vector>

class TActivityContainer : public TActivity {
    TAV_DECLARE_CLASS(TActivityContainer);
    // The TActivity part, then "IsUpdatedThisFrame", "DontUpdateThisFrame", "BeingUpdated" and
    // "DependencyList". A list read replaces the dependencies, passing over items that name no
    // living container.
    TAV_DECLARE_FIELDS();

public:
    // Marks every child as garbage (children of a container are root instances), then dies.
    void Destroy() override;
    // A container entered again while its update runs reports a cyclic update and returns at
    // once: the cycle is broken for this frame.
    void Update(float fFrameTime) override;
    void OnSubActivityAdded(TActivity* pActivity) override;
    void OnSubActivityRemoved(TActivity* pActivity) override;

    virtual void BeginFrame(float fFrameTime);
    virtual void UpdateSelf(float fFrameTime);
    virtual void EndFrame(float fFrameTime);
    virtual void Render();
    virtual void RenderDebug();
    virtual void Reset();
    // Every container from the topmost container ancestor down to pContainer hears that
    // pContainer got or lost pActivity, topmost first.
    virtual void OnDescendantAdded(TActivityContainer* pContainer, TActivity* pActivity);
    virtual void OnDescendantRemoved(TActivityContainer* pContainer, TActivity* pActivity);

    // Containers to update before this one, in order; the same one may be listed twice. Whoever
    // adds a dependency removes it; an entry whose container died is passed over.
    void AddDependency(TActivityContainer* pContainer);
    // Removes the first entry of the container; nothing when there is none.
    void RemoveDependency(TActivityContainer* pContainer);
    const std::vector<TRawPtr<TActivityContainer>>& GetDependencyList() const { return m_DependencyList; }

    bool GetIsUpdatedThisFrame() const { return m_bIsUpdatedThisFrame; }
    void SetIsUpdatedThisFrame(bool bUpdated) { m_bIsUpdatedThisFrame = bUpdated; }
    bool GetDontUpdateThisFrame() const { return m_bDontUpdateThisFrame; }
    // Skips this container's update for the rest of the frame.
    void SetDontUpdateThisFrame(bool bDontUpdate) { m_bDontUpdateThisFrame = bDontUpdate; }
    bool GetBeingUpdated() const { return m_bBeingUpdated; }
    void SetBeingUpdated(bool bBeingUpdated) { m_bBeingUpdated = bBeingUpdated; }

    // The nearest ancestor that is a container, passing over plain activities; NULL at the top.
    TActivityContainer* GetParentContainer() const;
    void NotifyDescendantAdded(TActivityContainer* pContainer, TActivity* pActivity);
    void NotifyDescendantRemoved(TActivityContainer* pContainer, TActivity* pActivity);

private:
    struct TNotifiedBelow;
    using FDescendantHandler = void (TActivityContainer::*)(TActivityContainer*, TActivity*);
    // Calls the handler on the topmost container ancestor first and on this container last.
    void NotifyTopmostFirst(FDescendantHandler fnHandler, const TNotifiedBelow* pBelow, TActivityContainer* pContainer,
                            TActivity* pActivity);
    // Calls the operation on every child that is a container, in list order.
    template <class FOperation>
    void Broadcast(FOperation fnOperation);

    bool m_bIsUpdatedThisFrame = false;
    bool m_bDontUpdateThisFrame = false;
    bool m_bBeingUpdated = false;
    std::vector<TRawPtr<TActivityContainer>> m_DependencyList;
};
