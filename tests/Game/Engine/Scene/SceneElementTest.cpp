/*
 * Checks the scene tree: how elements are linked under a parent, moved between parents, placed in
 * a parent's space, collected by kind and taken apart at death. SetParent only names a parent; the
 * link, with its frames and callbacks, comes with Initialize or AddChild. TRecordingNode writes
 * the callbacks to a static log, which tests clear just before the step they examine, so the
 * expected text fixes both the calls and their order. Tests of destruction run MarkAsGarbage and
 * then TerminateGarbage, and some read the order of death from a TDestroyLog.
 */
#include "Game/Engine/Scene/SceneElement.h"

#include "RecordingNode.h"
#include "SceneFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/KitMessages.h"
#include "Support/MatrixExpectations.h"
#include "Support/SmallStack.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::ExpectVectorNear;
using Strings = std::vector<std::string>;

// Adds named recording nodes and a snapshot of a node's children to the scene fixture, and starts
// each test with an empty log.
class SceneElementTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The log is static and outlives a test, so calls left by an earlier one in the same
        // process would otherwise stand before the expected ones.
        TRecordingNode::s_Log.clear();
    }

    // The node returned names pParent but is not linked to it. The caller decides when to call
    // Initialize, or leaves it out to test a parent that is merely named.
    TRecordingNode* Recording(const char* pName, TSceneNode* pParent = nullptr)
    {
        auto* pNode = CreateNamed<TRecordingNode>(pName);
        pNode->SetParent(pParent);
        return pNode;
    }

    // Copies the list in link order, so a comparison checks the order of siblings as well as which
    // they are, and later changes to the node do not alter the copy.
    static std::vector<TSceneElement*> Children(TSceneNode* pNode)
    {
        std::vector<TSceneElement*> children;
        // Next has to come before the first Get, as it steps onto the first child; for a node
        // without children it returns false at once.
        for (TSceneNode::TChildWalk walk(pNode->GetChildren()); walk.Next();)
            children.push_back(walk.Get());
        return children;
    }
};

// Within a link the parent's OnChildAdded runs before the child's OnAttached, and a new child goes
// to the end of the list.
TEST_F(SceneElementTest, InitialisingLinksUnderTheParentAsItsLastChild)
{
    TRecordingNode* pParent = Recording("Parent");
    pParent->Initialize(false);
    TRecordingNode* pFirst = Recording("First", pParent);
    TRecordingNode* pSecond = Recording("Second", pParent);
    EXPECT_TRUE(Children(pParent).empty()) << "naming the parent does not link";

    pFirst->Initialize(false);
    pSecond->Initialize(false);
    EXPECT_EQ((Strings{"Parent added First", "First attached to Parent", "Parent added Second",
                       "Second attached to Parent"}),
              TRecordingNode::s_Log);
    EXPECT_EQ((std::vector<TSceneElement*>{pFirst, pSecond}), Children(pParent));
    EXPECT_EQ(pParent, pSecond->GetParent());

    // The frames follow the list: moving the parent moves the children.
    const RwV3d step{0.0f, 0.0f, 5.0f};
    RwMatrix moved = *pParent->GetLocalTransform();
    moved.pos = step;
    pParent->SetLocalTransform(&moved);
    // The child has no offset of its own, so its world position equals the step given to the
    // parent.
    ExpectVectorNear(step, pSecond->GetWorldTransform()->pos, 1e-6f);

    // Initialised again, an element stays where it is.
    pFirst->Initialize(false);
    // A second Initialize must not link again, which would list pFirst twice or move it behind
    // pSecond.
    EXPECT_EQ((std::vector<TSceneElement*>{pFirst, pSecond}), Children(pParent));
}

// With no parent there is no outer space to convert into, so the local and world matrices have
// equal values.
TEST_F(SceneElementTest, AnElementWithoutParentIsItsOwnWorld)
{
    TSceneNode* pFree = MakeNode(nullptr, nullptr);
    RwMatrix placed = *pFree->GetLocalTransform();
    placed.pos = {1.0f, 2.0f, 3.0f};
    pFree->SetLocalTransform(&placed);
    TestSupport::ExpectMatrixNear(*pFree->GetLocalTransform(), *pFree->GetWorldTransform(), 1e-6f);
}

