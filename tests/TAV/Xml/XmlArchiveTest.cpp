/*
 * Feeds small XML documents to the archive reader and checks what comes back: the reports, the
 * instances that exist afterwards, and the text printed as warnings. Most cases go through the
 * fixture's Load, which hands back the reports as strings; others drive an archive directly and
 * capture assertions or output themselves. Instances, the id map, the pass log and the hook for
 * further reading are shared by whatever a test does, so a test that loads several documents
 * clears the instances between them or relies on a full load to do so. Numbers in brackets in the
 * expected reports are lines of the document text, counted from 1.
 */
#include "ArchiveFixture.h"

#include "Platform/System/Session.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/FileNaming.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/StaticId.h"
#include "TAV/Design/NamedValue.h"

#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"
#include "Support/MemoryStreams.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <utility>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

using XmlArchive = ArchiveTest;

TEST_F(XmlArchive, RootNameIsMatchedInAnyLetterCaseAndAnyOtherIsReadLikeAPackage)
{
    struct RootCase {
        const char* pRoot;
        bool bAccepted;
    };
    const RootCase cases[] = {
        {"tavPackage", true}, {"TAVPACKAGE", true}, {"tavdocument", true}, {"TavDocument", true},
        {"tavPackages", false}, {"Package", false},
    };
    // There is no cleanup between turns. Mask 1 covers context 0, so each full load first destroys
    // the record that the turn before left under the same ID; without that the count of one below
    // would fail.
    for (const RootCase& test : cases) {
        SCOPED_TRACE(test.pRoot);
        const std::string sText = std::string("<") + test.pRoot + " ContextMask='1'>\n" +
                                  "<TArchiveRecord ID='$00000100'><Label>r</Label></TArchiveRecord>\n</" + test.pRoot + ">";
        const std::vector<std::string> reports = Load(sText);
        if (test.bAccepted)
            EXPECT_THAT(reports, IsEmpty());
        else
            EXPECT_THAT(reports, ElementsAre("(1): Not a TAV document/package"));
        ASSERT_EQ(Records().size(), 1u);
        EXPECT_EQ(Records()[0]->GetId(), 0x100u);
    }
}

// Both IDs in the document belong to live instances. A partial load must not write into those, so
// it makes instances under fresh ids and turns references between elements of the document towards
// the new ones.
TEST_F(XmlArchive, PartialDocumentMakesNewCopiesThatReferToEachOther)
{
    TArchiveRecord* pAlpha = CreateRecord("old alpha");
    ASSERT_TRUE(pAlpha->SetName("Alpha"));
    TArchiveRecord* pBeta = CreateRecord("old beta");
    const uint32_t nBetaId = pBeta->GetId();

    // Beta has no name, so its number, known only at run time, has to stand in the text as its ID.
    // A dollar sign and eight hexadecimal digits take nine characters and the terminator, well
    // within the buffer.
    char sBetaId[16];
    std::snprintf(sBetaId, sizeof(sBetaId), "$%08X", nBetaId);
    const std::string sText = std::string("<tavDocument ContextMask='0xffffffff' Partial='true'>\n") +
                              "<TArchiveRecord ID='Alpha'><Label>new alpha</Label><Other>REF:" + sBetaId + "</Other>" +
                              "<OnChanged><Delegate><Object>REF:Alpha</Object><Method>TArchiveRecord.OnChanged</Method>" +
                              "</Delegate><Subscriptions><Event>REF:" + sBetaId + ";TArchiveRecord.ChangedEvent</Event>" +
                              "</Subscriptions></OnChanged></TArchiveRecord>\n" + "<TArchiveRecord ID='" + sBetaId +
                              "'><Label>new beta</Label><Other>REF:Alpha</Other></TArchiveRecord>\n</tavDocument>";
    EXPECT_THAT(Load(sText), IsEmpty());

    // Two originals and two copies. Two records would mean that the load wrote into the originals
    // or replaced them.
    ASSERT_EQ(Records().size(), 4u);
    TArchiveRecord* pNewAlpha = Record("new alpha");
    TArchiveRecord* pNewBeta = Record("new beta");
    ASSERT_NE(pNewAlpha, nullptr);
    ASSERT_NE(pNewBeta, nullptr);
    // The copy of Alpha cannot carry the name, which the original still holds, so both copies end
    // with an unnamed id and a null name.
    for (TArchiveRecord* pCopy : {pNewAlpha, pNewBeta}) {
        EXPECT_TRUE(TInstance::IsUnnamedId(pCopy->GetId()));
        EXPECT_EQ(pCopy->GetName(), nullptr);
    }
    EXPECT_NE(pNewAlpha->GetId(), pNewBeta->GetId());
    EXPECT_EQ(pNewAlpha->m_pOther.GetPtr(), pNewBeta);
    EXPECT_EQ(pNewBeta->m_pOther.GetPtr(), pNewAlpha);
    // The handler's delegate and subscription name the copies too.
    pBeta->m_ChangedEvent.Fire(pBeta);
    // The old beta fired just before this. That the new alpha heard the new beta alone shows that
    // its subscription went to the copy, although the text names the original's number.
    pNewBeta->m_ChangedEvent.Fire(pNewBeta);
    EXPECT_THAT(pNewAlpha->m_Heard, ElementsAre(pNewBeta));
    // The delegate's object is written as REF:Alpha, a name that still leads to the original in
    // the id map. An empty list here shows that the document's own element took precedence.
    EXPECT_THAT(pAlpha->m_Heard, IsEmpty());
    // The originals keep their ids and are no one's target.
    EXPECT_EQ(pAlpha->GetId(), GetIdMap().GetId("Alpha"));
    EXPECT_EQ(pBeta->GetId(), nBetaId);
}

