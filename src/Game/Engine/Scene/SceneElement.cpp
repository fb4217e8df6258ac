/*
 * Gives a scene element its kit frame and passes changes of its transform to that frame. The
 * constructor makes the frame, reading only names parent and root, and Initialize then hangs the
 * element under the named parent through TSceneNode::AddChild, which joins frame and child list
 * together. The transform setters copy into the frame's matrix and then call RwFrameUpdateObjects,
 * without which the kit would go on using old world matrices.
 */
#include "Game/Engine/Scene/SceneElement.h"

#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Kits/RenderWare/RwMatrixOptimize.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <type_traits>

TAV_IMPLEMENT_CLASS(TSceneElement, TInstance, FACTORY_PRIORITY_DATA, 0);
TAV_IMPLEMENT_FIELDS(TSceneElement, TInstance);

TAV_PROPERTIES(TSceneElement) {
    TAV_PROPERTY(POINTER, "Parent", GetParent);
    TAV_PROPERTY(POINTER, "Root", GetRoot);
    // This setter ends in SetLocalTransform, which marks the matrix orthonormal;
    // ExchangeProperties below goes through SetLocalMatrix and keeps the flags it read.
    TAV_PROPERTY(MATRIX, "LocalTransform", GetLocalTransformProperty, SetLocalTransformProperty);
    TAV_PROPERTY(VECTOR, "DebugLocalPosition", GetDebugLocalPosition, SetDebugLocalPosition);
    TAV_PROPERTY(VECTOR, "DebugWorldPosition", GetDebugWorldPosition, SetDebugWorldPosition);
}

TSceneElement::TSceneElement() : m_pFrame(RwFrameCreate()) { TAV_ASSERT(m_pFrame != NULL); }

TSceneElement::~TSceneElement()
{
    // A parent that died or never took the element in has nothing to take it out of.
    if (TSceneNode* pParent = GetParent(); pParent != nullptr && IsLinked())
        pParent->RemoveChild(this);
    // The frame goes last, as RemoveChild still unhooks it. The OnDetached called there is this
    // class's empty one, since derived parts are already destroyed.
    if (m_pFrame != nullptr)
        RwFrameDestroy(m_pFrame);
}

void TSceneElement::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    if (m_pParent != NULL && !IsLinked())
        if (TSceneNode* pParent = m_pParent.Get())
            pParent->AddChild(this, false);
}

template <class TArchive>
void TSceneElement::ExchangeProperties(TArchive* pArchive)
{
    if constexpr (std::is_same_v<TArchive, IArchiveReader>) {
        // ExchangeNamedValue overwrites m_pParent, so the old parent is kept for RefuseParentAbove
        // to put back.
        TSceneNode* pBefore = GetParent();
        if (ExchangeNamedValue(pArchive, "Parent", m_pParent))
            RefuseParentAbove(pArchive, pBefore);
    } else {
        ExchangeNamedValue(pArchive, "Parent", m_pParent);
    }
    ExchangeNamedValue(pArchive, "Root", m_pRoot);
    RwMatrix mLocal = *GetLocalTransform();
    if constexpr (std::is_same_v<TArchive, IArchiveReader> || std::is_same_v<TArchive, TSnapshotReading>) {
        if (ExchangeNamedValue(pArchive, "LocalTransform", mLocal))
            SetLocalMatrix(&mLocal);
    } else {
        ExchangeNamedValue(pArchive, "LocalTransform", mLocal);
    }
}

void TSceneElement::RefuseParentAbove(IArchiveReader* pReader, TSceneNode* pBefore)
{
    const TSceneNode* pParent = GetParent();
    const TSceneElement* pLink = pParent;
    // m_pParent already holds the new parent, so a loop shows as the climb arriving back here. If
    // C hangs under B and B under this element, reading C as its parent climbs C, B, this and is
    // refused.
    while (pLink != nullptr && pLink != this)
        pLink = pLink->GetParent();
    if (pLink == nullptr)
        return;
    // Read before the link is made: the frame tree never sees the loop.
    RefuseReadData(pReader, "%s %s: a scene node cannot hang below itself; the link is refused", LabelInstance(pParent),
                   pParent == this ? "is the node itself" : "hangs below this node");
    m_pParent.Assign(pBefore);
}