// A move makes four calls in a fixed order: the old parent lets go, the child is told, the new
// parent takes it, the child is told. The old link has thus ended before the new one is announced.
TEST_F(SceneElementTest, ReparentingLeavesTheOldParentFirst)
{
    TRecordingNode* pOld = Recording("Old");
    TRecordingNode* pNew = Recording("New");
    TRecordingNode* pChild = Recording("Child", pOld);
    TRecordingNode* pOther = Recording("Other", pOld);
    pChild->Initialize(false);
    pOther->Initialize(false);
    TRecordingNode::s_Log.clear();

    // Passing true lets AddChild take the child out of its present parent first. With false, a
    // child that is still in a list brings an assertion instead.
    pNew->AddChild(pChild, true);
    EXPECT_EQ((Strings{"Old removed Child", "Child detached from Old", "New added Child", "Child attached to New"}),
              TRecordingNode::s_Log);
    EXPECT_EQ((std::vector<TSceneElement*>{pOther}), Children(pOld));
    EXPECT_EQ((std::vector<TSceneElement*>{pChild}), Children(pNew));

    // Without a parent nothing is left first; a child taken out and added again is last.
    TRecordingNode* pLoose = Recording("Loose");
    TRecordingNode::s_Log.clear();
    pOld->AddChild(pLoose, true);
    pOld->RemoveChild(pOther);
    pOld->AddChild(pOther, true);
    EXPECT_EQ((Strings{"Old added Loose", "Loose attached to Old", "Old removed Other", "Other detached from Old",
                       "Old added Other", "Other attached to Old"}),
              TRecordingNode::s_Log);
    // pOther stood in the list before pLoose was added; being taken out and added again put it
    // behind.
    EXPECT_EQ((std::vector<TSceneElement*>{pLoose, pOther}), Children(pOld));
}

// Covers three refusals: a loop, a child that is still linked, and removal from a node that is not
// its parent. After each of them the log, the child list and the parents have to be what they
// were.
TEST_F(SceneElementTest, RefusedLinksChangeNothing)
{
    TRecordingNode* pTop = Recording("Top");
    TRecordingNode* pInner = Recording("Inner", pTop);
    pInner->Initialize(false);
    // Cleared after the one valid link, so an empty log at the end shows that no refused call told
    // a node anything, not even to undo it later.
    TRecordingNode::s_Log.clear();
    {
        // A node cannot hang under itself or under a node below it: the kit refuses the frame.
        TestSupport::KitMessages messages;
        // The direct loop comes first, then the indirect one, where pTop would hang under its own
        // child. One message for each makes the two counted below.
        pTop->AddChild(pTop, true);
        pInner->AddChild(pTop, true);
        EXPECT_EQ(2u, messages.Count());
    }
    {
        // An element in a list must leave it first.
        TestSupport::ExpectAssertions assertions;
        // pInner hangs under pTop, so false meets the check for a linked child. The single
        // assertion shows that the call stops there and does not also report the loop.
        pInner->AddChild(pInner, false);
        EXPECT_EQ(1u, assertions.Count());
    }
    {
        TestSupport::ExpectAssertions assertions;
        // pTop has no parent at all, so comparing its parent with this node fails and pInner's
        // list is left alone.
        pInner->RemoveChild(pTop);
        ASSERT_EQ(1u, assertions.Count());
        EXPECT_EQ("pChild->GetParent() == this", assertions.Captured()[0].sExpression);
    }
    EXPECT_TRUE(TRecordingNode::s_Log.empty());
    EXPECT_EQ((std::vector<TSceneElement*>{pInner}), Children(pTop));
    EXPECT_EQ(nullptr, pTop->GetParent());
}

