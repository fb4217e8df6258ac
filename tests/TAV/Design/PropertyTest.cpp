// Declared properties read and written on an instance through their accessors: as text and as
// variants.
#include "PropertyFixture.h"

#include "TAV/Core/OwnedPtr.h"
#include "TAV/Design/PropertyAccessor.h"
#include "TAV/Design/ValueType.h"
#include "TAV/Design/Variant.h"

#include "Support/AssertionCapture.h"

#include <cstdio>

namespace {

using TestSupport::ExpectAssertions;

// The id is read at run time, so no expected text depends on a particular number. The same string
// is typed into FromText and compared with what Text gives back, which is why the digits are upper
// case and padded to eight. pInstance is dereferenced and must not be null.
std::string PropertyPointerText(const TInstance* pInstance)
{
    char sText[32];
    std::snprintf(sText, sizeof(sText), "REF:$%08X", pInstance->GetId());
    return sText;
}

// Both tables use this row type. In the accepted table pShown is the typed value formatted again,
// in the refused one it is the text of the value set beforehand, which has to survive.
struct TTextCase {
    const char* pName;
    const char* pText; // typed
    const char* pShown; // read back
};

// A text is parsed by the property's value type and the setter called; text after a valid
// value is ignored. Strings are taken as they are.
const TTextCase s_aTexts[] = {
    {"Integer", "0x10", "16"},
    {"Integer", "12 apples", "12"},
    {"Unsigned", "4294967295", "4294967295"},
    {"OtherId", "ref:$0000002a", "$0000002A"},
    {"Enabled", "YES", "true"},
    {"Real", "1.5", "1.5"},
    {"Label", "  two words ", "  two words "},
    {"Duration", "2.5", "2.5"},
    {"Heading", "90", "90"},
    {"Range", "2.5", "2.5m"},
    {"Direction", "1 2 3 4", "1  2  3"},
    {"Offset", "1m 2cm 3", "1m 2cm 3m"},
    {"Transform", "IDENTITY", "identity"},
    {"Transform", "pos 1m 2m 3m", "pos 1m 2m 3m  rot 0  0  0"},
    {"Tint", "50% 25% 0%", "50% 25% 0% 100%"},
    {"Mode", "stop", "Stop"},
    {"Target", "null", "NULL"},
};

// All rows run on one instance, and EXPECT rather than ASSERT lets the remaining rows run after a
// failure. Comparing the shown text checks parser, setter, getter and formatter in one pass:
// "0x10" is stored as 16 and shows as "16", "1m 2cm 3" takes its bare 3 as metres.
TEST_F(PropertyTest, TextsReadThroughTheSetterAndShowThroughTheGetter)
{
    for (const TTextCase& c : s_aTexts) {
        SCOPED_TRACE(std::string(c.pName) + " <- " + c.pText);
        EXPECT_TRUE(FromText(c.pName, c.pText));
        EXPECT_EQ(c.pShown, Text(c.pName));
    }
}

// A text that does not read leaves the value: the setter is not called.
const TTextCase s_aRefused[] = {
    {"Integer", "2147483648", "5"},
    {"Unsigned", "-1", "5"},
    {"OtherId", "NoSuchName", "$00000005"},
    {"Enabled", "true ", "true"},
    {"Real", "1e39", "5"},
    {"Duration", "soon", "5"},
    {"Heading", "", "5"},
    {"Range", "far", "5m"},
    {"Direction", "1 2", "5  5  5"},
    {"Offset", "1m 2m", "5m 5m 5m"},
    {"Transform", "position 1 2 3", "pos 5m 5m 5m  rot 0  0  0"},
    {"Tint", "50 25", "50% 50% 50% 50%"},
    {"Mode", "Walk", "Run"},
    {"Target", "REF:$12345678", "NULL"},
};

// Nearly every property first gets a value other than its default, so a setter called with zero
// after a failed parse would show. Target stays at NULL, so in its row the return value is what
// tells a refused reference from one that was read and set to NULL.
TEST_F(PropertyTest, TextsThatDoNotReadLeaveTheValue)
{
    m_pValues->m_nInteger = 5;
    m_pValues->m_nUnsigned = 5;
    m_pValues->m_nOtherId = 5;
    m_pValues->m_bEnabled = true;
    m_pValues->m_fReal = 5.0f;
    m_pValues->m_fDuration = 5.0f;
    // Headings are stored in radians: 5 degrees are about 0.0873, which the getter's text turns
    // back into "5".
    m_pValues->m_fHeading = 5.0f * 3.1415927f / 180.0f;
    m_pValues->m_fRange = 5.0f;
    m_pValues->m_vDirection = {5.0f, 5.0f, 5.0f};
    m_pValues->m_vOffset = {5.0f, 5.0f, 5.0f};
    RwMatrixSetIdentity(&m_pValues->m_Transform);
    m_pValues->m_Transform.pos = {5.0f, 5.0f, 5.0f};
    // RwMatrixSetIdentity also flags the matrix as an identity. With the position changed that no
    // longer holds, so the flags are replaced by the plain orthonormal type; the expected text has
    // a position and a zero rotation instead of "identity".
    m_pValues->m_Transform.flags = rwMATRIXTYPEORTHONORMAL;
    m_pValues->m_Tint = {0.5f, 0.5f, 0.5f, 0.5f};
    m_pValues->m_eMode = ETestMode::RUN;
    for (const TTextCase& c : s_aRefused) {
        SCOPED_TRACE(std::string(c.pName) + " <- " + c.pText);
        EXPECT_FALSE(FromText(c.pName, c.pText));
        EXPECT_EQ(c.pShown, Text(c.pName));
    }
}

// A reference to an instance of the wrong class counts as read: FromText returns true and the
// setter gets NULL. That differs from a reference to an id nobody has, which the refused table
// expects to return false.
TEST_F(PropertyTest, APointerTakesInstancesOfItsClassAndNullForOthers)
{
    TTestThing* pThing = Create<TTestThing>();
    TTestDerivedThing* pDerived = Create<TTestDerivedThing>();
    TTestActor* pActor = Create<TTestActor>();
    // The casts give the braced list a single element type, without which the loop would not
    // compile. All three are initialised before their ids go into reference texts.
    for (TInstance* pInstance : {static_cast<TInstance*>(pThing), static_cast<TInstance*>(pDerived),
                                 static_cast<TInstance*>(pActor)})
        pInstance->Initialize(false);

    EXPECT_TRUE(FromText("Target", PropertyPointerText(pThing).c_str()));
    EXPECT_EQ(pThing, m_pValues->GetTarget());
    EXPECT_EQ(PropertyPointerText(pThing), Text("Target"));

    EXPECT_TRUE(FromText("Target", PropertyPointerText(pDerived).c_str()));
    EXPECT_EQ(pDerived, m_pValues->GetTarget());

    // Another class reads, and sets NULL.
    EXPECT_TRUE(FromText("Target", PropertyPointerText(pActor).c_str()));
    // The target was pDerived until here, so NULL proves that the setter ran and was not merely
    // skipped.
    EXPECT_EQ(nullptr, m_pValues->GetTarget());

    TVariant actor(PROPERTY_POINTER, static_cast<TInstance*>(pActor));
    // Set again first, because the target is already NULL and the check after Set would otherwise
    // prove nothing.
    m_pValues->SetTarget(pThing);
    EXPECT_TRUE(Member("Target")->Set(m_pValues, actor));
    EXPECT_EQ(nullptr, m_pValues->GetTarget());
}

// Set compares the variant's type code with the property's, not just the payload's C++ type. Each
// refusal must leave the member as it was, hence the check for 1.5 after the two failing calls.
TEST_F(PropertyTest, VariantsCarryTheTypeCodeAndASetOfAnotherTypeFails)
{
    m_pValues->m_fReal = 1.5f;
    TVariant value;
    Member("Real")->Get(m_pValues, value);
    EXPECT_EQ(PROPERTY_REAL, value.GetType());
    EXPECT_EQ(1.5f, value.Payload<float>());

    // A time is a float too, but not a real.
    EXPECT_FALSE(Member("Real")->Set(m_pValues, TVariant(PROPERTY_TIME, 4.0f)));
    EXPECT_FALSE(Member("Real")->Set(m_pValues, TVariant()));
    EXPECT_EQ(1.5f, m_pValues->m_fReal);
    // The same 4.0 that was refused as a time is accepted here, so the type code alone makes the
    // difference.
    EXPECT_TRUE(Member("Real")->Set(m_pValues, TVariant(PROPERTY_REAL, 4.0f)));
    EXPECT_EQ(4.0f, m_pValues->m_fReal);

    // The class's own types convert: an enumeration to its number, a TVector3 to a vector.
    EXPECT_TRUE(Member("Mode")->Set(m_pValues, TVariant(PROPERTY_ENUM, int32_t{9})));
    EXPECT_EQ(ETestMode::STOP, m_pValues->m_eMode);
    EXPECT_TRUE(Member("Direction")->Set(m_pValues, TVariant(PROPERTY_VECTOR, RwV3d{1.0f, 2.0f, 3.0f})));
    Member("Direction")->Get(m_pValues, value);
    EXPECT_EQ(PROPERTY_VECTOR, value.GetType());
    EXPECT_EQ(2.0f, value.Payload<RwV3d>().y);
    EXPECT_EQ(2.0f, m_pValues->m_vDirection.y);

    m_pValues->m_sLabel.Assign("tag");
    Member("Label")->Get(m_pValues, value);
    EXPECT_EQ(PROPERTY_STRING, value.GetType());
    // Both sides are const char*, so this compares addresses and not characters: the variant
    // carries the label's own buffer. The payload therefore follows later changes of the label and
    // must not outlive the instance.
    EXPECT_EQ(m_pValues->m_sLabel.GetString(), value.Payload<const char*>());
}

// A property declared without a getter or setter asserts on the missing accessor and returns
// without touching anything. The captured expressions pile up over the whole test, joined by "; ",
// so the second list repeats the first two and the order of the calls matters.
TEST_F(PropertyTest, UsingAnAccessorThatIsNotThereAsserts)
{
    ExpectAssertions expected;
    EXPECT_FALSE(FromText("Serial", "3"));
    EXPECT_FALSE(Member("Serial")->Set(m_pValues, TVariant(PROPERTY_INTEGER, int32_t{3})));
    EXPECT_EQ("m_pSetter!=NULL; m_pSetter!=NULL", expected.Expressions());
    EXPECT_EQ("7", Text("Serial"));

    // A list has neither.
    EXPECT_EQ("untouched", Text("Targets"));
    // Starts out as PROPERTY_NONE and has to stay so, since Get has no getter to fill it.
    TVariant value;
    Member("Targets")->Get(m_pValues, value);
    EXPECT_EQ(PROPERTY_NONE, value.GetType());
    EXPECT_EQ("m_pSetter!=NULL; m_pSetter!=NULL; m_pGetter!=NULL; m_pGetter!=NULL", expected.Expressions());
}

// Here the accessor objects exist but hold a null member function pointer, so the assertion comes
// from inside them (m_get, m_set) and not from the member that would own them. They are built
// directly because the declaration macros are always given a function here.
TEST_F(PropertyTest, AccessorsWithoutAMemberFunctionAssert)
{
    using FGet = int32_t (TTestValues::*)() const;
    using FSet = void (TTestValues::*)(int32_t);
    using TType = TValueType<PROPERTY_INTEGER>;
    const TGetterOf<TTestValues, TType, FGet> getter(nullptr);
    const TSetterOf<TTestValues, TType, FSet> setter(nullptr);
    TVariant value;
    char sText[16] = "untouched";
    ExpectAssertions expected;
    getter.Get(m_pValues, value);
    getter.ToText(m_pValues, sText);
    EXPECT_FALSE(setter.Set(m_pValues, TVariant(PROPERTY_INTEGER, int32_t{1})));
    EXPECT_FALSE(setter.FromText(m_pValues, "1"));
    EXPECT_EQ("m_get != NULL; m_get != NULL; m_set != NULL; m_set != NULL", expected.Expressions());
    EXPECT_EQ(PROPERTY_NONE, value.GetType());
    // An accessor that exists empties the buffer before giving up, whereas a missing one leaves
    // "untouched" in it, as the list property in the previous test shows.
    EXPECT_STREQ("", sText);
}

// The accessors check the instance's class before calling a member function on it. A TTestActor is
// not a TTestValues, so reading gives an empty text, both ways of writing return false, and each
// of the three calls asserts once.
TEST_F(PropertyTest, AnInstanceOfAnotherClassIsRefusedByTheAccessors)
{
    TTestActor* pActor = Create<TTestActor>();
    ExpectAssertions expected;
    EXPECT_EQ("", Text("Integer", pActor));
    EXPECT_FALSE(Member("Integer")->FromText(pActor, "1"));
    EXPECT_FALSE(Member("Integer")->Set(pActor, TVariant(PROPERTY_INTEGER, int32_t{1})));
    EXPECT_EQ("pObject!=NULL; pObject!=NULL; pObject!=NULL", expected.Expressions());
}

TEST_F(PropertyTest, TInstancePropertiesShowTheInstanceItself)
{
    TTestThing* pOwner = Create<TTestThing>();
    TTestThing* pThing = Create<TTestThing>();
    // The owner is assigned before pThing is initialised, and pOwner itself has none, which gives
    // one instance for each of the two ownership texts.
    pOwner->m_pOwned.Assign(pThing);
    pThing->SetContext(3);
    pThing->Initialize(false);
    const TMemberList* pMembers = TTestThing::GetMemberList();
    // Looks the names up in TTestThing's list although TInstance declares them, so inherited
    // members have to be found too. It is bound to pThing; the ownership check for pOwner needs
    // its own lambda.
    auto Show = [&](const char* pName) {
        char sText[256] = "";
        FindMember(pMembers, pName)->ToText(pThing, sText);
        return std::string(sText);
    };

    // An unnamed id has no name.
    EXPECT_EQ("(null)", Show("(Name)"));
    EXPECT_TRUE(FindMember(pMembers, "(Name)")->FromText(pThing, "Wingman"));
    EXPECT_STREQ("Wingman", pThing->GetName());
    EXPECT_EQ("Wingman", Show("(Name)"));
    char sId[16];
    std::snprintf(sId, sizeof(sId), "$%08X", pThing->GetId());
    EXPECT_EQ(sId, Show("(ID)"));
    EXPECT_EQ("Owned", Show("(Ownership)"));
    EXPECT_EQ("None", [&] {
        char sText[256] = "";
        FindMember(pMembers, "(Ownership)")->ToText(pOwner, sText);
        return std::string(sText);
    }());
    // Being owned does not count as a reference: the count is 0 although pOwner holds the
    // instance.
    EXPECT_EQ("0", Show("(RefCount)"));
    EXPECT_EQ("3", Show("(Context)"));
}

} // namespace
