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
//
// The update takes a call per dependency it enters, and subclasses wrap it with work of their
// own, so chains are held short rather than walked another way: a package's chain of dependencies
// runs MAX_DEPENDENCY_LEVELS containers long at most and never in a circle, and at run time a
// dependency is entered only while fewer than MAX_NESTED_UPDATES container updates are under way.
#include "TAV/ActivityFramework/Activity.h"

#include <vector>

class TActivityContainer : public TActivity {
    TAV_DECLARE_CLASS(TActivityContainer);
    // The TActivity part, then "IsUpdatedThisFrame", "DontUpdateThisFrame", "BeingUpdated" and
    // "DependencyList". A list read replaces the dependencies, passing over items that name no
    // living container.
    TAV_DECLARE_FIELDS();

public:
    // A package's chain of dependencies, its first container included, runs this long at most.
    // The updates under way may nest as deep as a tree as deep as allowed whose deepest container
    // starts such a chain.
    static constexpr int MAX_DEPENDENCY_LEVELS = 256;
    static constexpr int MAX_NESTED_UPDATES = MAX_TREE_LEVELS + MAX_DEPENDENCY_LEVELS;

    // Cuts the chains of dependencies that start at this container, which a package's lists have
    // all linked by now: an entry that closes a circle is left out, and so is an entry that would
    // make a chain longer than allowed (this container's own, or those of the last container the
    // chain may hold). Check names each container cut.
    void Initialize(bool bPropertiesRead) override;
    void Check(IErrorReporter* pReporter) override;
    // Marks every child as garbage (children of a container are root instances), then dies.
    void Destroy() override;
    // A container entered again while its update runs reports a cyclic update and returns at
    // once: the cycle is broken for this frame. A dependency that would be entered with
    // MAX_NESTED_UPDATES updates under way is reported and left out of the list for good.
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
    // Walks the chains below this container along a path of its own, cutting as Initialize says.
    void CutDependencyChains();
    // Whether the dependency, with the updates under way, may be entered; one that may not is
    // reported and its entry, at the index, left out.
    bool MayEnterDependency(size_t iEntry, TActivityContainer* pDependency);

    // The container updates under way, one within the other.
    static int s_nNestedUpdates;

    bool m_bIsUpdatedThisFrame = false;
    bool m_bDontUpdateThisFrame = false;
    bool m_bBeingUpdated = false;
    // The chains below were cut to length at Initialize.
    bool m_bChainsMeasured = false;
    // Entries left out at Initialize, for Check to name.
    bool m_bDependedInCircle = false;
    bool m_bDependencyChainTooLong = false;
    std::vector<TRawPtr<TActivityContainer>> m_DependencyList;
};
