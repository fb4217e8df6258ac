#include "Game/Engine/Scene/SceneNode.h"

#include "TAV/Core/Garbage.h"

TAV_IMPLEMENT_CLASS(TSceneNode, TSceneElement, FACTORY_PRIORITY_SCENE_NODE, 1);

TSceneNode::~TSceneNode() { FreeChildren(); }

void TSceneNode::FreeChildren()
{
    for (TChildWalk walk(m_Children); walk.Next();) {
        TSceneElement* pChild = walk.Get();
        RemoveChild(pChild);
        MarkAsGarbage(pChild);
    }
}

void TSceneNode::CollectElements(std::vector<TSceneElement*>& elements, ESceneElementType eType)
{
    if (eType == ESceneElementType_Node)
        elements.push_back(this);
    for (TChildWalk walk(m_Children); walk.Next();)
        walk.Get()->CollectElements(elements, eType);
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
