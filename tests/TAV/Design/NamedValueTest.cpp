// Named values: a class's properties written into an archive and read back, with the texts of
// every value type, absent and malformed values, lists, and references to instances that are gone.
#include "TAV/Design/NamedValue.h"

#include "PropertyTestClasses.h"
#include "Support/ReferenceEntries.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"

#include "Support/DebugOutputCapture.h"

#include <cstdio>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::DebugOutputCapture;
using TestSupport::MemoryArchiveReader;
using TestSupport::MemoryArchiveWriter;

ArchiveNode Value(const char* pName, std::string sText) { return ArchiveNode::Value(pName, std::move(sText)); }
ArchiveNode Group(const char* pName, std::vector<ArchiveNode> children)
{
    return ArchiveNode::Group(pName, std::move(children));
}

// Builds the numeric form of a reference, eight upper-case hex digits: an id of 42 gives
// "REF:$0000002A". The ids are given out at run time, so the expected texts can't be written as
// constants.
std::string NamedValuePointerText(const TInstance* pInstance)
{
    char sText[32];
    std::snprintf(sText, sizeof(sText), "REF:$%08X", pInstance->GetId());
    return sText;
}

// Holds an instance with a member for each value type, and "Wing", an instance of the class its
// pointer members take.
class NamedValueTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        m_pValues = Create<TTestValues>();
        m_pWing = CreateNamed<TTestThing>("Wing");
    }

    // Returns the whole archive as text, one line per value, with the items of a list indented
    // below its name. Comparing two such texts is how the tests show that no member changed.
    static std::string Written(TInstance* pInstance)
    {
        ArchiveNode root;
        MemoryArchiveWriter writer(root);
        pInstance->WriteProperties(&writer);
        return root.Text();
    }

    // Reads the instance's properties from the values; answers the errors reported.
    static std::vector<std::string> Read(TInstance* pInstance, std::vector<ArchiveNode> values, bool bPartial = false)
    {
        ArchiveNode root = Group("", std::move(values));
        MemoryArchiveReader reader(root);
        // Must be set before the properties are read, because it decides whether a reference to a
        // missing instance is an error.
        reader.m_bPartial = bPartial;
        pInstance->ReadProperties(&reader);
        // Returns errors alone. Warnings stay in the reader, so a test that checks them has to
        // make its own.
        return reader.m_Errors;
    }

    TTestValues* m_pValues = nullptr;
    TTestThing* m_pWing = nullptr;
};

TEST_F(NamedValueTest, EveryValueTypeReadsFromItsTextAndIsWrittenInItsOwnForm)
{
    const std::string sWing = NamedValuePointerText(m_pWing);
    // The texts are given in loose forms to show what reading accepts. Value names match in any
    // letter case, "0x10 and more" gives 16 with the rest ignored, and a length without a unit is
    // in metres, so 0.02 becomes 2cm. A colour with three parts gets full opacity: "50 25 0" is
    // written "50% 25% 0% 100%". The label keeps its leading space.
    EXPECT_TRUE(Read(m_pValues, {
        Value("Integer", "0x10 and more"), Value("unsigned", "7"), Value("OtherId", "ID:$2a"),
        Value("Enabled", "Yes"), Value("Real", "1.50"), Value("Label", " two words"), Value("Duration", "0.25"),
        Value("Heading", "90"), Value("Range", "25dm"), Value("Direction", "1 2 3"), Value("Offset", "1 0.02 3m"),
        Value("Target", "REF:Wing"), Value("Transform", "pos 1m 2m 3m"), Value("Tint", "50 25 0"),
        Value("Mode", "STOP"),
        Group("Targets", {Value("Item", "ref:wing"), Value("Item", "null")}),
        Group("Intervals", {Value("Interval", "0.5"), Value("Interval", "2")}),
        Group("Points", {Value("Item", "1 2 3")}),
    }).empty());

    // The single normal form of those values. Members without a line here, such as "Serial",
    // "Names" and "Children", are not part of what is written. The order of the lines matters, as
    // the whole text is compared.
    const std::string sExpected = "Integer=16\n"
                                  "Unsigned=7\n"
                                  "OtherId=$0000002A\n"
                                  "Enabled=true\n"
                                  "Real=1.5\n"
                                  "Label= two words\n"
                                  "Duration=0.25\n"
                                  "Heading=90\n"
                                  "Range=2.5m\n"
                                  "Direction=1  2  3\n"
                                  "Offset=1m 2cm 3m\n"
                                  "Target=" + sWing + "\n"
                                  "Transform=pos 1m 2m 3m  rot 0  0  0\n"
                                  "Tint=50% 25% 0% 100%\n"
                                  "Mode=Stop\n"
                                  "Targets\n"
                                  "  Item=" + sWing + "\n"
                                  "  Item=NULL\n"
                                  "Intervals\n"
                                  "  Interval=0.5\n"
                                  "  Interval=2\n"
                                  "Points\n"
                                  "  Item=1  2  3\n";
    EXPECT_EQ(sExpected, Written(m_pValues));

    // What was written reads back to the same values.
    ArchiveNode written;
    MemoryArchiveWriter writer(written);
    m_pValues->WriteProperties(&writer);
    // A fresh instance, so its values can only be defaults or come from the archive. Wing is still
    // alive, which lets the written references resolve.
    TTestValues* pCopy = Create<TTestValues>();
    EXPECT_TRUE(Read(pCopy, written.children).empty());
    EXPECT_EQ(sExpected, Written(pCopy));
}

