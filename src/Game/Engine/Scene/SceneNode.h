#pragma once
// TSceneNode: a scene element that carries other elements, its children, in the order in which
// they were added. The child list and the kit's frame tree change together: a child's frame is a
// child frame of its node's, so moving the node moves everything below it. A node that dies
// frees its remaining children and hands them to the garbage list.
#include "Game/Engine/Scene/SceneElement.h"
#include "TAV/Core/NodeList.h"

class TSceneNode : public TSceneElement {
    TAV_DECLARE_CLASS(TSceneNode);

public:
    ~TSceneNode() override;

    ESceneElementType GetType() const override { return ESceneElementType_Node; }
    // Every node is one for ESceneElementType_Node.
    bool IsOfKind(ESceneElementType eType) const override { return eType == ESceneElementType_Node; }
    TSceneNode* AsNode() override { return this; }

    // Makes the element the last child. With bDetachFirst the element first leaves the node it
    // is in; without it, it must be in none (asserts and stays as it is). An element whose frame
    // cannot hang under this node's (the node itself, or a node above it) stays where it is.
    void AddChild(TSceneElement* pChild, bool bDetachFirst);
    // Takes the child out: its frame becomes a root frame and it has no parent. Asserts
    // "pChild->GetParent() == this" for an element that is not this node's child.
    void RemoveChild(TSceneElement* pChild);

    virtual void OnChildAdded(TSceneElement* pChild);
    virtual void OnChildRemoved(TSceneElement* pChild);

    // Walks the children in order; the current child may leave during the walk:
    //     for (TSceneNode::TChildWalk walk(pNode->GetChildren()); walk.Next();)
    //         walk.Get()->...
    using TChildWalk = TNodeList::TIterator<TSceneElement, &TSceneElement::m_ChildNode>;
    TNodeList& GetChildren() { return m_Children; }

protected:
    // Takes every child out, in order, and hands it to the garbage list.
    void FreeChildren();

private:

    TNodeList m_Children;
};
