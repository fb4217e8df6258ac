#include "Game/Engine/Scene/SceneNode.h"

#include "TAV/Core/Garbage.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/ScopedValue.h"

#include <vector>

TAV_IMPLEMENT_CLASS(TSceneNode, TSceneElement, FACTORY_PRIORITY_SCENE_NODE, 1);

TSceneNode::~TSceneNode() { FreeChildren(); }

void TSceneNode::FreeChildren()
{
    // The garbage run destroys a marked child at once, and a child node frees its own children
    // as it dies: a chain of nodes as deep as the data makes it would die one inside the other.
    // The children of a node that dies while another node frees its children wait for the
    // outermost one, which marks them all, one after the other, in the order they were freed.
    static std::vector<TRawPtr<TSceneElement>> s_aFreed;
    static bool s_bFreeing = false;
    for (TChildWalk walk(m_Children); walk.Next();) {
        TSceneElement* pChild = walk.Get();
        RemoveChild(pChild);
        s_aFreed.emplace_back(pChild);
    }
    if (s_bFreeing)
        return;
    const TScopedValue<bool> freeing(s_bFreeing, true);
    for (size_t i = 0; i < s_aFreed.size(); ++i) {
        // One that died meanwhile (with an owner that went first) needs nothing more.
        TSceneElement* pChild = s_aFreed[i].GetLivePtr();
        s_aFreed[i].Reset();
        if (pChild != nullptr)
            MarkAsGarbage(pChild);
    }
    s_aFreed.clear();
}

void TSceneNode::AddChild(TSceneElement* pChild, bool bDetachFirst)
{
    if (!TAV_ASSERT(pChild != NULL))
        return;
    if (bDetachFirst) {
        if (TSceneNode* pOldParent = pChild->GetParent(); pOldParent != nullptr && pChild->IsLinked())
            pOldParent->RemoveChild(pChild);
    }
    if (!TAV_ASSERT(!pChild->IsLinked()))
        return;
    if (RwFrameAddChild(m_pFrame, pChild->m_pFrame) == nullptr)
        return;
    m_Children.PushBack(&pChild->m_ChildNode);
    pChild->SetParent(this);
    OnChildAdded(pChild);
    pChild->OnAttached(this);
}

void TSceneNode::RemoveChild(TSceneElement* pChild)
{
    if (!TAV_ASSERT(pChild != NULL) || !TAV_ASSERT(pChild->GetParent() == this))
        return;
    RwFrameRemoveChild(pChild->m_pFrame);
    pChild->m_ChildNode.UnlinkIfLinked();
    pChild->SetParent(nullptr);
    OnChildRemoved(pChild);
    pChild->OnDetached(this);
}

void TSceneNode::OnChildAdded(TSceneElement*) {}

void TSceneNode::OnChildRemoved(TSceneElement*) {}