// The start node is judged first, then each child together with what hangs below it, in link
// order. The light hangs under the body, one level further down, and is still found from pTop.
TEST_F(SceneElementTest, CollectsDepthFirstByKind)
{
    TSceneRoot* pRoot = MakeRoot();
    TSceneView* pView = MakeView();
    TSceneNode* pTop = MakeNode(pRoot, pRoot);
    TSceneCamera* pCamera = MakeCamera(pRoot, pTop, pView);
    TSceneBody* pBody = MakeBody(pRoot, pTop, MakeAsset());
    TSceneLight* pLight = MakeLight(pRoot, pBody);
    TSceneNode* pInner = MakeNode(pRoot, pTop);
    struct Case {
        ESceneElementType eType;
        std::vector<TSceneElement*> expected;
    };
    // Cameras and bodies count as nodes too, but a light does not, so the first row leaves out
    // pLight. It also shows the order: pInner was linked last and comes last.
    const Case aCases[] = {
        {ESceneElementType_Node, {pTop, pCamera, pBody, pInner}},
        {ESceneElementType_Camera, {pCamera}},
        {ESceneElementType_Body, {pBody}},
        {ESceneElementType_Light, {pLight}},
        {ESceneElementType_Root, {}},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.eType);
        EXPECT_EQ(test.expected, Collected(pTop, test.eType));
    }
    EXPECT_EQ((std::vector<TSceneElement*>{pRoot, pTop, pCamera, pBody, pInner}),
              Collected(pRoot, ESceneElementType_Node));
    // Asked for roots, the walk returns nothing even when it starts at one, although the same root
    // is listed when nodes are asked for.
    EXPECT_TRUE(Collected(pRoot, ESceneElementType_Root).empty());

    // The list is appended to.
    std::vector<TSceneElement*> elements{pRoot};
    // The vector already holds pRoot, which has to stay in front: callers that want a fresh result
    // must clear the vector themselves.
    pTop->CollectElements(elements, ESceneElementType_Body);
    EXPECT_EQ((std::vector<TSceneElement*>{pRoot, pBody}), elements);
}

// The setter for the world position converts the target into the parent's space and changes only
// the translation; the setter for the local position stores its argument directly.
TEST_F(SceneElementTest, DebugWorldPositionPlacesTheElementInItsParentsSpace)
{
    TSceneNode* pParent = MakeNode(nullptr, nullptr);
    TSceneNode* pChild = MakeNode(nullptr, pParent);
    const RwV3d target{1.0f, 2.0f, 3.0f};

    // Without a parent the world position is the local translation.
    pParent->SetDebugWorldPosition({10.0f, 0.0f, 0.0f});
    ExpectVectorNear({10.0f, 0.0f, 0.0f}, pParent->GetDebugLocalPosition(), 1e-6f);

    // Turned a quarter about y and moved: the child lands on the world position all the same.
    const RwV3d up{0.0f, 1.0f, 0.0f};
    RwMatrix turned = *pParent->GetLocalTransform();
    // Preconcatenation applies the turn before the matrix's existing translation, so the parent
    // turns on the spot and stays at (10, 0, 0). Applied afterwards, the turn would swing that
    // position round the origin.
    RwMatrixRotate(&turned, &up, 90.0f, rwCOMBINEPRECONCAT);
    pParent->SetLocalTransform(&turned);
    RwMatrix childTurn;
    RwMatrixSetIdentity(&childTurn);
    // The child gets a turn of its own, so that the test notices if setting a position resets the
    // rotation.
    RwMatrixRotate(&childTurn, &up, 30.0f, rwCOMBINEREPLACE);
    pChild->SetLocalTransform(&childTurn);

    pChild->SetDebugWorldPosition(target);
    ExpectVectorNear(target, pChild->GetDebugWorldPosition(), 1e-5f);
    // (1, 2, 3) relative to (10, 0, 0) is (-9, 2, 3); the parent's quarter turn about y maps its
    // own (x, y, z) to world (z, y, -x), so the local position is (-3, 2, -9).
    ExpectVectorNear({-3.0f, 2.0f, -9.0f}, pChild->GetDebugLocalPosition(), 1e-5f);
    // The rotation stays.
    ExpectVectorNear(childTurn.at, pChild->GetLocalTransform()->at, 1e-5f);

    // The parent's turn maps local (0, 0, 1) to (1, 0, 0), and its position adds 10 to x, giving
    // (11, 0, 0). The child's own rotation has no part in where it stands.
    pChild->SetDebugLocalPosition({0.0f, 0.0f, 1.0f});
    ExpectVectorNear({11.0f, 0.0f, 0.0f}, pChild->GetDebugWorldPosition(), 1e-5f);
}

