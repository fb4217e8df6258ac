/*
 * Pins down the table that links ids, names and instances. An id leads to its name and its bound
 * instance, and a name leads to its id without regard to case. Static entries can be neither
 * renamed nor removed, while run-time entries can. Fixture tests start with a filled map; one
 * plain test looks at the map before it is initialised. The last test reaches the same map through
 * the free functions for finding and naming instances.
 */
#include "TAV/Core/IdMap.h"

#include "ObjectModelFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/CoreIds.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/InstanceNames.h"
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

using IdMapTest = ObjectModelTest;

// The map starts without an entry for this id, as UnknownIdsAndNamesFindNothing checks, so what a
// test finds under it was put there by that test.
constexpr uint32_t ID_RUNTIME = 0x00001234;
constexpr uint32_t ID_OTHER = 0x00005678;

TEST_F(IdMapTest, StartsWithNullAndEveryStaticName)
{
    TIdMap& idMap = GetIdMap();
    EXPECT_STREQ(idMap.GetName(0), "NULL");
    EXPECT_EQ(idMap.GetId("null"), 0u);
    // Starts at 1 because the expected id is 0; only a write by FindId can make the check below
    // pass.
    uint32_t nId = 1;
    EXPECT_TRUE(idMap.FindId("Null", nId));
    EXPECT_EQ(nId, 0u);

    struct Static {
        const char* pName;
        uint32_t nId;
    };
    const Static aStatics[] = {
        {"IGeneric", ID_IGeneric},     {"IRefable", ID_IRefable},     {"TInstance", ID_TInstance},
        {"TFactory", ID_TFactory},     {"TEventBase", ID_TEventBase}, {"IPropertyDesigner", ID_IPropertyDesigner},
        {"TTestThing", TTestThing::GetClassId()},
    };
    // Each static entry is looked up in both directions, since a name and an id could be
    // registered in one and be missing from the other.
    for (const Static& test : aStatics) {
        SCOPED_TRACE(test.pName);
        EXPECT_STREQ(idMap.GetName(test.nId), test.pName);
        EXPECT_EQ(idMap.GetId(test.pName), test.nId);
    }
    // The messages and the dump checked further down spell this id out in hex, so a changed value
    // would break them too.
    EXPECT_EQ(ID_TInstance, 0x6C54E8C0u);
}

TEST_F(IdMapTest, UnknownIdsAndNamesFindNothing)
{
    TIdMap& idMap = GetIdMap();
    // A value that no lookup here would give, to show that a failed FindId leaves its output
    // alone.
    uint32_t nId = 77;
    EXPECT_FALSE(idMap.FindId("NoSuchName", nId));
    EXPECT_EQ(nId, 77u);
    // GetId answers 0 both for an unknown name and for "NULL", whose id really is 0. Only FindId
    // tells the two apart.
    EXPECT_EQ(idMap.GetId("NoSuchName"), 0u);
    EXPECT_EQ(idMap.GetName(ID_RUNTIME), nullptr);
    EXPECT_EQ(idMap.GetInstance(ID_RUNTIME), nullptr);
}

// What the map answers when a name is set on an id, for each kind of entry the id may have.
TEST_F(IdMapTest, SetNameMatrix)
{
    struct Case {
        const char* pTitle;
        uint32_t nId;
        const char* pName;
        // What SetName must answer. True does not mean that the name changed: a null name on a
        // run-time id is accepted and the old name stays.
        bool bResult;
        const char* pNameAfter;       // the id's name afterwards
        const char* pAssertion;       // expected assertion, or NULL
    };
    // Before each case: ID_RUNTIME is named "Runtime", ID_OTHER "Other".
    const Case aCases[] = {
        {"new id, free name", 0x00000042, "Fresh", true, "Fresh", nullptr},
        {"new id, name of another id", 0x00000042, "runtime", false, nullptr, nullptr},
        {"new id, NULL name", 0x00000042, nullptr, true, nullptr, nullptr},
        {"run-time id renamed", ID_RUNTIME, "Renamed", true, "Renamed", nullptr},
        {"run-time id, own name in other letters", ID_RUNTIME, "RUNTIME", true, "RUNTIME", nullptr},
        {"run-time id, name of another id", ID_RUNTIME, "OTHER", false, "Runtime", nullptr},
        {"run-time id, NULL name", ID_RUNTIME, nullptr, true, "Runtime", nullptr},
        {"static id, own name in other letters", ID_TInstance, "tinstance", false, "TInstance", nullptr},
        {"static id, NULL name", ID_TInstance, nullptr, false, "TInstance", nullptr},
        {"static id, another name", ID_TInstance, "Impostor", false, "TInstance",
         "stricmp(pEntry->Value.Name, pNewName)==0"},
    };
    // Creating the factories anew resets the map for each case, so a rename in one case cannot
    // decide the outcome of the next.
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pTitle);
        TerminateAllFactories();
        CreateAllFactories();
        TIdMap& idMap = GetIdMap();
        ASSERT_TRUE(idMap.SetName(ID_RUNTIME, "Runtime"));
        ASSERT_TRUE(idMap.SetName(ID_OTHER, "Other"));

        // Starts after the two names are set, so it records just what the case itself causes.
        ExpectAssertions expect;
        // For example, 0x42 asks for "runtime", which differs from the name of 0x1234 only in
        // case: the call answers false and 0x42 gets no entry. A static id refuses every name,
        // even its own in other letters, but asserts only when the name is really a different one.
        EXPECT_EQ(idMap.SetName(test.nId, test.pName), test.bResult);
        // The name left afterwards must lead back to the same id, which catches a rename that
        // updates one direction only.
        if (test.pNameAfter != nullptr) {
            EXPECT_STREQ(idMap.GetName(test.nId), test.pNameAfter);
            EXPECT_EQ(idMap.GetId(test.pNameAfter), test.nId);
        } else {
            EXPECT_EQ(idMap.GetName(test.nId), nullptr);
        }
        // The uninvolved entry must survive each case, above all the one that tries to take its
        // name.
        EXPECT_EQ(idMap.GetId("Other"), ID_OTHER);
        EXPECT_EQ(expect.Expressions(), test.pAssertion != nullptr ? test.pAssertion : "");
    }
}

