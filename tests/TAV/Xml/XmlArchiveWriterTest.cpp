/*
 * Saves small worlds of live instances as XML through TXmlArchiveWriter, checks the text, and in
 * several tests loads it back to check the rebuilt instances. CreateWorld fills the world, Save
 * returns its text from a memory stream, and Load, Record and Records of the base fixture close
 * the round trip. A document writes ids as names with a table of tavIdName entries, a plain
 * package save as numbers. DestroyInstances ends the records' lives, so after it they are looked
 * up again by label instead of through old pointers.
 */
#include "ArchiveFixture.h"

#include "TAV/Core/Delegate.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/TestClasses.h"
#include "TAV/Design/IdProperty.h"
#include "TAV/Xml/XmlArchiveWriter.h"
#include "TAV/Xml/XmlWriter.h"

#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"
#include "Support/MemoryStreams.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

using testing::HasSubstr;
using testing::Not;

namespace {

class XmlArchiveWriterTest : public ArchiveTest {
protected:
    // Builds a new stream, text writer and archive writer per call, so the texts of two calls can
    // be compared as whole strings.
    std::string Save(EArchiveKind eKind, TContextMask nContextMask = ALL_CONTEXTS, TInstanceMap* pSelection = nullptr)
    {
        TestSupport::MemoryOutputStream stream;
        TXmlWriter writer(&stream);
        TXmlArchiveWriter archiveWriter;
        archiveWriter.Save(&writer, eKind, nContextMask, pSelection);
        return stream.Text();
    }