// One text is loaded in two modes. A partial load takes a lost target as something that may happen
// and prints a warning; a full load should hold or find all it refers to, so there the same
// reference is a report. The property is null after both.
TEST_F(XmlArchive, ReferenceToAnInstanceThatIsGoneIsNullInAPartialLoadAndAnErrorInAFullOne)
{
    // The reference stands alone on the third line so that the full load's report can be told from
    // one that names the line of the record's tag. The root says nothing of Partial; the mode
    // passed to Load makes the difference.
    const char* pText = "<tavPackage ContextMask='1'>\n"
                        "<TArchiveRecord ID='$1'>\n"
                        "<Other>REF:$00000999</Other>\n"
                        "</TArchiveRecord>\n"
                        "</tavPackage>";
    {
        TestSupport::DebugOutputCapture output;
        EXPECT_THAT(Load(pText, ELoadMode::LOAD_PARTIAL), IsEmpty());
        EXPECT_EQ(output.Text(), "WARNING: \"REF:$00000999\" does not exist anymore\n");
    }
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]->m_pOther.GetPtr(), nullptr);
    // The second load has to start with no records, or the count below could include the one from
    // the partial load.
    DestroyInstances(ALL_CONTEXTS);

    EXPECT_THAT(Load(pText, ELoadMode::LOAD_FULL), ElementsAre("(3): $1: Other: REF:$00000999 names no instance"));
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]->m_pOther.GetPtr(), nullptr);
}

// Writes an id as documents spell it, a dollar sign and eight upper-case hexadecimal digits padded
// with zeros: 0xABCD gives $0000ABCD.
std::string IdText(uint32_t nId)
{
    char sText[16];
    std::snprintf(sText, sizeof(sText), "$%08X", nId);
    return sText;
}

// A saved object read back in another run (as the package tool reads what the game saved) names,
// by that run's ids, instances that run made as it ran: here another instance has such an id, or
// none. Such a property is left as it is, with a line at each reference; an element of the
// document under such an id is the document's own, and within one run the id is the instance's.
TEST_F(XmlArchive, ASavedObjectOfAnotherRunLeavesWhatItsRunMadeUnfollowed)
{
    TArchiveRecord* pAlpha = CreateRecord("alpha");
    ASSERT_TRUE(pAlpha->SetName("Alpha"));
    TArchiveRecord* pBeta = CreateRecord("beta");
    ASSERT_TRUE(pBeta->SetName("Beta"));
    pAlpha->m_pOther.Assign(pBeta);
    // Made as the test runs and never named, so its id is one that another run could just as well
    // have given to a different instance.
    TArchiveRecord* pStranger = CreateRecord("stranger");
    const std::string sStranger = IdText(pStranger->GetId());
    // No record is made after the stranger, so the next id stands for one that no instance has.
    // The id after that is used for an element of the document itself.
    const std::string sNone = IdText(pStranger->GetId() + 1);
    const std::string sOwn = IdText(pStranger->GetId() + 2);
    const std::string sText = "<tavDocument ContextMask='0xffffffff' Partial='true'>\n"
                              "<TArchiveRecord ID='Alpha'>\n"
                              "<Value>5</Value>\n"
                              "<Other> REF:" + sStranger + " </Other>\n"
                              "<OnChanged><Delegate><Object>REF:Alpha</Object><Method>TArchiveRecord.OnChanged</Method></Delegate>\n"
                              "<Subscriptions><Event>REF:Beta;TArchiveRecord.ChangedEvent</Event>\n"
                              "<Event>REF:" + sNone + ";TArchiveRecord.ChangedEvent</Event></Subscriptions></OnChanged>\n"
                              "</TArchiveRecord>\n"
                              "<TArchiveRecord ID='Beta'><Other>REF:" + sOwn + "</Other></TArchiveRecord>\n"
                              "<TArchiveRecord ID='" + sOwn + "'><Label>the document's own</Label></TArchiveRecord>\n"
                              "</tavDocument>";
    {
        TestSupport::DebugOutputCapture output;
        // Has to come before Load, since it changes how the ids met during the load are taken.
        m_Archive.ReadAsFromAnotherRun();
        EXPECT_THAT(Load(sText, ELoadMode::LOAD_ONTO), IsEmpty());
        const std::string sTail = " is an instance that the game made as it ran, whose ID may name another instance in this run: ";
        EXPECT_EQ(output.Text(), "memory (4): WARNING: Alpha: Other: REF:" + sStranger + sTail + "Other is left as it is\n" +
                                     "memory (7): WARNING: Alpha: OnChanged: REF:" + sNone +
                                     ";TArchiveRecord.ChangedEvent" + sTail + "OnChanged is left as it is\n");
    }
    // Only the property with the doubtful reference is left alone; the other values of the same
    // element are still read into the existing record.
    EXPECT_EQ(pAlpha->m_nValue, 5);
    // Still the beta assigned before the load. Neither the stranger nor null may replace it.
    EXPECT_EQ(pAlpha->m_pOther.GetPtr(), pBeta);
    // The first subscription names Beta, which could be followed. The handler is left as a whole
    // because of its second subscription, so not even that good half is made and alpha hears
    // nothing.
    pBeta->m_ChangedEvent.Fire(pBeta);
    EXPECT_THAT(pAlpha->m_Heard, IsEmpty());
    // This id was made at run time too, but an element of the document bears it, so the reference
    // is followed to that element's instance.
    EXPECT_EQ(pBeta->m_pOther.GetPtr(), Record("the document's own"));

    // Read within the run that saved it, the id is the instance's own.
    TXmlArchive sameRun;
    // A separate archive is used because ReadAsFromAnotherRun was called on the fixture's. Here
    // the very reference that was left unfollowed above leads to the stranger, without a warning.
    TestSupport::MemoryInputStream stream("<tavDocument ContextMask='0xffffffff' Partial='true'>\n"
                                          "<TArchiveRecord ID='Alpha'><Other>REF:" + sStranger + "</Other></TArchiveRecord>\n"
                                          "</tavDocument>");
    TestSupport::DebugOutputCapture output;
    sameRun.Load(&stream, ELoadMode::LOAD_ONTO);
    EXPECT_EQ(output.Text(), "");
    EXPECT_EQ(pAlpha->m_pOther.GetPtr(), pStranger);
}