TEST_F(NamedValueTest, ValuesTheFileDoesNotHoldKeepTheirDefaults)
{
    // Set away from the other values so that a reading that reset absent members would change the
    // text. The unrelated name in the archive is passed over without an error.
    m_pValues->m_nInteger = 3;
    m_pValues->m_aIntervals = {1.0f};
    const std::string sBefore = Written(m_pValues);
    EXPECT_TRUE(Read(m_pValues, {Value("Unrelated", "1")}).empty());
    EXPECT_EQ(sBefore, Written(m_pValues));

    ArchiveNode root;
    // An empty archive: ReadNamedValue returns false for a name that isn't there, which is how a
    // caller tells an absent value from one that was read.
    MemoryArchiveReader reader(root);
    EXPECT_FALSE(ReadNamedValue(&reader, "Integer", m_pValues->m_nInteger));
    EXPECT_FALSE(ReadNamedValue(&reader, "Heading", AsAngle(m_pValues->m_fHeading)));
    EXPECT_FALSE(ReadNamedValue(&reader, "Label", m_pValues->m_sLabel));
    EXPECT_FALSE(ReadNamedValue(&reader, "Target", m_pValues->m_pTarget));
    // A list takes two names, that of its group and that of the items within it.
    EXPECT_FALSE(ReadNamedValue(&reader, "Intervals", "Interval", m_pValues->m_aIntervals));
}

struct TInvalidCase {
    const char* pName;
    const char* pText;
};

// Each text breaks a rule of its type: 99999999999 doesn't fit 32 bits, 1e39 doesn't fit a float,
// "1 2" lacks a third component, and "m" is a unit without a number. An empty text is no duration,
// rather than zero. The targets here lack the "REF:" form, so they are reported as malformed and
// not as naming a missing instance.
const TInvalidCase s_aInvalid[] = {
    {"Integer", "twelve"},       {"Integer", "99999999999"}, {"Unsigned", "-1"},      {"OtherId", "$"},
    {"Enabled", "true!"},        {"Real", "1e39"},           {"Duration", ""},        {"Heading", "north"},
    {"Range", "m"},              {"Direction", "1 2"},       {"Offset", "1m, 2m"},   {"Target", "$zz"},        
    {"Target", "Nobody"},         {"Transform", "rot 1 2"},   {"Tint", "red"},         {"Mode", "Walk"},
};