    // Two named records that refer to each other, with a value in every form, and an instance
    // without properties.
    void CreateWorld()
    {
        // Made ahead of the records because DocumentLayout expects it as the first element, under
        // the run-given id $80000001.
        Create<TTestActor>()->Initialize(false);
        TArchiveRecord* pAlpha = CreateRecord("first");
        // A failed ASSERT returns from this helper alone, so the test would go on with a
        // half-built world and fail further down.
        ASSERT_TRUE(pAlpha->SetName("Alpha"));
        pAlpha->m_nValue = 3;
        pAlpha->m_Items = {1, 2};
        pAlpha->m_nPairA = 10;
        pAlpha->m_nPairB = -20;
        // Context 4 against Alpha's 0 lets a mask tell the two apart: 0x10 picks Beta and 0x1
        // picks Alpha.
        TArchiveRecord* pBeta = CreateRecord("second", 4);
        ASSERT_TRUE(pBeta->SetName("Beta"));
        // The two point at each other, so one reference has to be written, and read back, before
        // the instance it names has appeared.
        pAlpha->m_pOther.Assign(pBeta);
        pBeta->m_pOther.Assign(pAlpha);
        // Alpha is its own delegate target and listens to Beta's event. Firing that event must put
        // the sender into Alpha's m_Heard, which the reload tests use to prove that both halves
        // came back.
        pAlpha->m_OnChanged.GetDelegate().Bind(pAlpha, ToMethod(&TArchiveRecord::OnChanged));
        pAlpha->m_OnChanged.Subscribe(&pBeta->m_ChangedEvent);
    }
};

// Gives the id of a name as the archive writes it, a dollar sign and eight upper-case hex digits:
// 0x2A becomes $0000002A. With the terminator that is 10 of the buffer's 16 characters.
std::string IdOf(const char* pName)
{
    char sText[16];
    std::snprintf(sText, sizeof(sText), "$%08X", GetIdMap().GetId(pName));
    return sText;
}

TEST_F(XmlArchiveWriterTest, DocumentLayout)
{
    CreateWorld();
    // The names come in the order of the tracking map's buckets: by id modulo 257.
    const bool bAlphaFirst = GetIdMap().GetId("Alpha") % 257 < GetIdMap().GetId("Beta") % 257;
    const std::string sAlphaName = "\t<tavIdName Name=\"Alpha\" Value=\"" + IdOf("Alpha") + "\"></tavIdName>\n";
    const std::string sBetaName = "\t<tavIdName Name=\"Beta\" Value=\"" + IdOf("Beta") + "\"></tavIdName>\n";
    // Beta shows the form of unset values: an empty list keeps its tags, an unbound delegate is
    // written as NULL, and a subscription list without entries is left out.
    EXPECT_EQ(Save(EArchiveKind::ARCHIVE_DOCUMENT),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "\n"
              "<tavDocument ContextMask=\"0xffffffff\">\n"
              "\t<TTestActor ID=\"$80000001\" Context=\"0\"></TTestActor>\n"
              "\t<TArchiveRecord ID=\"Alpha\" Context=\"0\">\n"
              "\t\t<Label>first</Label>\n"
              "\t\t<Value>3</Value>\n"
              "\t\t<Other>REF:Beta</Other>\n"
              "\t\t<Items>\n"
              "\t\t\t<Item>1</Item>\n"
              "\t\t\t<Item>2</Item>\n"
              "\t\t</Items>\n"
              "\t\t<Pair>\n"
              "\t\t\t<A>10</A>\n"
              "\t\t\t<B>-20</B>\n"
              "\t\t</Pair>\n"
              "\t\t<OnChanged>\n"
              "\t\t\t<Delegate>\n"
              "\t\t\t\t<Object>REF:Alpha</Object>\n"
              "\t\t\t\t<Method>TArchiveRecord.OnChanged</Method>\n"
              "\t\t\t</Delegate>\n"
              "\t\t\t<Subscriptions>\n"
              "\t\t\t\t<Event>REF:Beta;TArchiveRecord.ChangedEvent</Event>\n"
              "\t\t\t</Subscriptions>\n"
              "\t\t</OnChanged>\n"
              "\t</TArchiveRecord>\n"
              "\t<TArchiveRecord ID=\"Beta\" Context=\"4\">\n"
              "\t\t<Label>second</Label>\n"
              "\t\t<Value>0</Value>\n"
              "\t\t<Other>REF:Alpha</Other>\n"
              "\t\t<Items></Items>\n"
              "\t\t<Pair>\n"
              "\t\t\t<A>0</A>\n"
              "\t\t\t<B>0</B>\n"
              "\t\t</Pair>\n"
              "\t\t<OnChanged>\n"
              "\t\t\t<Delegate>NULL</Delegate>\n"
              "\t\t</OnChanged>\n"
              "\t</TArchiveRecord>\n" +
                  (bAlphaFirst ? sAlphaName + sBetaName : sBetaName + sAlphaName) + "</tavDocument>\n");
    // The ids above were written as names, yet once the save is over the global flag must read
    // true and the map pointer null.
    EXPECT_TRUE(g_bWriteIdsAsNumbers);
    EXPECT_EQ(g_pInstanceMap, nullptr);
}

TEST_F(XmlArchiveWriterTest, PackageWritesEveryIdAsANumber)
{
    CreateWorld();
    // 0x10 is bit 4 alone, so Beta is written and Alpha is not. Beta's reference to Alpha stays in
    // the text all the same, as a number.
    const std::string sText = Save(EArchiveKind::ARCHIVE_PACKAGE, 0x10);
    EXPECT_THAT(sText, HasSubstr("<tavPackage ContextMask=\"0x00000010\">\n"));
    EXPECT_THAT(sText, HasSubstr("\t<TArchiveRecord ID=\"" + IdOf("Beta") + "\" Context=\"4\">\n"));
    EXPECT_THAT(sText, HasSubstr("\t\t<Other>REF:" + IdOf("Alpha") + "</Other>\n"));
    EXPECT_THAT(sText, Not(HasSubstr("tavIdName")));
    EXPECT_THAT(sText, Not(HasSubstr("Partial")));
    // Only the contexts of the mask: the instances of context 0 are left out.
    EXPECT_THAT(sText, Not(HasSubstr("ID=\"" + IdOf("Alpha") + "\"")));
    EXPECT_TRUE(g_bWriteIdsAsNumbers);
}

// The package tool's save writes what packages made, so that the package loads in any run: an
// instance of an id that the run gave is left out, a value that names one is left out with the
// map that holds it (a delegate is nothing without its object), and a list loses only that item.
TEST_F(XmlArchiveWriterTest, APackageWrittenAsItsSourcesHoldsNothingTheRunMade)
{
    CreateWorld();
    TArchiveRecord* pAlpha = Record("first");
    TArchiveRecord* pBeta = Record("second");
    // It gets no name and so keeps the id the run gave it. Its context lies in the mask used
    // below, which leaves that id as the reason to drop it.
    TArchiveRecord* pRun = CreateRecord("made as it ran");
    ASSERT_TRUE(TInstance::IsUnnamedId(pRun->GetId()));
    // The run's record is now named in three places: a plain reference, a delegate's object, and
    // one entry of Alpha's subscription list, which still holds Beta's event as well.
    pBeta->m_pOther.Assign(pRun);
    pBeta->m_OnChanged.GetDelegate().Bind(pRun, ToMethod(&TArchiveRecord::OnChanged));
    pAlpha->m_OnChanged.Subscribe(&pRun->m_ChangedEvent);

    TestSupport::MemoryOutputStream stream;
    {
        TXmlWriter writer(&stream);
        TXmlArchiveWriter archiveWriter;
        // Set on the writer before its Save. The fixture's Save builds a writer of its own and has
        // no way to pass this on.
        archiveWriter.KeepSourceForm({});
        archiveWriter.Save(&writer, EArchiveKind::ARCHIVE_PACKAGE, 0x11, nullptr);
    }
    const std::string sText = stream.Text();
    EXPECT_THAT(sText, Not(HasSubstr("TTestActor")));
    EXPECT_THAT(sText, Not(HasSubstr("made as it ran")));
    EXPECT_THAT(sText, Not(HasSubstr("$8")));
    EXPECT_THAT(sText, HasSubstr("\t\t<OnChanged>\n"
                                 "\t\t\t<Delegate>\n"
                                 "\t\t\t\t<Object>REF:Alpha</Object>\n"
                                 "\t\t\t\t<Method>TArchiveRecord.OnChanged</Method>\n"
                                 "\t\t\t</Delegate>\n"
                                 "\t\t\t<Subscriptions>\n"
                                 "\t\t\t\t<Event>REF:Beta;TArchiveRecord.ChangedEvent</Event>\n"
                                 "\t\t\t</Subscriptions>\n"
                                 "\t\t</OnChanged>\n"));
    // Other has no element at all and OnChanged is empty, where DocumentLayout writes an unbound
    // delegate as NULL.
    EXPECT_THAT(sText, HasSubstr("\t<TArchiveRecord ID=\"Beta\" Context=\"4\">\n"
                                 "\t\t<Label>second</Label>\n"
                                 "\t\t<Value>0</Value>\n"
                                 "\t\t<Items></Items>\n"
                                 "\t\t<Pair>\n"
                                 "\t\t\t<A>0</A>\n"
                                 "\t\t\t<B>0</B>\n"
                                 "\t\t</Pair>\n"
                                 "\t\t<OnChanged></OnChanged>\n"
                                 "\t</TArchiveRecord>\n"));

    // In a run of its own, it loads without a line, and what it left out stays unset.
    DestroyInstances(ALL_CONTEXTS);
    EXPECT_THAT(Load(sText), testing::IsEmpty());
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Record("second")->m_pOther.GetPtr(), nullptr);
    EXPECT_EQ(Record("first")->m_pOther.GetPtr(), Record("second"));
    Record("second")->m_ChangedEvent.Fire(Record("second"));
    EXPECT_THAT(Record("first")->m_Heard, testing::ElementsAre(Record("second")));
}