// Bit n of the mask stands for context n: mask 2 has only bit 1 set, so the two records of context
// 1 go and the one of context 0 stays.
TEST_F(XmlArchive, FullLoadDestroysOnlyTheRootsOfItsContexts)
{
    struct MaskCase {
        const char* pMask;
    };
    // The same mask in hexadecimal, in decimal and with leading zeros.
    const MaskCase cases[] = {{"0x00000002"}, {"2"}, {"002"}};
    for (const MaskCase& test : cases) {
        SCOPED_TRACE(test.pMask);
        // Outside the mask, so it must outlive the load. It is named so that the new record can
        // refer to it from the text.
        TArchiveRecord* pKept = CreateRecord("context 0");
        ASSERT_TRUE(pKept->SetName("Kept"));
        CreateRecord("context 1 a", 1);
        CreateRecord("context 1 b", 1);
        TDestroyLog destroyed;

        const std::string sText = std::string("<tavPackage ContextMask='") + test.pMask + "'>\n" +
                                  "<TArchiveRecord ID='$00000200' Context='1'><Label>new</Label><Other>REF:Kept</Other>" +
                                  "</TArchiveRecord>\n</tavPackage>";
        EXPECT_THAT(Load(sText), IsEmpty());

        // The log is read before the turn's own cleanup, while only the load can have destroyed
        // anything. Two ids are the two records of context 1.
        EXPECT_EQ(destroyed.m_aIds.size(), 2u);
        std::vector<std::string> labels;
        for (TArchiveRecord* pRecord : Records())
            labels.push_back(pRecord->m_sLabel.GetString());
        EXPECT_THAT(labels, ElementsAre("context 0", "new"));
        EXPECT_EQ(Record("new")->GetContext(), 1);
        EXPECT_EQ(Record("new")->GetId(), 0x200u);
        // A full load may refer to an instance it did not make, as long as that one survived the
        // destruction.
        EXPECT_EQ(Record("new")->m_pOther.GetPtr(), pKept);
        // The next turn gives the name Kept to a new record and compares the full list of labels,
        // so nothing may be left over.
        DestroyInstances(ALL_CONTEXTS);
    }
}

TEST_F(XmlArchive, InstanceTakesTheCurrentContextUnlessTheElementGivesOne)
{
    // Set to something other than 0, so that a record which fell back to a default context would
    // show.
    TScopedContext scopedContext(3);
    EXPECT_THAT(Load("<tavPackage Partial='true'>\n"
                     "<TArchiveRecord ID='$1'><Label>current</Label></TArchiveRecord>\n"
                     "<TArchiveRecord ID='$2' Context='5'><Label>given</Label></TArchiveRecord>\n"
                     "</tavPackage>"),
                IsEmpty());
    EXPECT_EQ(Record("current")->GetContext(), 3);
    EXPECT_EQ(Record("given")->GetContext(), 5);
    // Each was read, initialised and checked: the passes covered both contexts.
    EXPECT_THAT(g_ArchivePasses, ElementsAre("read current", "read given", "init current", "init given",
                                             "check current", "check given"));
    // The element with Context='5' sets the context of its own instance alone; after the load the
    // current context is the one set at the start.
    EXPECT_EQ(GetCurrentContext(), 3);
}

// The owner stands between the two records in the text and still comes first in each pass, since a
// pass goes through the classes in factory order and, within a class, in the document's order. A
// pass ends for all classes before the next begins, so initialisation finds every instance already
// read.
TEST_F(XmlArchive, PassesRunClassByClassInFactoryOrder)
{
    EXPECT_THAT(Load("<tavPackage ContextMask='1'>\n"
                     "<TArchiveRecord ID='$1'><Label>record 1</Label></TArchiveRecord>\n"
                     "<TArchiveOwner ID='$2'><Label>owner</Label></TArchiveOwner>\n"
                     "<TArchiveRecord ID='$3'><Label>record 2</Label></TArchiveRecord>\n"
                     "</tavPackage>"),
                IsEmpty());
    EXPECT_THAT(g_ArchivePasses,
                ElementsAre("read owner", "read record 1", "read record 2", "init owner", "init record 1",
                            "init record 2", "check owner", "check record 1", "check record 2"));
}

// The record is in context 1 and the mask covers context 0, so the full load does not destroy it,
// and the element's ID then names a live instance. The load reports the clash and reads into that
// instance instead of making another.
TEST_F(XmlArchive, FullLoadTakingOverAnInstanceReadsAndInitialisesItAgain)
{
    TArchiveRecord* pRecord = CreateRecord("before", 1);
    ASSERT_TRUE(pRecord->SetName("Taken"));
    const std::vector<std::string> reports =
        Load("<tavPackage ContextMask='0x1'>\n<TArchiveRecord ID='Taken'><Value>7</Value></TArchiveRecord>\n</tavPackage>");
    EXPECT_THAT(reports, ElementsAre("(2): Taken is the ID of a TArchiveRecord that the program made: give this one another ID"));
    EXPECT_EQ(pRecord->m_nValue, 7);
    // Once when the program made the record and once more for the load. The label keeps its old
    // text because the element gives none, which is why the passes list the record as "before".
    EXPECT_EQ(pRecord->m_nInitializations, 2);
    EXPECT_THAT(g_ArchivePasses, ElementsAre("read before", "init before", "check before"));
}

TEST_F(XmlArchive, ElementWithoutFactoryIsSkippedWhole)
{
    // The unknown class appears once with content and once as an empty tag, each followed by a
    // good record. Skipping too little would bring the inner Label into play, and skipping too
    // much would lose the record behind it.
    const std::vector<std::string> reports = Load("<tavPackage ContextMask='1'>\n"
                                                  "<TNoSuchClass ID='$1'><Label>lost</Label></TNoSuchClass>\n"
                                                  "<TArchiveRecord ID='$3'><Label>kept</Label></TArchiveRecord>\n"
                                                  "<TNoSuchClass ID='$4'/>\n"
                                                  "<TArchiveRecord ID='$5'><Label>also</Label></TArchiveRecord>\n"
                                                  "</tavPackage>");
    EXPECT_THAT(reports, ElementsAre("(2): Factory 'TNoSuchClass' not found", "(4): Factory 'TNoSuchClass' not found"));
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_THAT(g_ArchivePasses, UnorderedElementsAre("read kept", "init kept", "check kept", "read also", "init also", "check also"));
}