void TSceneElement::SetParent(TSceneNode* pParent) { m_pParent.Assign(pParent); }

void TSceneElement::SetRoot(TSceneRoot* pRoot) { m_pRoot.Assign(pRoot); }

RpWorld* TSceneElement::GetLiveWorld() const
{
    TSceneRoot* pRoot = GetRoot();
    return pRoot != nullptr ? pRoot->GetWorld() : nullptr;
}

void TSceneElement::CollectElements(std::vector<TSceneElement*>& elements, ESceneElementType eType)
{
    // Used as a stack, with children pushed in reverse. Given children A and B, and A1 below A, it
    // holds B, A after the first step; popping A adds A1, which is taken before B.
    std::vector<TSceneElement*> toVisit{this};
    std::vector<TSceneElement*> children;
    while (!toVisit.empty()) {
        TSceneElement* pElement = toVisit.back();
        toVisit.pop_back();
        if (pElement->IsOfKind(eType))
            elements.push_back(pElement);
        TSceneNode* pNode = pElement->AsNode();
        if (pNode == nullptr)
            continue;
        // The first child is visited next: it goes on top.
        children.clear();
        for (TSceneNode::TChildWalk walk(pNode->GetChildren()); walk.Next();)
            children.push_back(walk.Get());
        toVisit.insert(toVisit.end(), children.rbegin(), children.rend());
    }
}

bool TSceneElement::IsOfKind(ESceneElementType) const { return false; }

TSceneNode* TSceneElement::AsNode() { return nullptr; }

void TSceneElement::OnAttached(TSceneNode*) {}

void TSceneElement::OnDetached(TSceneNode*) {}

void TSceneElement::SetLocalTransform(const RwMatrix* pMatrix)
{
    RwMatrix* pLocal = GetLocalTransform();
    RwMatrixCopy(pLocal, pMatrix);
    // Assigned rather than combined, so that other flags copied from the source, such as an
    // identity mark, do not survive.
    pLocal->flags = rwMATRIXTYPEORTHONORMAL;
    RwFrameUpdateObjects(m_pFrame);
}

void TSceneElement::SetLocalMatrix(const RwMatrix* pMatrix)
{
    RwMatrixCopy(GetLocalTransform(), pMatrix);
    RwFrameUpdateObjects(m_pFrame);
}

namespace {

// The matrix moved to the position, its flags worked out again.
RwMatrix MovedTo(const RwMatrix& matrix, const RwV3d& vPosition)
{
    RwMatrix moved = matrix;
    moved.pos = vPosition;
    // The copy may still be marked as identity, and the kit could then pass over the new position;
    // this drops the mark before the flags are worked out.
    RwMatrixUpdate(&moved);
    RwMatrixOptimize(&moved, nullptr);
    return moved;
}

} // namespace

void TSceneElement::SetDebugLocalPosition(const RwV3d& vPosition)
{
    const RwMatrix moved = MovedTo(*GetLocalTransform(), vPosition);
    SetLocalTransform(&moved);
}

void TSceneElement::SetDebugWorldPosition(const RwV3d& vPosition)
{
    RwMatrix world = MovedTo(*GetWorldTransform(), vPosition);
    if (TSceneNode* pParent = GetParent()) {
        RwMatrix inverse;
        // A parent squashed flat has no inverse: no local transform puts the element there.
        if (RwMatrixInvert(&inverse, pParent->GetWorldTransform()) == nullptr)
            return;
        // World is local times the parent's world, so local is the wanted world times the parent's
        // inverse. Under an unrotated, unscaled parent at x 10, asking for x 12 gives a local x of
        // 2.
        RwMatrixMultiply(&world, &world, &inverse);
    }
    SetLocalTransform(&world);
}