TEST_F(XmlArchiveWriterTest, SelectionIsPartialAndNamesTheInstancesItRefersTo)
{
    CreateWorld();
    TArchiveRecord* pGamma = CreateRecord("third");
    ASSERT_TRUE(pGamma->SetName("Gamma"));
    pGamma->m_pOther.Assign(Record("second"));
    TInstanceMap selection(17);
    selection.Set(GetIdMap().GetId("Alpha"), Record("first"));
    selection.Set(GetIdMap().GetId("Gamma"), pGamma);

    // The actor shares context 0 with the selected records, so its absence shows that the
    // selection filters, and not just the mask.
    const std::string sText = Save(EArchiveKind::ARCHIVE_DOCUMENT, 0x1, &selection);
    EXPECT_THAT(sText, HasSubstr("<tavDocument ContextMask=\"0x00000001\" Partial=\"true\">\n"));
    EXPECT_THAT(sText, HasSubstr("<TArchiveRecord ID=\"Alpha\""));
    EXPECT_THAT(sText, HasSubstr("<TArchiveRecord ID=\"Gamma\""));
    EXPECT_THAT(sText, Not(HasSubstr("<TArchiveRecord ID=\"Beta\"")));
    EXPECT_THAT(sText, Not(HasSubstr("TTestActor")));
    // Beta is written only in references, twice, and named once.
    EXPECT_THAT(sText, HasSubstr("<tavIdName Name=\"Beta\" Value=\"" + IdOf("Beta") + "\"></tavIdName>"));
    const size_t nFirst = sText.find("Name=\"Beta\"");
    EXPECT_EQ(sText.find("Name=\"Beta\"", nFirst + 1), std::string::npos);

    // Read back, the file decides by itself to add copies beside the originals.
    EXPECT_THAT(Load(sText), testing::IsEmpty());
    // Alpha, Beta and Gamma were alive, and the file adds copies of the two selected ones: 3 + 2 =
    // 5.
    EXPECT_EQ(Records().size(), 5u);
}