// A class name and a property name are read in any letter case, wherever the slip stands: the
// file keeps one spelling of a name, the first, for all its places.
TEST_F(XmlArchive, ClassAndPropertyNamesAreReadInAnyLetterCaseWhereverTheSlipStands)
{
    // Builds three records that differ in spelling at one place only. For slip 1 the tags are
    // TArchiveRecord, TArchiveRECORD, TArchiveRecord, and the middle one holds LABEL instead of
    // Label.
    const auto package = [](int iSlip) {
        std::string sText = "<tavPackage ContextMask='1'>\n";
        for (int i = 0; i < 3; ++i) {
            const std::string sClass = i == iSlip ? "TArchiveRECORD" : "TArchiveRecord";
            const std::string sLabel = i == iSlip ? "LABEL" : "Label";
            sText += "<" + sClass + " ID='$" + std::to_string(i + 1) + "'><" + sLabel + ">r" + std::to_string(i + 1) + "</" +
                     sLabel + "></" + sClass + ">\n";
        }
        return sText + "</tavPackage>";
    };
    // With the slip in first place the odd spelling is the one kept, and the two usual ones have
    // to match it; in the other places it is the reverse. Hence all three positions are tried.
    const struct {
        const char* pPlace;
        int iSlip;
    } cases[] = {{"first", 0}, {"in the middle", 1}, {"last", 2}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pPlace);
        EXPECT_THAT(Load(package(test.iSlip)), IsEmpty());
        std::vector<std::string> labels;
        for (TArchiveRecord* pRecord : Records())
            labels.push_back(pRecord->m_sLabel.GetString());
        EXPECT_THAT(labels, ElementsAre("r1", "r2", "r3"));
        DestroyInstances(ALL_CONTEXTS);
    }
}

TEST_F(XmlArchive, ValuesReadAsTheFormatSays)
{
    // Nothing in this text is an error, not even the unknown element, so no report is expected.
    // The tags mix letter cases on purpose: id, label and ITEM stand for ID, Label and Item.
    EXPECT_THAT(Load("<tavPackage ContextMask='1'>\n"
                     "<TArchiveRecord id='REF:$0000abcd'>\n"
                     "  <label>   leading blanks go, trailing stay   </label>\n"
                     "  <Value> </Value>\n"
                     "  <Items><Item>1</Item><ITEM>2</ITEM><Other>3</Other><Item>4</Item></Items>\n"
                     "  <Pair><B>20</B><A>10</A><A>11</A></Pair>\n"
                     "  <Unknown>ignored</Unknown>\n"
                     "</TArchiveRecord>\n"
                     "</tavPackage>"),
                IsEmpty());
    ASSERT_EQ(Records().size(), 1u);
    const TArchiveRecord* pRecord = Records()[0];
    // The ID attribute may carry the REF: prefix of a reference and lower-case digits; both forms
    // give the same number as $0000ABCD.
    EXPECT_EQ(pRecord->GetId(), 0xABCDu);
    // The text has three blanks on each side: the three in front are dropped and the three behind
    // are kept.
    EXPECT_STREQ(pRecord->m_sLabel, "leading blanks go, trailing stay   ");
    // Only blanks: absent, so the value keeps its default.
    EXPECT_EQ(pRecord->m_nValue, 0);
    // A list ends at the first element of another name; a map reads the first of a name.
    EXPECT_THAT(pRecord->m_Items, ElementsAre(1, 2));
    // B comes before A in the text, so the members of a map are found by name and not by position.
    // Of the two A elements, 10 and 11, the first counts.
    EXPECT_EQ(pRecord->m_nPairA, 10);
    EXPECT_EQ(pRecord->m_nPairB, 20);
    // An element in a list is no member of the record.
    EXPECT_EQ(pRecord->m_pOther.GetPtr(), nullptr);
}

TEST_F(XmlArchive, MapsInListsReadInOrder)
{
    std::vector<std::string> points;
    // The hook runs while a record is being read and gets the record's reader, so it can read
    // further elements of the same record.
    TArchiveRecord::s_fnReadMore = [&points](TArchiveRecord*, IArchiveReader* pReader) {
        // A list that was not opened must not be closed, so the hook leaves at once when BeginList
        // gives false.
        if (!pReader->BeginList("Points"))
            return;
        // Each successful BeginMap moves to the next Point and needs its EndMap before the next
        // try. The loop ends when the next element has another name or there is none.
        while (pReader->BeginMap("Point")) {
            const char* pX = pReader->ReadValue("X");
            const char* pY = pReader->ReadValue("Y");
            // A member that is missing reads as null, which std::string cannot take, so a dash
            // stands for it: the second point has no Y and gives "3,-".
            points.push_back(std::string(pX != nullptr ? pX : "-") + "," + (pY != nullptr ? pY : "-"));
            pReader->EndMap();
        }
        pReader->EndList();
    };
    EXPECT_THAT(Load("<tavPackage Partial='true'><TArchiveRecord ID='$1'>"
                     "<Points><Point><Y>2</Y><X>1</X></Point><Point><X>3</X></Point><Other/><Point><X>9</X></Point></Points>"
                     "<Value>5</Value></TArchiveRecord></tavPackage>"),
                IsEmpty());
    // In the first point Y is written before X and still comes out as "1,2". The point with X 9
    // stands behind the element Other, which ends the list, so it is not read.
    EXPECT_THAT(points, ElementsAre("1,2", "3,-"));
    // Value follows the list in the text. Finding it shows that reading a list only in part does
    // not leave the reader inside it.
    EXPECT_EQ(Records()[0]->m_nValue, 5);
}

