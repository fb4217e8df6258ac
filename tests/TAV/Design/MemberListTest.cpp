// Member lists: the walk over a class's declarations and its bases', lookups by name, and what
// each kind of declaration offers.
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/PropertyDeclaration.h"

#include "PropertyTestClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gathers the names in the order the walker yields them. Next both advances and reports the end by
// returning null, so the walk can be compared with a plain list of strings.
std::vector<std::string> WalkNames(const TMemberList* pList)
{
    std::vector<std::string> aNames;
    TMemberWalker walker(pList);
    while (TFactoryNode* pNode = walker.Next())
        aNames.emplace_back(pNode->GetName());
    return aNames;
}

// The declarations of TInstance in walk order, last declared first. The walks of the test classes
// below end with this run, because the walk goes from a class to its base.
const std::vector<std::string> s_aInstanceMembers = {"(Context)", "(RefCount)", "(Name)", "(Ownership)", "(ID)"};

// Takes the first list by value so that it can be extended and returned without touching the
// caller's.
std::vector<std::string> Joined(std::vector<std::string> aFirst, const std::vector<std::string>& aRest)
{
    aFirst.insert(aFirst.end(), aRest.begin(), aRest.end());
    return aFirst;
}

// The walk doesn't hide a redeclared name: "Shared" appears twice for the derived class, first its
// own declaration and then the base's. Code that wants the overriding one has to stop at the first
// match.
TEST(MemberList, WalkRunsFromTheLastDeclaredThroughEveryBaseToTInstance)
{
    EXPECT_EQ(s_aInstanceMembers, WalkNames(TInstance::GetClassMemberList()));
    EXPECT_EQ(Joined({"Shared", "Alpha"}, s_aInstanceMembers), WalkNames(TTestWalkBase::GetMemberList()));
    EXPECT_EQ(Joined({"Beta", "Shared", "Shared", "Alpha"}, s_aInstanceMembers),
              WalkNames(TTestWalkDerived::GetMemberList()));
    // A class without declarations goes straight on to its base's.
    EXPECT_EQ(WalkNames(TTestWalkBase::GetMemberList()), WalkNames(TTestWalkSilent::GetMemberList()));
    // A null list is a valid start and ends the walk at once.
    EXPECT_EQ(nullptr, TMemberWalker(nullptr).Next());
}

TEST(MemberList, FindMemberTakesTheDerivedDeclarationAndComparesCase)
{
    const TMemberList* pDerived = TTestWalkDerived::GetMemberList();
    const TMemberList* pBase = TTestWalkBase::GetMemberList();
    TFactoryNode* pDerivedShared = FindMember(pDerived, "Shared");
    TFactoryNode* pBaseShared = FindMember(pBase, "Shared");
    ASSERT_NE(nullptr, pDerivedShared);
    ASSERT_NE(nullptr, pBaseShared);
    // The derived class's own declaration, the second of its two.
    EXPECT_EQ(pDerived->m_pFirst->GetNext(), pDerivedShared);
    // Both nodes carry the name "Shared", so this proves that the lookup returned the derived
    // class's node rather than the base's.
    EXPECT_FALSE(HasMember(pBase, pDerivedShared));

    // Nodes are compared by address: a name declared in the base alone must lead to the same node
    // from either class, not to a copy.
    EXPECT_EQ(FindMember(pBase, "Alpha"), FindMember(pDerived, "Alpha"));
    EXPECT_EQ(FindMember(TInstance::GetClassMemberList(), "(ID)"), FindMember(pDerived, "(ID)"));
    // Names that differ in letter case, a name nobody declares and the empty name all give null,
    // so callers must test the result before they use it.
    for (const char* pName : {"shared", "SHARED", "(id)", "Gamma", ""}) {
        SCOPED_TRACE(pName);
        EXPECT_EQ(nullptr, FindMember(pDerived, pName));
    }
}