// SetLocalTransform marks the stored matrix as orthonormal whatever flags come in, so its callers
// must pass a matrix that really is, without scale or shear. SetLocalMatrix keeps the flags and
// suits a matrix that cannot promise this.
TEST_F(SceneElementTest, LocalTransformIsMarkedOrthonormalLocalMatrixKeepsItsFlags)
{
    TSceneNode* pNode = MakeNode(nullptr, nullptr);
    RwMatrix matrix;
    RwMatrixSetIdentity(&matrix);
    matrix.pos = {4.0f, 5.0f, 6.0f};
    // A type other than orthonormal is chosen on purpose, so that flags that were copied and flags
    // that were overwritten can be told apart.
    matrix.flags = rwMATRIXTYPENORMAL;
    pNode->SetLocalTransform(&matrix);
    EXPECT_EQ(static_cast<uint32_t>(rwMATRIXTYPEORTHONORMAL), pNode->GetLocalTransform()->flags);
    ExpectVectorNear(matrix.pos, pNode->GetWorldTransform()->pos, 1e-6f);

    matrix.pos = {7.0f, 8.0f, 9.0f};
    pNode->SetLocalMatrix(&matrix);
    EXPECT_EQ(static_cast<uint32_t>(rwMATRIXTYPENORMAL), pNode->GetLocalTransform()->flags);
    ExpectVectorNear(matrix.pos, pNode->GetWorldTransform()->pos, 1e-6f);
}

// One TerminateGarbage destroys the node and then its children in list order, although only the
// node was marked. The expected ids therefore start with the node's own.
TEST_F(SceneElementTest, ADyingNodeFreesItsChildrenInOrderAndHandsThemToTheGarbage)
{
    TRecordingNode* pNode = Recording("Node");
    std::vector<TRecordingNode*> children;
    for (const char* pName : {"A", "B", "C"}) {
        children.push_back(Recording(pName, pNode));
        children.back()->Initialize(false);
    }
    std::vector<uint32_t> expected{pNode->GetId()};
    for (TRecordingNode* pChild : children)
        expected.push_back(pChild->GetId());
    TRecordingNode::s_Log.clear();
    // Has to exist before TerminateGarbage, since it records the instances as they are destroyed.
    // It keeps ids, which can still be compared when the objects are gone.
    TDestroyLog destroyed;
    MarkAsGarbage(pNode);
    TerminateGarbage();
    // The dying node is a plain node by then: only the children's own calls are heard.
    EXPECT_EQ((Strings{"A detached from Node", "B detached from Node", "C detached from Node"}),
              TRecordingNode::s_Log);
    EXPECT_EQ(expected, destroyed.m_aIds);
}

// A parent chain as deep as a package can make it: linked, moved and destroyed as the game and
// the package tool do at their end, with no call per node inside the call of the node above it.
TEST_F(SceneElementTest, AChainOfNodesOfAnyDepthMovesAndDiesFromTheTopDown)
{
    // Deep enough that one nested call per node would be likely to exhaust the stack, so a change
    // that makes linking, moving or dying recursive shows up here.
    constexpr size_t DEPTH = 50000;
    std::vector<TSceneNode*> chain(DEPTH);
    for (size_t i = 0; i < DEPTH; ++i) {
        chain[i] = Create<TSceneNode>();
        // Names the node above without linking to it; the front of the chain has none.
        chain[i]->SetParent(i > 0 ? chain[i - 1] : nullptr);
    }
    // From the bottom up, as a package that names each parent after its child links them.
    for (size_t i = DEPTH; i-- > 0;)
        chain[i]->Initialize(false);
    ASSERT_EQ(chain[DEPTH - 2], chain.back()->GetParent());
    RwMatrix moved;
    RwMatrixSetIdentity(&moved);
    moved.pos = {0.0f, 0.0f, 4.0f};
    chain.front()->SetLocalTransform(&moved);
    for (TSceneNode* pNode : chain)
        pNode->GetWorldTransform();
    // The other nodes have no offset of their own, so the front's z of 4 has to reach the bottom
    // unchanged through 49999 links.
    ExpectVectorNear({0.0f, 0.0f, 4.0f}, chain.back()->GetWorldTransform()->pos, 1e-6f);
    // Walked for its nodes, as a level walks its scene for bodies every frame, on a small stack.
    std::vector<TSceneElement*> nodes;
    // Each node has at most one child, so depth-first order is the order of the chain. The small
    // stack leaves no room for a walk that makes one call per level.
    TestSupport::OnSmallStack([&] { chain.front()->CollectElements(nodes, ESceneElementType_Node); });
    // The form with four iterators compares the lengths too, and it can compare element pointers
    // with node pointers, which two vectors of different types cannot do with ==.
    EXPECT_TRUE(std::equal(nodes.begin(), nodes.end(), chain.begin(), chain.end()));

    // The ids are collected while the nodes are alive; after TerminateGarbage the pointers in
    // chain must not be followed.
    std::vector<uint32_t> expected;
    for (TSceneNode* pNode : chain)
        expected.push_back(pNode->GetId());
    TDestroyLog destroyed;
    // Only the front is marked. Each dying node hands its child to the garbage, so this one
    // TerminateGarbage has to keep going until the bottom of the chain is gone.
    MarkAsGarbage(chain.front());
    TerminateGarbage();
    EXPECT_EQ(expected, destroyed.m_aIds);
}