TEST_F(XmlArchive, ClosingAListAsAMapAssertsAndStillLeavesIt)
{
    // Opens a list and closes it as a map, then the other way round. Each mismatch has to assert
    // and still step out one level.
    TArchiveRecord::s_fnReadMore = [](TArchiveRecord* pRecord, IArchiveReader* pReader) {
        if (pReader->BeginList("Items"))
            pReader->EndMap();
        if (pReader->BeginMap("Pair"))
            pReader->EndList();
        // Back in the record: its values are found again.
        const char* pText = pReader->ReadValue("Label");
        // The model serves as a witness: were the reader still inside Items or Pair, it would find
        // no Label there and the text would be "lost".
        pRecord->m_sModel.Assign(pText != nullptr ? pText : "lost");
    };
    // One report for each wrong End. The brackets hold the condition that failed, and no message
    // follows it.
    EXPECT_THAT(Load("<tavPackage Partial='true'><TArchiveRecord ID='$1'>"
                     "<Label>record</Label><Items><Item>1</Item></Items><Pair><A>1</A></Pair>"
                     "</TArchiveRecord></tavPackage>"),
                ElementsAre("[m_eLayout.top() == eLayout] ", "[m_eLayout.top() == eLayout] "));
    EXPECT_STREQ(Records()[0]->m_sModel, "record");
}

// A reader that closes what it never opened must not close the instance's own element, nor
// the package's root: the reader refuses, and the instance and those after it read on.
TEST_F(XmlArchive, AnEndWithoutItsBeginIsRefused)
{
    // Nothing has been opened by the hook when it calls the two Ends. Were either obeyed, the
    // reader would leave the record's element, and the Value read next would be missing or come
    // from elsewhere.
    TArchiveRecord::s_fnReadMore = [](TArchiveRecord* pRecord, IArchiveReader* pReader) {
        pReader->EndMap();
        pReader->EndList();
        const char* pText = pReader->ReadValue("Value");
        pRecord->m_sModel.Assign(pText != nullptr ? pText : "lost");
    };
    // Two refused Ends in each of two records make the four reports. The second record is there to
    // show that the level is still right after the first.
    EXPECT_THAT(Load("<tavPackage Partial='true'>"
                     "<TArchiveRecord ID='$1'><Label>one</Label><Value>1</Value></TArchiveRecord>"
                     "<TArchiveRecord ID='$2'><Label>two</Label><Value>2</Value></TArchiveRecord></tavPackage>"),
                ElementsAre("[m_eLayout.size() > m_nReadDepth] an End without its Begin",
                            "[m_eLayout.size() > m_nReadDepth] an End without its Begin",
                            "[m_eLayout.size() > m_nReadDepth] an End without its Begin",
                            "[m_eLayout.size() > m_nReadDepth] an End without its Begin"));
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_STREQ(Records()[0]->m_sModel, "1");
    EXPECT_STREQ(Records()[1]->m_sModel, "2");
    EXPECT_STREQ(Records()[1]->m_sLabel, "two");
}

// What the class does not read is told once per load, class and name, and ignored.
TEST_F(XmlArchive, ElementsTheClassDoesNotReadAreToldOncePerClassAndName)
{
    TestSupport::DebugOutputCapture output;
    EXPECT_THAT(Load("<tavPackage Partial='true'>\n"
                     "<TArchiveRecord ID='$1'><Label>one</Label>\n<Colour>red</Colour>\n<Value>1</Value><Value>2</Value>"
                     "</TArchiveRecord>\n"
                     "<TArchiveRecord ID='$2'>\n<Colour>blue</Colour><Size>3</Size></TArchiveRecord>\n"
                     "<TArchiveOwner ID='$3'>\n<Colour>green</Colour></TArchiveOwner>\n"
                     "</tavPackage>"),
                IsEmpty());
    // The owner's class comes first in the passes; the lines come in the file's order.
    EXPECT_EQ(output.Text(), "memory (3): WARNING: $1: Colour is no property of TArchiveRecord; it is ignored\n"
                             "memory (4): WARNING: $1: Value is given twice; only the first is read\n"
                             "memory (6): WARNING: $2: Size is no property of TArchiveRecord; it is ignored\n"
                             "memory (8): WARNING: $3: Colour is no property of TArchiveOwner; it is ignored\n");
    ASSERT_EQ(Records().size(), 3u);
    // The element gives 1 and then 2; the first one wins.
    EXPECT_EQ(Record("one")->m_nValue, 1);
}

TEST_F(XmlArchive, NamesAreBoundBeforeTheFirstInstanceIsRead)
{
    // The bindings stand behind the records that use the names, and the first record refers to the
    // second before that one is read. Both work only if the bindings are gathered from the whole
    // document beforehand.
    EXPECT_THAT(Load("<tavDocument ContextMask='0x00000001'>\n"
                     "<TArchiveRecord ID='First'><Label>first</Label><Other>REF:Second</Other></TArchiveRecord>\n"
                     "<TArchiveRecord ID='Second'><Label>second</Label></TArchiveRecord>\n"
                     "<tavIdName Name='First' Value='$00001000'></tavIdName>\n"
                     "<tavIdName Name='Second' Value='$00002000'></tavIdName>\n"
                     "</tavDocument>"),
                IsEmpty());
    // Bound after it had been made, the record would have some other id than the 0x1000 given for
    // its name.
    EXPECT_EQ(Record("first")->GetId(), 0x1000u);
    EXPECT_EQ(Record("first")->GetName(), std::string("First"));
    EXPECT_EQ(Record("first")->m_pOther.GetPtr(), Record("second"));
}