// Membership goes by node and follows the walk towards the bases. A node found through the base is
// therefore a member of the derived class, while "Beta", declared further down, is not a member of
// the base or of the silent class beside it.
TEST(MemberList, HasMemberSeesTheBasesButNotTheDerivedClasses)
{
    const TMemberList* pDerived = TTestWalkDerived::GetMemberList();
    const TMemberList* pBase = TTestWalkBase::GetMemberList();
    TFactoryNode* pBeta = FindMember(pDerived, "Beta");
    TFactoryNode* pAlpha = FindMember(pBase, "Alpha");
    TFactoryNode* pId = FindMember(pBase, "(ID)");
    EXPECT_TRUE(HasMember(pDerived, pBeta));
    EXPECT_TRUE(HasMember(pDerived, pAlpha));
    EXPECT_TRUE(HasMember(TTestWalkSilent::GetMemberList(), pId));
    EXPECT_FALSE(HasMember(pBase, pBeta));
    EXPECT_FALSE(HasMember(TTestWalkSilent::GetMemberList(), pBeta));
    EXPECT_FALSE(HasMember(TInstance::GetClassMemberList(), pAlpha));
}

// One expected row for a declaration looked up by name. For a list, eType is the type of its
// items: "Intervals" is a list of times and so expects PROPERTY_TIME. The parenthesised names are
// inherited from TInstance, and "(Name)" is the one among them that can be written.
struct TDeclarationCase {
    const char* pName;
    EPropertyType eType;
    bool bDesigner;
    bool bReadOnly;
    bool bList;
};

// Every editable value type has a designer; pointers, matrices and lists have none. Lists have
// no getter or setter of their own.
const TDeclarationCase s_aDeclarations[] = {
    {"Integer", PROPERTY_INTEGER, true, false, false},   {"Unsigned", PROPERTY_UNSIGNED, true, false, false},
    {"OtherId", PROPERTY_ID, true, false, false},        {"Enabled", PROPERTY_BOOLEAN, true, false, false},
    {"Real", PROPERTY_REAL, true, false, false},         {"Label", PROPERTY_STRING, true, false, false},
    {"Duration", PROPERTY_TIME, true, false, false},     {"Heading", PROPERTY_ANGLE, true, false, false},
    {"Range", PROPERTY_LENGTH, true, false, false},      {"Direction", PROPERTY_VECTOR, true, false, false},
    {"Offset", PROPERTY_POSITION, true, false, false},   {"Target", PROPERTY_POINTER, false, false, false},
    {"Transform", PROPERTY_MATRIX, false, false, false}, {"Tint", PROPERTY_COLOR, true, false, false},
    {"Mode", PROPERTY_ENUM, true, false, false},         {"Serial", PROPERTY_INTEGER, true, true, false},
    {"Targets", PROPERTY_POINTER, false, true, true},    {"Intervals", PROPERTY_TIME, false, true, true},
    {"Points", PROPERTY_VECTOR, false, true, true},      {"Names", PROPERTY_STRING, false, true, true},
    {"Children", PROPERTY_POINTER, false, true, true},   {"(ID)", PROPERTY_ID, true, true, false},
    {"(Ownership)", PROPERTY_ENUM, true, true, false},   {"(Name)", PROPERTY_STRING, true, false, false},
    {"(RefCount)", PROPERTY_INTEGER, true, true, false}, {"(Context)", PROPERTY_UNSIGNED, true, true, false},
};

TEST(MemberList, EachDeclarationKnowsItsTypeDesignerAndAccess)
{
    for (const TDeclarationCase& c : s_aDeclarations) {
        SCOPED_TRACE(c.pName);
        TFactoryNode* pNode = FindMember(TTestValues::GetMemberList(), c.pName);
        // Stops here on a missing name, since the checks below go through the pointer.
        ASSERT_NE(nullptr, pNode);
        EXPECT_EQ(c.eType, pNode->GetType());
        // Designer and container are optional and null when a declaration has none, so the table's
        // booleans stand for the presence of each.
        EXPECT_EQ(c.bDesigner, pNode->GetDesigner() != nullptr);
        EXPECT_EQ(c.bReadOnly, pNode->IsReadOnly());
        EXPECT_EQ(c.bList, pNode->GetContainer() != nullptr);
    }
}

TEST(MemberList, APointerDeclarationAcceptsTheClassItsGetterReturns)
{
    // The cast gives null both when the name isn't found and when the declaration is of another
    // kind; the ASSERT below catches either before the pointer is used.
    auto* pTarget = dynamic_cast<TPointerDeclaration*>(FindMember(TTestValues::GetMemberList(), "Target"));
    ASSERT_NE(nullptr, pTarget);
    EXPECT_EQ(TTestThing::GetClassId(), pTarget->GetAcceptedClassId());
}

} // namespace