TEST_F(XmlArchiveWriterTest, DocumentReadsBackWhereItsNamesAreUnknown)
{
    CreateWorld();
    // Contexts 0 and 4; the test program's global instance, of context 2, stays out of it.
    const TContextMask nContexts = 0x11;
    const std::string sSaved = Save(EArchiveKind::ARCHIVE_DOCUMENT, nContexts);
    // The ids are taken while the names are still registered. Once both are unregistered, the load
    // has to get the names from the file's tavIdName entries and arrive at the same ids.
    const uint32_t nAlphaId = GetIdMap().GetId("Alpha");
    const uint32_t nBetaId = GetIdMap().GetId("Beta");
    DestroyInstances(ALL_CONTEXTS);
    GetIdMap().Unregister(nAlphaId);
    GetIdMap().Unregister(nBetaId);

    EXPECT_THAT(Load(sSaved), testing::IsEmpty());
    EXPECT_EQ(Record("first")->GetId(), nAlphaId);
    EXPECT_EQ(Record("second")->GetId(), nBetaId);
    EXPECT_EQ(Record("second")->GetContext(), 4);
    EXPECT_EQ(Record("first")->m_pOther.GetPtr(), Record("second"));
    EXPECT_THAT(Record("first")->m_Items, testing::ElementsAre(1, 2));
    Record("second")->m_ChangedEvent.Fire(Record("second"));
    EXPECT_THAT(Record("first")->m_Heard, testing::ElementsAre(Record("second")));
    // Saving the reloaded world must repeat the text byte for byte, which also covers what is not
    // checked above, such as the actor's id.
    EXPECT_EQ(Save(EArchiveKind::ARCHIVE_DOCUMENT, nContexts), sSaved);
}

TEST_F(XmlArchiveWriterTest, SpecialCharactersSurviveSaveAndLoad)
{
    // Holds markup characters, a sequence that already looks escaped and must come back literally,
    // the end mark of a CDATA section, and a tab. It starts with a letter, as leading white space
    // of a text is dropped on reading.
    const std::string sLabel = "a<b> & \"c\" 'd' &amp; ]]> \t e";
    CreateRecord(sLabel.c_str());
    const std::string sSaved = Save(EArchiveKind::ARCHIVE_PACKAGE, 0x1);
    DestroyInstances(ALL_CONTEXTS);

    EXPECT_THAT(Load(sSaved), testing::IsEmpty());
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(sLabel, Records()[0]->m_sLabel.GetString());
    EXPECT_EQ(Save(EArchiveKind::ARCHIVE_PACKAGE, 0x1), sSaved);
}

TEST_F(XmlArchiveWriterTest, IdNameTooLongForTheElementBufferIsCutWithAWarning)
{
    const std::string sName(300, 'n');
    ASSERT_TRUE(CreateRecord("long")->SetName(sName.c_str()));
    // The capture has to exist before the save to see the warning.
    TestSupport::DebugOutputCapture output;
    const std::string sText = Save(EArchiveKind::ARCHIVE_DOCUMENT);
    EXPECT_THAT(sText, HasSubstr("<TArchiveRecord ID=\"" + sName.substr(0, 255) + "\" Context=\"0\">"));
    EXPECT_THAT(output.Text(), HasSubstr("WARNING: text of 300 characters cut to 255"));
}

TEST_F(XmlArchiveWriterTest, SaveToFileWritesTheDataFile)
{
    TestSupport::DataDrive drive;
    // This puts the folder Data on the drive for the save that must succeed; NoSuchFolder is not
    // made, so the second save fails.
    drive.WriteFile("Data/Other.xmp", "");
    CreateRecord("saved");
    TXmlArchiveWriter writer;
    EXPECT_TRUE(writer.SaveToFile("Data\\Saved.xmp", EArchiveKind::ARCHIVE_PACKAGE, ALL_CONTEXTS, nullptr));
    EXPECT_EQ(drive.ReadFile("Data/Saved.xmp"), Save(EArchiveKind::ARCHIVE_PACKAGE));
    EXPECT_STREQ(writer.GetFileName(), "D:\\Data\\Saved.xmp");
    EXPECT_STREQ(writer.GetFailure(), "");

    // A file the machine does not let it write is its caller's to tell, with the cause.
    EXPECT_FALSE(writer.SaveToFile("Data\\NoSuchFolder\\Saved.xmp", EArchiveKind::ARCHIVE_PACKAGE, ALL_CONTEXTS, nullptr));
    // The resolved name is set on failure as well, so a caller can tell which file it was.
    EXPECT_STREQ(writer.GetFileName(), "D:\\Data\\NoSuchFolder\\Saved.xmp");
    EXPECT_STREQ(writer.GetFailure(), "No such file or directory");
}

TEST_F(XmlArchiveWriterTest, SaveWithoutTextWriterAsserts)
{
    // While this object lives, a failed assertion is recorded and the code runs on, so Save must
    // return without using the null writer.
    TestSupport::ExpectAssertions assertions;
    TXmlArchiveWriter writer;
    writer.Save(nullptr, EArchiveKind::ARCHIVE_DOCUMENT, ALL_CONTEXTS, nullptr);
    EXPECT_EQ(assertions.Expressions(), "pWriter != NULL");
    EXPECT_TRUE(g_bWriteIdsAsNumbers);
}

} // namespace