TEST_F(XmlArchive, NameBindingsLeaveTheIdMapAsItWasWhereTheNameIsTaken)
{
    // Binds the name to an id without any instance: a name counts as taken through the id map
    // alone.
    ASSERT_TRUE(GetIdMap().SetName(0x3000, "Taken"));
    const uint32_t nStaticId = TArchiveRecord::GetClassId();
    // The expected name is what the id map gives for nId after the load, with null for an id that
    // has none.
    struct BindingCase {
        std::string sElement;
        uint32_t nId;
        const char* pExpectedName;
        std::vector<std::string> Reports;
    };
    const BindingCase cases[] = {
        // A name that another id has already: the line binds nothing.
        {"<tavIdName Name='Taken' Value='$00004000'/>", 0x4000, nullptr,
         {"(2): Taken: Value \"$00004000\": the name is bound to $00003000 already; one name binds one value, so this "
          "line binds nothing"}},
        // No name.
        {"<tavIdName Value='$00005000'/>", 0x5000, nullptr, {}},
        {"<tavIdName Name='' Value='$00005000'/>", 0x5000, nullptr, {}},
        // A static id with its own name, in any letter case, as every document repeats it.
        {"<tavIdName Name='tarchiverecord' Value='REF:TArchiveRecord'/>", nStaticId, "TArchiveRecord", {}},
        // A static id given another name: the name that holds it is told.
        {"<tavIdName Name='Other' Value='TArchiveRecord'/>", nStaticId, "TArchiveRecord",
         {"(2): Other: Invalid ID attribute value \"TArchiveRecord\": TArchiveRecord has it already"}},
    };
    for (const BindingCase& test : cases) {
        SCOPED_TRACE(test.sElement);
        EXPECT_EQ(Load("<tavDocument>\n" + test.sElement + "\n</tavDocument>", ELoadMode::LOAD_PARTIAL), test.Reports);
        const char* pName = GetIdMap().GetName(test.nId);
        // Null cannot be made into a std::string, so on both sides "(none)" stands for it.
        EXPECT_EQ(pName != nullptr ? std::string(pName) : "(none)", test.pExpectedName != nullptr ? test.pExpectedName : "(none)");
    }
    EXPECT_EQ(GetIdMap().GetId("Taken"), 0x3000u);
}

TEST_F(XmlArchive, FilenameGivesTheDefaultsOnlyWhenThereAreSearchPaths)
{
    // A null pFilename leaves the attribute out of the element altogether.
    struct FilenameCase {
        const char* pSearchPaths;
        const char* pFilename;
        bool bHasDefaults;
        const char* pSubfolder;
        const char* pFile;
    };
    const FilenameCase cases[] = {
        {"", "Models\\Ship.dff", false, "", ""},
        {"<SearchPaths><Path>Data\\</Path></SearchPaths>", "Models\\Parts\\Ship", true, "Models\\Parts\\", "Ship"},
        {"<SearchPaths><Path>Data\\</Path></SearchPaths>", "Ship", true, "", "Ship"},
        {"<SearchPaths><Path>Data\\</Path></SearchPaths>", nullptr, true, "", ""},
    };
    for (const FilenameCase& test : cases) {
        SCOPED_TRACE(test.pFilename != nullptr ? test.pFilename : "(none)");
        TestSupport::DataDrive drive;
        // Search paths stay with an archive from one load to the next, so each case takes a new
        // one and sees only its own.
        TXmlArchive archive;
        const std::string sFilename = test.pFilename != nullptr ? std::string(" Filename='") + test.pFilename + "'" : "";
        TestSupport::MemoryInputStream stream("<tavPackage Partial='1'>" + std::string(test.pSearchPaths) +
                                              "<TArchiveRecord ID='$1'" + sFilename + "/></tavPackage>");
        archive.Load(&stream, ELoadMode::LOAD_AUTO);
        ASSERT_EQ(Records().size(), 1u);
        TArchiveRecord* pRecord = Records()[0];
        // The attribute itself reaches the record in any case; only the split into defaults
        // depends on the search paths.
        EXPECT_EQ(pRecord->m_sFilename, test.pFilename != nullptr ? test.pFilename : "");
        EXPECT_EQ(pRecord->m_bHasDefaults, test.bHasDefaults);
        EXPECT_EQ(pRecord->m_sDefaultSubfolder, test.pSubfolder);
        EXPECT_EQ(pRecord->m_sDefaultFile, test.pFile);
        DestroyInstances(ALL_CONTEXTS);
    }
}

TEST_F(XmlArchive, SearchPathsAccumulateInFileOrderAcrossLoads)
{
    // The second path has blanks in front and an element in its middle: the blanks go and the
    // inner text is joined in place, which gives Data\B\. A second list in lower case is added to
    // the first.
    EXPECT_THAT(Load("<tavPackage Partial='true'>\n"
                     "<SearchPaths><Path>Data\\A\\</Path><Path>  Data\\<Sub>B</Sub>\\</Path></SearchPaths>\n"
                     "<searchpaths><PATH>Data\\C\\</PATH></searchpaths>\n"
                     "</tavPackage>"),
                IsEmpty());
    EXPECT_THAT(Load("<tavPackage Partial='true'><SearchPaths><Path>Data\\D\\</Path></SearchPaths></tavPackage>"),
                IsEmpty());
    // Both loads used the fixture's archive, so the path of the second document comes behind the
    // three of the first.
    std::vector<std::string> paths;
    for (int i = 0; i < m_Archive.GetSearchPathCount(); ++i)
        paths.push_back(m_Archive.GetSearchPath(i));
    EXPECT_THAT(paths, ElementsAre("Data\\A\\", "Data\\B\\", "Data\\C\\", "Data\\D\\"));
}