TEST_F(IdMapTest, DuplicateStaticNameMessageNamesBothAndTheId)
{
    ExpectAssertions expect;
    EXPECT_FALSE(GetIdMap().SetName(ID_TInstance, "Impostor"));
    ASSERT_EQ(expect.Count(), 1u);
    // The message gives the name already held first, then the refused one, then the id as eight
    // lower-case hex digits.
    EXPECT_EQ(expect.Captured()[0].sMessage, "Duplicate identifier TInstance and Impostor (6c54e8c0)\n");
}

TEST_F(IdMapTest, RenamingFreesTheOldName)
{
    TIdMap& idMap = GetIdMap();
    ASSERT_TRUE(idMap.SetName(ID_RUNTIME, "First"));
    ASSERT_TRUE(idMap.SetName(ID_RUNTIME, "Second"));
    // The old name has to leave the name lookup, or it would still lead to ID_RUNTIME and the next
    // call could not give it to ID_OTHER.
    EXPECT_EQ(idMap.GetId("First"), 0u);
    EXPECT_TRUE(idMap.SetName(ID_OTHER, "First"));
    EXPECT_EQ(idMap.GetId("first"), ID_OTHER);
}

TEST_F(IdMapTest, SetInstanceMovesTheBindingAndIgnoresWhatIsMissing)
{
    // A new instance has id 0, and the first call below depends on that.
    TTestThing* pThing = Create<TTestThing>();
    TIdMap& idMap = GetIdMap();

    // Former id without an entry and an instance whose id is 0: nothing changes.
    idMap.SetInstance(pThing, ID_RUNTIME);
    EXPECT_EQ(idMap.GetName(ID_RUNTIME), nullptr);
    EXPECT_EQ(idMap.GetInstance(0), nullptr);

    // Setting the id binds the instance in the map. The entry needs no name: the instance is found
    // while GetName still answers null.
    pThing->SetId(ID_RUNTIME);
    EXPECT_EQ(idMap.GetInstance(ID_RUNTIME), pThing);
    EXPECT_EQ(idMap.GetName(ID_RUNTIME), nullptr);
    // The former id must be unbound in the same step, or two ids would lead to one instance.
    pThing->SetId(ID_OTHER);
    EXPECT_EQ(idMap.GetInstance(ID_RUNTIME), nullptr);
    EXPECT_EQ(idMap.GetInstance(ID_OTHER), pThing);
    // Id 0 belongs to "NULL" and takes no instance, so going back to it only removes the old
    // binding.
    pThing->SetId(0);
    EXPECT_EQ(idMap.GetInstance(ID_OTHER), nullptr);
    EXPECT_EQ(idMap.GetInstance(0), nullptr);
}

TEST_F(IdMapTest, UnregisterRemovesRunTimeEntriesOnly)
{
    TIdMap& idMap = GetIdMap();
    ASSERT_TRUE(idMap.SetName(ID_RUNTIME, "Runtime"));
    // Both directions must go; a name left behind would lead to an id without an entry.
    idMap.Unregister(ID_RUNTIME);
    EXPECT_EQ(idMap.GetName(ID_RUNTIME), nullptr);
    EXPECT_EQ(idMap.GetId("Runtime"), 0u);
    // This id has no entry in this test, so there is nothing to remove.
    idMap.Unregister(ID_OTHER);

    ExpectAssertions expect;
    idMap.Unregister(ID_TInstance);
    EXPECT_EQ(expect.Expressions(), "!pEntry->Value.IsRegistered");
    EXPECT_STREQ(idMap.GetName(ID_TInstance), "TInstance");
}

