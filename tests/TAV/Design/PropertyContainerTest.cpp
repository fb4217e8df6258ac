// Walking list-valued properties item by item: lists in standard containers and in node lists.
#include "TAV/Design/PropertyContainer.h"

#include "PropertyFixture.h"

#include "Support/AssertionCapture.h"

#include <cstdio>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

// Adds helpers for walking a list through its declaration, by name, so the same steps run on
// standard containers and on node lists.
class PropertyContainerTest : public PropertyTest {
protected:
    // The name must be that of a list, since other declarations have no container and return null
    // here.
    static IPropertyContainer* Container(const char* pName) { return Member(pName)->GetContainer(); }

    // The text of every item, in list order.
    std::vector<std::string> Items(const char* pName, TInstance* pInstance = nullptr)
    {
        std::vector<std::string> aItems;
        IPropertyContainer* pContainer = Container(pName);
        // Begin gives null for an empty list and Next sets the position to null after the last
        // item, so the loop needs no count. A walk that runs to its end isn't released here, while
        // the tests that stop earlier pass their position to Release.
        for (TContainerPosition* pPos = pContainer->Begin(pInstance ? pInstance : m_pValues); pPos != nullptr;
             pContainer->Next(pPos)) {
            // Filled beforehand so that a call that wrote nothing would show up in the result.
            char sText[256] = "untouched";
            pContainer->ItemToText(pPos, sText);
            aItems.emplace_back(sText);
        }
        return aItems;
    }

    static std::string PointerText(const TInstance* pInstance)
    {
        char sText[32];
        std::snprintf(sText, sizeof(sText), "REF:$%08X", pInstance->GetId());
        return sText;
    }
};

TEST_F(PropertyContainerTest, ListsInStandardContainersShowTheirItemsInOrder)
{
    TTestThing* pThing = Create<TTestThing>();
    pThing->Initialize(false);
    // The same instance twice with a null between: the walk must neither merge duplicates nor skip
    // or stop at null items.
    m_pValues->m_aTargets = {pThing, nullptr, pThing};
    m_pValues->m_aIntervals = {0.5f, 2.0f};
    m_pValues->m_aPoints = {{1.0f, 2.0f, 3.0f}};
    m_pValues->m_aNames = {"alpha", ""};

    EXPECT_EQ(std::vector<std::string>({PointerText(pThing), "NULL", PointerText(pThing)}), Items("Targets"));
    EXPECT_EQ(std::vector<std::string>({"0.5", "2"}), Items("Intervals"));
    EXPECT_EQ(std::vector<std::string>({"1  2  3"}), Items("Points"));
    EXPECT_EQ(std::vector<std::string>({"alpha", ""}), Items("Names"));
    EXPECT_EQ(3, Container("Targets")->GetCount(m_pValues));

    TContainerPosition* pPos = Container("Targets")->Begin(m_pValues);
    TVariant item;
    Container("Targets")->GetItem(pPos, item);
    EXPECT_EQ(PROPERTY_POINTER, item.GetType());
    // The payload is held as the base type TInstance*, whatever class the list is declared with,
    // so it has to be read as that.
    EXPECT_EQ(pThing, item.Payload<TInstance*>());
    Container("Targets")->Release(pPos);
    // Release takes the position by reference and clears it, so it can't be used again by mistake.
    EXPECT_EQ(nullptr, pPos);

    pPos = Container("Points")->Begin(m_pValues);
    Container("Points")->GetItem(pPos, item);
    EXPECT_EQ(PROPERTY_VECTOR, item.GetType());
    EXPECT_EQ(3.0f, item.Payload<RwV3d>().z);
    Container("Points")->Release(pPos);
}

TEST_F(PropertyContainerTest, NodeListsShowTheInstancesLinkedIntoThem)
{
    TTestValues* pFirst = Create<TTestValues>();
    TTestValues* pSecond = Create<TTestValues>();
    pFirst->Initialize(false);
    pSecond->Initialize(false);
    // What is linked is a node inside each instance, not the instance itself. The container has to
    // get from the node back to the instance that holds it, which the texts and the payload below
    // check.
    m_pValues->m_Children.PushBack(&pFirst->m_ChildNode);
    m_pValues->m_Children.PushBack(&pSecond->m_ChildNode);

    EXPECT_EQ(std::vector<std::string>({PointerText(pFirst), PointerText(pSecond)}), Items("Children"));
    EXPECT_EQ(2, Container("Children")->GetCount(m_pValues));
    TContainerPosition* pPos = Container("Children")->Begin(m_pValues);
    Container("Children")->Next(pPos);
    TVariant item;
    Container("Children")->GetItem(pPos, item);
    EXPECT_EQ(pSecond, item.Payload<TInstance*>());
    Container("Children")->Next(pPos);
    // Stepping past the last item ends the walk and clears the position, so no Release follows.
    EXPECT_EQ(nullptr, pPos);
}

TEST_F(PropertyContainerTest, AnEmptyListHasNoFirstPosition)
{
    for (const char* pName : {"Targets", "Intervals", "Points", "Names", "Children"}) {
        SCOPED_TRACE(pName);
        EXPECT_EQ(0, Container(pName)->GetCount(m_pValues));
        EXPECT_EQ(nullptr, Container(pName)->Begin(m_pValues));
    }
}

TEST_F(PropertyContainerTest, MissingPositionsAndInstancesOfAnotherClassAssert)
{
    // Not a TTestValues, so the list members don't exist in it. Both calls must notice this before
    // they touch its memory, and answer as for an empty list.
    TTestActor* pActor = Create<TTestActor>();
    TContainerPosition* pNone = nullptr;
    char sText[16] = "untouched";
    TVariant item;
    // Collects the assertions raised while it lives, so the calls below return instead of stopping
    // the test. Its record is cumulative: two after the wrong instances, five after the standard
    // list and nine after the node list.
    ExpectAssertions expected;

    EXPECT_EQ(nullptr, Container("Targets")->Begin(pActor));
    EXPECT_EQ(0, Container("Children")->GetCount(pActor));
    EXPECT_EQ("pObject!=NULL; pObject!=NULL", expected.Expressions());

    // A standard list releases a missing position quietly; a node list asserts.
    Container("Targets")->Release(pNone);
    Container("Targets")->Next(pNone);
    Container("Targets")->GetItem(pNone, item);
    Container("Targets")->ItemToText(pNone, sText);
    EXPECT_EQ("pObject!=NULL; pObject!=NULL; iPos != NULL; iPos != NULL; iPos != NULL", expected.Expressions());
    Container("Children")->Release(pNone);
    Container("Children")->Next(pNone);
    Container("Children")->GetItem(pNone, item);
    Container("Children")->ItemToText(pNone, sText);
    EXPECT_EQ(9u, expected.Count());
    EXPECT_EQ("rPos != NULL", expected.Captured()[8].sExpression);
    EXPECT_EQ(PROPERTY_NONE, item.GetType());
    // The earlier text is gone: with no position ItemToText leaves an empty string, so a caller
    // that ignores the assertion doesn't show stale text. The variant, by contrast, was never
    // filled.
    EXPECT_STREQ("", sText);
}

} // namespace