TEST_F(XmlArchive, AssetFilesResolveAlongSearchPathsInsideTheDataDrive)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Models/Ship.dff", "ship");
    drive.WriteFile("Data/Models/Hull.dff", "hull");
    drive.WriteFile("Outside/Models/Ship.dff", "beyond the search path");
    // A null pReport means that no assertion may come; otherwise it is a part of the first
    // assertion's message.
    struct AssetCase {
        const char* pSearchPath;
        const char* pElement;
        const char* pResolved;
        const char* pReport;
    };
    const AssetCase cases[] = {
        {"Data\\", "<TArchiveRecord ID='$1' Filename='Models\\Ship'/>", "D:\\Data\\Models\\Ship.dff", nullptr},
        {"Data\\", "<TArchiveRecord ID='$1' Filename='Models\\Ship'><Model>Hull</Model></TArchiveRecord>",
         "D:\\Data\\Models\\Hull.dff", nullptr},
        // A ".." that stays on the drive resolves there; one that leaves it is named at its line.
        {"Data\\..\\Outside\\", "<TArchiveRecord ID='$1' Filename='Models\\Ship'/>", "D:\\Outside\\Models\\Ship.dff", nullptr},
        {"..\\Outside\\", "<TArchiveRecord ID='$1' Filename='Models\\Ship'/>", "",
         "SearchPaths: Path ..\\Outside\\ must not leave the data drive"},
        {"Data\\", "<TArchiveRecord ID='$1' Filename='..\\..\\Ship'/>", "", "must not leave the data drive"},
    };
    for (const AssetCase& test : cases) {
        SCOPED_TRACE(test.pElement);
        // A new archive for each case, or the search path of an earlier one would still be there
        // and might find the file first.
        TXmlArchive archive;
        TestSupport::MemoryInputStream stream(std::string("<tavPackage Partial='1'><SearchPaths><Path>") + test.pSearchPath +
                                              "</Path></SearchPaths>" + test.pElement + "</tavPackage>");
        TestSupport::ExpectAssertions assertions;
        archive.Load(&stream, ELoadMode::LOAD_AUTO);
        ASSERT_EQ(Records().size(), 1u);
        EXPECT_STREQ(Records()[0]->m_sModel, test.pResolved);
        if (test.pReport != nullptr) {
            // Stops the test when nothing was captured, since the next check reads the first
            // entry. More than one assertion is accepted.
            ASSERT_GE(assertions.Count(), 1u);
            EXPECT_NE(assertions.Captured()[0].sMessage.find(test.pReport), std::string::npos)
                << assertions.Captured()[0].sMessage;
        } else {
            EXPECT_EQ(assertions.Count(), 0u) << assertions.Expressions();
        }
        DestroyInstances(ALL_CONTEXTS);
    }
}

// A stream that signals the process while it hands out its first piece, as a user's Ctrl-C or a
// kill comes in the middle of a long load.
class SignallingStream : public TestSupport::MemoryInputStream {
public:
    SignallingStream(std::string sText, int nSignal) : MemoryInputStream(std::move(sText)), m_nSignal(nSignal) {}

    uint32_t Read(void* pBuffer, uint32_t nSize) override
    {
        // The signal is set to 0 before it is raised, so it goes out on the first Read alone.
        // std::raise comes back after the handler has run; as SIGINT and SIGTERM end a process by
        // default, a handler must be in place before the stream is read.
        if (const int nSignal = std::exchange(m_nSignal, 0); nSignal != 0)
            std::raise(nSignal);
        // The first piece is still delivered in full, so the load has to notice the interrupt by
        // itself and not through a short or failed read.
        return MemoryInputStream::Read(pBuffer, nSize);
    }

private:
    // The signal still to be raised, 0 once it has been.
    int m_nSignal;
};

// SIGINT or SIGTERM ends a load between two pieces of the file: one line names the file, and
// nothing of the half-read file loads.
TEST_F(XmlArchive, AnInterruptEndsTheLoadWithOneLine)
{
    std::string sText = "<tavPackage Partial='true'>\n<TArchiveRecord ID='$1'><Label>early</Label></TArchiveRecord>\n";
    // The text must be longer than one read of 1024 bytes, so that there is a point between two
    // pieces at which to stop. The record "early" lies whole within the first piece and must not
    // appear all the same.
    while (sText.size() < 4096)
        sText += "<TArchiveRecord ID='$2'><Label>late</Label></TArchiveRecord>\n";
    for (const int nSignal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(nSignal);
        // Each signal gets a session of its own, so the interrupt of the first turn does not count
        // in the second. The session has to be running before the stream raises anything.
        Platform::SessionStart({});
        TestSupport::DebugOutputCapture output;
        TestSupport::ExpectAssertions assertions;
        SignallingStream stream(sText + "</tavPackage>\n", nSignal);
        m_Archive.Load(&stream, ELoadMode::LOAD_AUTO);
        // Asked while the session is still running, before SessionStop ends it.
        EXPECT_TRUE(Platform::SessionInterrupted());
        Platform::SessionStop();
        EXPECT_EQ(output.Text(), "memory: interrupted; nothing of the file is loaded\n");
        EXPECT_EQ(assertions.Count(), 0u) << assertions.Expressions();
        // One read and no second: the load stops right after the piece during which the signal
        // came.
        EXPECT_EQ(stream.ReadSizes(), std::vector<uint32_t>{1024});
        EXPECT_THAT(Records(), IsEmpty());
    }
}

TEST_F(XmlArchive, ParseErrorKeepsTheElementsBeforeIt)
{
    const std::vector<std::string> reports = Load("<tavPackage ContextMask='1'>\n"
                                                  "<TArchiveRecord ID='$1'><Label>one</Label></TArchiveRecord>\n"
                                                  "<TArchiveRecord ID='$2'><Label>two</Label></TArchiveRecord>\n"
                                                  "<TArchiveRecord ID='$3'><Label>three</Label></Broken>\n"
                                                  "<TArchiveRecord ID='$4'><Label>four</Label></TArchiveRecord>\n"
                                                  "</tavPackage>");
    EXPECT_THAT(reports, ElementsAre("[parse] mismatched tag at line 4\nthe end tag of <TArchiveRecord>, opened at line 4, is "
                                     "missing or misspelt"));
    std::vector<std::string> labels;
    for (TArchiveRecord* pRecord : Records())
        labels.push_back(pRecord->m_sLabel.GetString());
    // The third element was cut short: it exists, with what was read of it.
    EXPECT_THAT(labels, ElementsAre("one", "two", "three"));
}

TEST_F(XmlArchive, FileErrorsNameTheResolvedFile)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Bad.xmp", "<tavPackage ContextMask='1'>\n<TUnknown ID='$1'/>\n</tavPackage>\n");
    TestSupport::ExpectAssertions assertions;
    m_Archive.LoadFromFile("Data\\Bad.xmp", ELoadMode::LOAD_AUTO);
    ASSERT_EQ(assertions.Count(), 1u);
    // The file was asked for by a path relative to the drive, and the report gives it resolved,
    // with the drive letter.
    EXPECT_EQ(assertions.Captured()[0].sExpression, "D:\\Data\\Bad.xmp (2)");
    EXPECT_EQ(assertions.Captured()[0].sMessage, "Factory 'TUnknown' not found");
}

