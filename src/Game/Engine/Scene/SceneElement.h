#pragma once
// TSceneElement: a thing placed in the scene. Every element owns one kit frame: its local
// transform is the frame's modelling matrix, its world transform the frame's world matrix. An
// element hangs under at most one scene node, its parent, whose frame carries its frame, so that
// moving the node moves the element; it names the scene root whose world takes its kit objects.
//
// Setting the parent pointer (SetParent, or "Parent" read from a package) only names the parent:
// the element is linked under it when it is initialised, or by TSceneNode::AddChild. Destruction
// takes the element out of its parent first. Transforms are never cached: every read goes to the
// frame.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Node.h"
#include "TAV/Core/RawPtr.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwFrame.h"

#include <cstdint>
#include <vector>

class TSceneNode;
class TSceneRoot;

// The kinds of element, as GetType answers and CollectElements asks.
enum ESceneElementType : int32_t {
    ESceneElementType_Root = 0,
    ESceneElementType_Node = 1,
    ESceneElementType_Body = 2,
    ESceneElementType_Camera = 3,
    ESceneElementType_Light = 4,
};

class TSceneElement : public TInstance {
    TAV_DECLARE_CLASS(TSceneElement);
    TAV_DECLARE_FIELDS();

public:
    // Asserts "m_pFrame != NULL" when the kit has no frame to give.
    TSceneElement();
    ~TSceneElement() override;

    // Links the element under its parent, when it names one and is not linked yet.
    void Initialize(bool bPropertiesRead) override;

    virtual ESceneElementType GetType() const = 0;
    // Appends the element when it is of the kind asked for, then, below a node, every element
    // under it of that kind, in a depth-first walk in the children's order. The list is appended
    // to, never cleared. The walk keeps its own list of what is left to visit: a chain of nodes
    // as deep as a package makes it takes no call per node.
    void CollectElements(std::vector<TSceneElement*>& elements, ESceneElementType eType);
    // Whether CollectElements of the kind takes the element: none of its own; a body, a camera and
    // the root are nodes too.
    virtual bool IsOfKind(ESceneElementType eType) const;
    // The element as a node, which carries children; NULL for one that carries none.
    virtual TSceneNode* AsNode();
    // Told after the element was linked under a node, and after it was taken out of one.
    virtual void OnAttached(TSceneNode* pParent);
    virtual void OnDetached(TSceneNode* pParent);

    // NULL when there is none or it died.
    TSceneNode* GetParent() const { return m_pParent.GetLivePtr(); }
    // Names the parent only: the frame tree and the child lists stay as they are.
    void SetParent(TSceneNode* pParent);
    TSceneRoot* GetRoot() const { return m_pRoot.GetLivePtr(); }
    void SetRoot(TSceneRoot* pRoot);

    // The frame's modelling matrix itself; changes through it need RwFrameUpdateObjects.
    RwMatrix* GetLocalTransform() { return RwFrameGetMatrix(m_pFrame); }
    // Moves the element: copies the matrix, marked orthonormal whatever it says of itself.
    void SetLocalTransform(const RwMatrix* pMatrix);
    // As SetLocalTransform, keeping the matrix's own type flags (matrices from packages and
    // snapshots).
    void SetLocalMatrix(const RwMatrix* pMatrix);
    RwMatrix* GetWorldTransform() { return RwFrameGetLTM(m_pFrame); }

    // The translations of the local and of the world transform, for the debug menu. Setting the
    // world position keeps the rotation and expresses the position in the parent's space.
    RwV3d GetDebugLocalPosition() { return GetLocalTransform()->pos; }
    void SetDebugLocalPosition(const RwV3d& vPosition);
    RwV3d GetDebugWorldPosition() { return GetWorldTransform()->pos; }
    void SetDebugWorldPosition(const RwV3d& vPosition);

    // The property forms of the local transform.
    const RwMatrix& GetLocalTransformProperty() { return *GetLocalTransform(); }
    void SetLocalTransformProperty(const RwMatrix& matrix) { SetLocalTransform(&matrix); }

    // True while the element is in a node's child list.
    bool IsLinked() const { return m_ChildNode.IsLinked(); }

protected:
    // The root's world while both live, else NULL.
    RpWorld* GetLiveWorld() const;

    RwFrame* m_pFrame;

private:
    friend class TSceneNode;

    // A parent just read under which the element would hang below itself (the element itself,
    // or a node with the element among its parents) is refused at its line: the element keeps
    // the parent it had before.
    void RefuseParentAbove(IArchiveReader* pReader, TSceneNode* pBefore);

    TRawPtr<TSceneNode> m_pParent;
    TRawPtr<TSceneRoot> m_pRoot;
    TNode m_ChildNode;
};