// A dying child takes itself out of its parent's list, and only the parent's call is logged. By
// then the child's recording part has been destroyed, so its own override of OnDetached no longer
// runs.
TEST_F(SceneElementTest, ADyingChildLeavesItsParent)
{
    TRecordingNode* pParent = Recording("Parent");
    TRecordingNode* pChild = Recording("Child", pParent);
    TRecordingNode* pSibling = Recording("Sibling", pParent);
    pChild->Initialize(false);
    pSibling->Initialize(false);
    TRecordingNode::s_Log.clear();
    MarkAsGarbage(pChild);
    TerminateGarbage();
    EXPECT_EQ((Strings{"Parent removed Child"}), TRecordingNode::s_Log);
    EXPECT_EQ((std::vector<TSceneElement*>{pSibling}), Children(pParent));
}

// A package can name a parent that dies before the element is initialised, or one that never
// took the element in: the element's death leaves such a parent alone.
TEST_F(SceneElementTest, OnlyALinkedElementLeavesALiveParent)
{
    // Neither pNamedOnly nor pOrphan is initialised, so both were given a parent without being
    // linked to it. One of those parents stays alive and the other is destroyed first.
    TRecordingNode* pParent = Recording("Parent");
    TRecordingNode* pNamedOnly = Recording("NamedOnly", pParent);
    TRecordingNode* pOrphan = Recording("Orphan", Recording("Gone"));
    // With the parent gone before the orphan dies, the orphan's destruction has to go by whether
    // it is linked, not by having been given a parent.
    MarkAsGarbage(pOrphan->GetParent());
    TerminateGarbage();
    TRecordingNode::s_Log.clear();

    MarkAsGarbage(pNamedOnly);
    MarkAsGarbage(pOrphan);
    TerminateGarbage();
    // An empty log means that pParent was not told of the removal of a child it had not taken in.
    EXPECT_TRUE(TRecordingNode::s_Log.empty());
    EXPECT_TRUE(Children(pParent).empty());
}

// Siblings follow their place in the package and not their ids: 0x102 stands before 0x101 in the
// text and so also in the list.
TEST_F(SceneElementTest, PackageLinksSiblingsInPackageOrderAndAppliesAGivenTransform)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Scene.xmp",
                    "<tavPackage ContextMask='1'>\n"
                    "<TSceneNode ID='$00000100'></TSceneNode>\n"
                    "<TSceneNode ID='$00000102'><Parent>REF:$00000100</Parent>\n"
                    "  <LocalTransform>pos 7m 8m 9m</LocalTransform></TSceneNode>\n"
                    "<TSceneNode ID='$00000101'><Parent>REF:$00000100</Parent></TSceneNode>\n"
                    "</tavPackage>\n");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Scene.xmp", ELoadMode::LOAD_AUTO);
    auto* pTop = static_cast<TSceneNode*>(TInstance::FindInstance(0x100));
    auto* pMoved = static_cast<TSceneNode*>(TInstance::FindInstance(0x102));
    auto* pPlain = static_cast<TSceneNode*>(TInstance::FindInstance(0x101));
    ASSERT_NE(nullptr, pTop);
    ASSERT_NE(nullptr, pMoved);
    ASSERT_NE(nullptr, pPlain);
    EXPECT_EQ((std::vector<TSceneElement*>{pMoved, pPlain}), Children(pTop));
    // The parent stands at the origin, so the metres in the text appear unchanged as world units.
    // The sibling without a LocalTransform stays at its parent's place.
    ExpectVectorNear({7.0f, 8.0f, 9.0f}, pMoved->GetWorldTransform()->pos, 1e-6f);
    ExpectVectorNear({0.0f, 0.0f, 0.0f}, pPlain->GetWorldTransform()->pos, 1e-6f);
}