TEST_F(NamedValueTest, AValueThatDoesNotReadIsReportedAndLeavesTheMember)
{
    // Values other than the defaults, and a pointer that is set, so that clearing a member on
    // failure would show as well as storing a wrong value.
    m_pValues->m_nInteger = 5;
    m_pValues->m_pTarget.Assign(m_pWing);
    m_pValues->m_eMode = ETestMode::RUN;
    const std::string sBefore = Written(m_pValues);
    for (const TInvalidCase& c : s_aInvalid) {
        SCOPED_TRACE(std::string(c.pName) + "=" + c.pText);
        // Reads one value per round into the same instance. That works because a refused value
        // leaves everything as it was, so sBefore stays right for the next round.
        const std::vector<std::string> aErrors = Read(m_pValues, {Value(c.pName, c.pText)});
        // An enumeration names its own kind of value.
        const bool bEnum = std::string(c.pName) == "Mode";
        std::string sMessage = "\"";
        sMessage.append(c.pText).append(bEnum ? "\" is not a valid enumeration value" : "\" is not a valid property value");
        // Compares the whole list, so a second message for the same value would fail too.
        EXPECT_EQ(std::vector<std::string>({sMessage}), aErrors);
        EXPECT_EQ(sBefore, Written(m_pValues));
    }
}

TEST_F(NamedValueTest, AnAbsentListIsKeptAndAPresentOneReplaced)
{
    m_pValues->m_aIntervals = {1.0f, 2.0f};
    m_pValues->m_aPoints = {{1.0f, 1.0f, 1.0f}};
    // A group without items is a present list, so it empties the points. The intervals have no
    // group here and keep both of their values.
    EXPECT_TRUE(Read(m_pValues, {Group("Points", {})}).empty());
    EXPECT_EQ(std::vector<float>({1.0f, 2.0f}), m_pValues->m_aIntervals);
    EXPECT_TRUE(m_pValues->m_aPoints.empty());

    // Items end at the first of another name; the items after it are not read.
    EXPECT_TRUE(Read(m_pValues, {Group("Intervals", {Value("Interval", "3"), Value("Item", "4"), Value("Interval", "5")})})
                    .empty());
    // The old items 1 and 2 are gone: a present list replaces the contents and doesn't append to
    // them.
    EXPECT_EQ(std::vector<float>({3.0f}), m_pValues->m_aIntervals);

    // An item that does not read is reported and ends the list; the items before it stay.
    EXPECT_EQ(std::vector<std::string>({"\"soon\" is not a valid property value"}),
              Read(m_pValues, {Group("Intervals", {Value("Interval", "6"), Value("Interval", "soon"),
                                                   Value("Interval", "7")})}));
    EXPECT_EQ(std::vector<float>({6.0f}), m_pValues->m_aIntervals);

    m_pValues->m_aIntervals.clear();
    // An empty list still writes its group line. Leaving it out would make a later reading keep
    // the old items, since an absent list is left alone.
    EXPECT_EQ("Intervals\n", [&] {
        ArchiveNode root;
        MemoryArchiveWriter writer(root);
        WriteNamedValue(&writer, "Intervals", "Interval", m_pValues->m_aIntervals);
        return root.Text();
    }());
}

TEST_F(NamedValueTest, AReferenceToAnInstanceThatIsGoneIsNullInAPartialLoadOnlyOneOfAnotherClassIsRefused)
{
    // Exists but is of a class the members don't take, which tells a refusal by class from a
    // missing instance.
    TTestActor* pActor = CreateNamed<TTestActor>("Tower");
    m_pValues->m_pTarget.Assign(m_pWing);
    m_pValues->m_aTargets = {m_pWing};

    // A full load refuses the reference and keeps the pointer; in a list it stands as NULL, and
    // the items after it are read.
    EXPECT_EQ(std::vector<std::string>({"REF:$12345678 names no instance", "REF:Gone names no instance"}),
              Read(m_pValues, {Value("Target", "REF:$12345678"),
                               Group("Targets", {Value("Item", "REF:Gone"), Value("Item", "REF:Wing")})}));
    EXPECT_EQ(m_pWing, m_pValues->m_pTarget.GetPtr());
    // The missing item keeps its place as null, so the items after it stay at the same index as in
    // the archive.
    EXPECT_EQ(std::vector<TTestThing*>({nullptr, m_pWing}), TestSupport::Entries(m_pValues->m_aTargets));

    // A partial load takes it as gone: a pointer member with a warning, a list item quietly. An
    // instance of another class is refused in any load: a list item stands as NULL.
    DebugOutputCapture output;
    // Only the wrong class is an error here. The two missing instances don't appear in the errors,
    // and the member's one goes to the debug output checked below.
    EXPECT_EQ(std::vector<std::string>({"REF:Tower names a TTestActor; it takes a TTestThing: the reference is refused"}),
              Read(m_pValues,
                   {Value("Target", "REF:$12345678"),
                    Group("Targets", {Value("Item", "REF:Gone"), Value("Item", "REF:Wing"), Value("Item", "REF:Tower")})},
                   true));
    EXPECT_EQ("WARNING: \"REF:$12345678\" does not exist anymore\n", output.Text());
    EXPECT_EQ(nullptr, m_pValues->m_pTarget.GetPtr());
    // Three items in and three out: missing, found and refused, with null in the first and last
    // place.
    EXPECT_EQ(std::vector<TTestThing*>({nullptr, m_pWing, nullptr}), TestSupport::Entries(m_pValues->m_aTargets));

    // A pointer member keeps what it holds.
    m_pValues->m_pTarget.Assign(m_pWing);
    EXPECT_EQ(std::vector<std::string>({"REF:Tower names a TTestActor; it takes a TTestThing: the reference is refused"}),
              Read(m_pValues, {Value("Target", "REF:Tower")}));
    EXPECT_EQ(m_pWing, m_pValues->m_pTarget.GetPtr());
    EXPECT_NE(nullptr, pActor);
}