TEST_F(IdMapTest, StaticClashesKeepTheFirstRegistration)
{
    TIdMap& idMap = GetIdMap();
    ExpectAssertions expect;
    // The first call clashes on the id, the second on the name, in other letters. Each asserts
    // once and must add nothing, not even the half that was free: "Another" stays unknown and
    // ID_RUNTIME stays unnamed.
    idMap.RegisterStatic("Another", ID_TInstance);
    idMap.RegisterStatic("TINSTANCE", ID_RUNTIME);
    EXPECT_EQ(expect.Expressions(), "m_MapIdToInfo.Find(nValue) == NULL; m_MapNameToId.Find(pName) == NULL");
    EXPECT_STREQ(idMap.GetName(ID_TInstance), "TInstance");
    EXPECT_EQ(idMap.GetId("Another"), 0u);
    EXPECT_EQ(idMap.GetName(ID_RUNTIME), nullptr);
}

TEST_F(IdMapTest, DumpPrintsEveryEntry)
{
    DebugOutputCapture capture;
    DumpIdMap();
    const std::string sText = capture.Text();
    // An entry without an instance prints a zero address, and ids are printed as eight lower-case
    // hex digits.
    EXPECT_NE(sText.find("Name='NULL' ID=$00000000 Instance=0x00000000\n"), std::string::npos) << sText;
    EXPECT_NE(sText.find("Name='TInstance' ID=$6c54e8c0 Instance=0x00000000\n"), std::string::npos) << sText;
    // The text is checked only up to the id, so this line says nothing about the instance column.
    EXPECT_NE(sText.find("Name='TTestThing' ID=$" + IdText(TTestThing::GetClassId())), std::string::npos);
}

TEST_F(IdMapTest, InitializingTwiceAsserts)
{
    ExpectAssertions expect;
    // The second call must stop at the assertion and leave the filled map as it is.
    GetIdMap().Initialize();
    EXPECT_EQ(expect.Expressions(), "!g_bIsInitialized");
    EXPECT_STREQ(GetIdMap().GetName(0), "NULL");
}

// Outside its life the map answers nothing and refuses changes.
TEST(IdMapLife, BeforeInitializeQueriesAnswerNothing)
{
    // A plain TEST without the fixture, so nothing has filled the map. It also relies on earlier
    // tests having taken the map down again.
    TIdMap& idMap = GetIdMap();
    uint32_t nId = 5;
    EXPECT_EQ(idMap.GetName(0), nullptr);
    EXPECT_EQ(idMap.GetInstance(0), nullptr);
    EXPECT_FALSE(idMap.FindId("NULL", nId));
    EXPECT_EQ(idMap.GetId("NULL"), 0u);
    EXPECT_EQ(GetNameOfId(ID_TInstance), nullptr);

    // From here each call tries to change the map and must assert once, whereas the queries above
    // answer quietly.
    ExpectAssertions expect;
    EXPECT_FALSE(idMap.SetName(ID_RUNTIME, "Runtime"));
    idMap.Unregister(ID_RUNTIME);
    idMap.RegisterStatic("Late", ID_RUNTIME);
    EXPECT_EQ(expect.Expressions(), "g_bIsInitialized; g_bIsInitialized; g_bIsInitialized");
}

TEST_F(IdMapTest, FreeFunctionsOverTheMap)
{
    TTestThing* pNamed = CreateNamed<TTestThing>("Dravelin.Application");
    TTestThing* pUnnamed = Create<TTestThing>();
    // Gives the first id of the unnamed sequence, 0x80000001. The other instance got its id from
    // its name and used up none of the sequence.
    pUnnamed->Initialize(true);

    EXPECT_EQ(FindInstanceByName("dravelin.application"), pNamed);
    EXPECT_EQ(FindInstanceByName("Missing"), nullptr);
    EXPECT_EQ(FindInstanceById(pNamed->GetId()), pNamed);
    // Lookup by id, where the id is worked out from the name, must reach the same instance as
    // lookup by name.
    EXPECT_EQ(TInstance::FindInstance(NameIdOf("Dravelin.Application")), pNamed);
    EXPECT_STREQ(GetNameOfId(pNamed->GetId()), "Dravelin.Application");

    EXPECT_STREQ(GetNameOfInstance(nullptr), "NULL");
    EXPECT_STREQ(GetNameOfInstance(pNamed), "Dravelin.Application");
    // An unnamed instance has an id but no name, so the answer is null, while a null instance
    // answers "NULL".
    EXPECT_EQ(GetNameOfInstance(pUnnamed), nullptr);

    EXPECT_STREQ(GetNameOrClassName(nullptr), "(null)");
    EXPECT_STREQ(GetNameOrClassName(pNamed), "Dravelin.Application");
    // Falls back to the class name where GetNameOfInstance has nothing to give. For a null
    // instance the text is "(null)", not "NULL".
    EXPECT_STREQ(GetNameOrClassName(pUnnamed), "TTestThing");

    EXPECT_EQ(GetIdOfInstance(nullptr), 0u);
    EXPECT_EQ(GetIdOfInstance(pUnnamed), 0x80000001u);

    // Without an instance the call does nothing, and the name must not enter the map either.
    SetInstanceName(nullptr, "Nobody");
    EXPECT_EQ(GetIdMap().GetId("Nobody"), 0u);
    SetInstanceName(pUnnamed, "Somebody");
    EXPECT_EQ(FindInstanceByName("SOMEBODY"), pUnnamed);
}

} // namespace