// A package that hangs a node below itself, directly or through others, has the link that closes
// the loop refused at its Parent line: the frame tree never sees a loop, and the rest links.
TEST_F(SceneElementTest, APackageParentThatWouldHangANodeBelowItselfIsRefusedAtItsLine)
{
    // Each row holds the nodes, the one report expected and the tree that is left. In the loops of
    // two and three nodes the earlier links are accepted, as they close nothing yet; the last
    // Parent line is refused, so 0x131 and 0x142 end up without a parent.
    const struct {
        const char* pNodes;
        const char* pReport;
        std::vector<std::pair<uint32_t, uint32_t>> parents; // node, parent (0: none)
    } aCases[] = {
        {"<TSceneNode ID='$00000120'>\n<Parent>REF:$00000120</Parent></TSceneNode>\n",
         "(3): $00000120: Parent: TSceneNode $00000120 is the node itself: a scene node cannot hang below itself; the "
         "link is refused",
         {{0x120, 0}}},
        {"<TSceneNode ID='$00000130'><Parent>REF:$00000131</Parent></TSceneNode>\n"
         "<TSceneNode ID='$00000131'><Parent>REF:$00000130</Parent></TSceneNode>\n",
         "(3): $00000131: Parent: TSceneNode $00000130 hangs below this node: a scene node cannot hang below itself; "
         "the link is refused",
         {{0x130, 0x131}, {0x131, 0}}},
        {"<TSceneNode ID='$00000140'><Parent>REF:$00000142</Parent></TSceneNode>\n"
         "<TSceneNode ID='$00000141'><Parent>REF:$00000140</Parent></TSceneNode>\n"
         "<TSceneNode ID='$00000142'><Parent>REF:$00000141</Parent></TSceneNode>\n",
         "(4): $00000142: Parent: TSceneNode $00000141 hangs below this node: a scene node cannot hang below itself; "
         "the link is refused",
         {{0x140, 0x142}, {0x141, 0x140}, {0x142, 0}}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pNodes);
        TestSupport::DataDrive drive;
        drive.WriteFile("Data/Loop.xmp", std::string("<tavPackage ContextMask='1'>\n") + c.pNodes + "</tavPackage>\n");
        TestSupport::ExpectAssertions assertions;
        TestSupport::KitMessages messages;
        TXmlArchive archive;
        archive.LoadFromFile("Data\\Loop.xmp", ELoadMode::LOAD_AUTO);
        ASSERT_EQ(1u, assertions.Count()) << assertions.Expressions();
        // What stands before the line number is not compared. The text is cut at the first " (" so
        // that it starts with the number, and the message is joined on with a colon to match
        // pReport.
        const size_t nLine = assertions.Captured()[0].sExpression.find(" (");
        ASSERT_NE(std::string::npos, nLine);
        EXPECT_EQ(c.pReport, assertions.Captured()[0].sExpression.substr(nLine + 1) + ": " + assertions.Captured()[0].sMessage);
        // The kit stays silent because the loop is refused before it reaches the frames. A loop
        // made through AddChild, by contrast, is left for the kit to refuse.
        EXPECT_EQ(0u, messages.Count());
        for (const auto& [nNode, nParent] : c.parents) {
            auto* pNode = static_cast<TSceneNode*>(TInstance::FindInstance(nNode));
            ASSERT_NE(nullptr, pNode);
            EXPECT_EQ(nParent == 0 ? nullptr : TInstance::FindInstance(nParent), pNode->GetParent()) << nNode;
            // A node is linked exactly when the table gives it a parent, so a refused link leaves
            // behind neither a named parent nor a half-made link.
            EXPECT_EQ(nParent != 0, pNode->IsLinked()) << nNode;
        }
    }
}

} // namespace