// The pointer isn't reset to null when its target dies but to a marker value. Code that tests for
// null alone would take it for a live instance; the writer has to treat both as no reference.
TEST_F(NamedValueTest, APointerWhoseTargetDiedIsWrittenAsNull)
{
    m_pValues->m_pTarget.Assign(m_pWing);
    {
        DebugOutputCapture output; // the target's death reports the pointer
        // Marking doesn't destroy yet; the second call does, and that is when the pointer gets its
        // marker.
        MarkAsGarbage(m_pWing);
        TerminateGarbage();
    }
    EXPECT_EQ(TAV_INVALID_PTR, static_cast<void*>(m_pValues->m_pTarget.GetPtr()));
    EXPECT_NE(std::string::npos, Written(m_pValues).find("Target=NULL\n"));
}

TEST_F(NamedValueTest, ReferencesFollowTheIdFormOfTheSave)
{
    m_pValues->m_pTarget.Assign(m_pWing);
    // The same instance is stored as a bare id and as a pointer, which shows the difference in the
    // text: an id is written as the name alone, a pointer with "REF:" before it.
    m_pValues->m_nOtherId = m_pWing->GetId();
    g_bWriteIdsAsNumbers = false;
    const std::string sText = Written(m_pValues);
    // Set back before the checks, as the other tests expect the numeric form.
    g_bWriteIdsAsNumbers = true;
    EXPECT_NE(std::string::npos, sText.find("OtherId=Wing\n"));
    EXPECT_NE(std::string::npos, sText.find("Target=REF:Wing\n"));
}

TEST_F(NamedValueTest, AStringTooLongForItsBufferIsCutWithAWarningAtItsLine)
{
    DebugOutputCapture output;
    // Fifteen characters and the terminator fill the label exactly, so this is the longest text
    // that is kept whole and gives no warning.
    EXPECT_TRUE(Read(m_pValues, {Value("Label", "exactly 15 char")}).empty());
    EXPECT_STREQ("exactly 15 char", m_pValues->m_sLabel);
    EXPECT_EQ("", output.Text());

    // The warning goes to the reader, which names the value's line.
    ArchiveNode root = Group("", {Value("Label", "sixteen chars!!!")});
    // Made here because the Read helper doesn't return warnings.
    MemoryArchiveReader reader(root);
    m_pValues->ReadProperties(&reader);
    EXPECT_TRUE(reader.m_Errors.empty());
    // The sixteenth character is dropped to leave room for the terminator. The value counts as
    // read: there is a warning but no error.
    EXPECT_STREQ("sixteen chars!!", m_pValues->m_sLabel);
    EXPECT_EQ(reader.m_Warnings, std::vector<std::string>{"the text of 16 characters \"sixteen chars!!!...\" is cut to its first 15"});
    EXPECT_EQ("", output.Text());

    // An empty text is a value too: a string is never refused.
    EXPECT_TRUE(Read(m_pValues, {Value("Label", "")}).empty());
    EXPECT_STREQ("", m_pValues->m_sLabel);
}

} // namespace