TEST_F(XmlArchive, FileThatCannotBeOpenedIsReportedOnceAndLoadsNothing)
{
    TestSupport::DataDrive drive;
    TestSupport::ExpectAssertions assertions;
    m_Archive.LoadFromFile("Data\\Missing.xmp", ELoadMode::LOAD_AUTO);
    // A failed open gives a single report; no parse error or wrong root may follow from the empty
    // input.
    ASSERT_EQ(assertions.Count(), 1u);
    EXPECT_EQ(assertions.Captured()[0].sMessage, "Error in stream 'D:\\Data\\Missing.xmp'\nFailed to open file");
}

// A message too long for the error buffer is cut within its line, which shows where: nothing is
// printed apart from the file and line. So is a value's text too long for its property.
TEST_F(XmlArchive, LongMessagesAndTextsAreCutWithinTheirLine)
{
    const std::string sClass(300, 'T');
    TestSupport::DebugOutputCapture output;
    const std::vector<std::string> reports =
        Load("<tavPackage Partial='true'>\n<" + sClass + " ID='$1'/>\n</tavPackage>");
    ASSERT_EQ(reports.size(), 1u);
    // The start "Factory '" has 9 characters, so 243 of the 300 letters fit into the 252 that are
    // kept. The three dots bring the message to 255, and the closing words are lost.
    EXPECT_EQ(reports[0], "(2): " + ("Factory '" + sClass).substr(0, 252) + "...");
    EXPECT_EQ(output.Text().find("WARNING"), std::string::npos) << output.Text();

    // Label and 299995 letters make 300000 characters, the number that the warning must give. The
    // distinct start shows that the cut keeps the beginning.
    const std::string sLabel = "Label" + std::string(299995, 'l');
    EXPECT_THAT(Load("<tavPackage Partial='true'>\n<TArchiveRecord ID='$1'>\n<Label>" + sLabel + "</Label>\n</TArchiveRecord>\n</tavPackage>"),
                IsEmpty());
    // The warning quotes 40 characters of the text, the word Label and 35 letters. Only the end of
    // the output is compared because the capture has been running since the first load.
    EXPECT_THAT(output.Text(), testing::EndsWith("\nmemory (3): WARNING: $1: Label: the text of 300000 characters \"Label" +
                                                 std::string(35, 'l') + "...\" is cut to its first 255\n"));
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]->m_sLabel.GetString(), sLabel.substr(0, 255));
}

TEST_F(XmlArchive, CheckWarningsOnlyPrint)
{
    TestSupport::DebugOutputCapture output;
    const std::string sLong(600, 'w');
    // The text goes in as an argument of "%s" and not as the format, so its length comes from the
    // formatted result.
    ReportWarning(&m_Archive, nullptr, "%s", sLong.c_str());
    EXPECT_NE(output.Text().find("WARNING: text of 600 characters cut to 511"), std::string::npos);
    // Together with the next check this fixes the cut exactly: a run of 511 letters is in the
    // output and a run of 512 is not.
    EXPECT_NE(output.Text().find(sLong.substr(0, 511)), std::string::npos);
    EXPECT_EQ(output.Text().find(sLong.substr(0, 512)), std::string::npos);
}

// "PATH PACKAGE (LINE) LABEL" of each file path that the reader told of, LABEL the record in hand.
std::vector<std::string> s_FileNamings;

void RecordFileNaming(const TFileNaming& naming)
{
    // The cast is unchecked, so this listener may only be set while the instances being read are
    // TArchiveRecords. A null instance is allowed and is written as "none".
    const auto* pRecord = static_cast<const TArchiveRecord*>(naming.pInstance);
    s_FileNamings.push_back(std::string(naming.sPath) + " " + naming.pPackage + " (" + std::to_string(naming.nLine) +
                            ") " + (pRecord != nullptr ? pRecord->m_sLabel.GetString() : "none"));
}

// The reader tells of every file path it reads at the value's own line (a list item's too), with
// the instance whose property it is; once the load is done it has no instance in hand.
TEST_F(XmlArchive, TellsOfEachFilePathWithItsLineAndItsInstance)
{
    // The list lives outside the test, so entries from an earlier run in the same process have to
    // go first.
    s_FileNamings.clear();
    // The listener is one for the whole program. The one it replaces is kept so that it can be put
    // back after the load.
    const FileNamingListener pPrevious = SetFileNamingListener(&RecordFileNaming);
    TArchiveRecord::s_fnReadMore = [](TArchiveRecord*, IArchiveReader* pReader) {
        TFixedString<64> sPath;
        ReadNamedValue(pReader, "Sound", AsFilePath(sPath, EDataFileKind::ANY));
        if (pReader->BeginList("Files")) {
            // The body is empty because the listener does the work: each ReadFilePath that finds
            // an Item tells of it, and the first that finds none ends the loop.
            while (ReadFilePath(pReader, "Item", EDataFileKind::ANY))
                continue;
            pReader->EndList();
        }
    };
    const std::vector<std::string> reports = Load("<tavPackage ContextMask='1'>\n"
                                                  "<TArchiveRecord ID='$1'><Label>a</Label>\n"
                                                  "<Sound> Data\\a.ogg </Sound>\n"
                                                  "</TArchiveRecord>\n"
                                                  "<TArchiveRecord ID='$2'><Label>b</Label><Files>\n"
                                                  "<Item>b1.dff</Item>\n"
                                                  "<Item>b2.dff</Item>\n"
                                                  "</Files></TArchiveRecord>\n"
                                                  "</tavPackage>\n");
    // Put back as soon as the load is done, so no later load reaches this test's list.
    SetFileNamingListener(pPrevious);
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_THAT(s_FileNamings, ElementsAre("Data\\a.ogg memory (3) a", "b1.dff memory (6) b", "b2.dff memory (7) b"));
    EXPECT_EQ(nullptr, GetInstanceInHand());
}

} // namespace
