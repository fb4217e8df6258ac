// What the package reader tells of an instance by where it stands: an ID whose name the file does
// not bind, an instance that another package's load destroys, one ID in two packages, and a
// package that cannot be read whole.
#include "ArchiveFixture.h"

#include "TAV/Core/Crc32.h"
#include "TAV/Core/IdMap.h"

#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using XmlArchivePlaces = ArchiveTest;

// "<file> (<line>): <message>" of each report of the loads of the data files, one after the other.
std::vector<std::string> LoadFiles(std::initializer_list<const char*> files)
{
    TestSupport::ExpectAssertions assertions;
    for (const char* pFile : files) {
        TXmlArchive archive;
        archive.LoadFromFile(pFile, ELoadMode::LOAD_AUTO);
    }
    std::vector<std::string> reports;
    for (const TestSupport::CapturedAssertion& captured : assertions.Captured())
        reports.push_back(captured.sExpression + ": " + captured.sMessage);
    return reports;
}

std::string BindingLine(const std::string& sName, uint32_t nId)
{
    char sId[16];
    std::snprintf(sId, sizeof(sId), "$%08" PRIX32, nId);
    return "\"" + sName + "\" is not a name this package binds: add <tavIdName Name=\"" + sName + "\" Value=\"" + sId +
           "\"></tavIdName> before the instances (an id no other name has)";
}

// The line names the name and the id to bind it to, the name's own where no other name or
// instance has it; the load goes on as if the line were there, so the references to the name
// find its instance and add nothing.
TEST_F(XmlArchivePlaces, AnUnboundNameIsToldOnceWithTheLineThatBindsItToAFreeId)
{
    const struct {
        const char* pName;
        std::function<void(uint32_t nOwnId)> fnTake;
        uint32_t nSteps; // from the name's own id to the one it is given
    } cases[] = {
        {"Wave3.Trigger", [](uint32_t) {}, 0},
        {"Wave4.Trigger", [](uint32_t nOwnId) { GetIdMap().SetName(nOwnId, "Elsewhere"); }, 1},
        {"Wave5.Trigger",
         [this](uint32_t nOwnId) {
             CreateRecord("holder")->SetId(nOwnId);
             GetIdMap().SetName((nOwnId + 1) & NAME_ID_MASK, "Next");
         },
         2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pName);
        const uint32_t nOwnId = StaticNameId(test.pName);
        test.fnTake(nOwnId);
        const std::string sName = test.pName;
        const std::vector<std::string> reports =
            Load("<tavPackage ContextMask='0x2'>\n"
                 "<TArchiveRecord ID='" + sName + "' Context='1'><Label>new</Label><Other>REF:" + sName + "</Other></TArchiveRecord>\n"
                 "<TArchiveRecord ID='$00000001' Context='1'><Label>user</Label><Other>REF:" + sName + "</Other></TArchiveRecord>\n"
                 "</tavPackage>");
        const uint32_t nGiven = (nOwnId + test.nSteps) & NAME_ID_MASK;
        EXPECT_THAT(reports, ElementsAre("(2): " + BindingLine(sName, nGiven)));
        ASSERT_NE(Record("new"), nullptr);
        EXPECT_EQ(Record("new")->GetId(), nGiven);
        EXPECT_EQ(Record("user")->m_pOther.GetPtr(), Record("new"));
        DestroyInstances(ALL_CONTEXTS);
    }
}

// An instance that a package puts into a context which it does not replace dies when the package
// that replaces the context loads: it is named at its own element. The level's own instances,
// replaced when it loads again, are not.
TEST_F(XmlArchivePlaces, AnInstanceThatAnotherPackagesLoadDestroysIsNamedAtItsElement)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Game.xmp", "<tavPackage ContextMask='0x2'>\n"
                                     "<tavIdName Name='Wave1.Trigger' Value='$00000011'/>\n"
                                     "<TArchiveRecord ID='$00000010' Context='1'><Label>game</Label></TArchiveRecord>\n"
                                     "<TArchiveRecord ID='Wave1.Trigger' Context='2'><Label>moved</Label></TArchiveRecord>\n"
                                     "</tavPackage>\n");
    drive.WriteFile("Data/Level.xmp", "<tavPackage ContextMask='0x4'>\n"
                                      "<TArchiveRecord ID='$00000012' Context='2'><Label>level</Label></TArchiveRecord>\n"
                                      "</tavPackage>\n");
    EXPECT_THAT(LoadFiles({"Data\\Game.xmp", "Data\\Level.xmp", "Data\\Level.xmp"}),
                ElementsAre("D:\\Data\\Game.xmp (4): Wave1.Trigger (Context 2) is destroyed when Level.xmp loads, "
                            "which replaces context 2: an instance of context 2 belongs in that package"));
    std::vector<std::string> labels;
    for (TArchiveRecord* pRecord : Records())
        labels.push_back(pRecord->m_sLabel.GetString());
    EXPECT_THAT(labels, ElementsAre("game", "level"));
}

// One ID in two packages names both places, in the words of the packages; an instance that the
// program made has no place to name.
TEST_F(XmlArchivePlaces, OneIdInTwoPackagesNamesBothPlaces)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Game.xmp", "<tavPackage ContextMask='0x2'>\n"
                                     "<tavIdName Name='Wave1.Spawner' Value='$00000021'/>\n"
                                     "<TArchiveRecord ID='Wave1.Spawner' Context='1'><Label>copy</Label></TArchiveRecord>\n"
                                     "</tavPackage>\n");
    drive.WriteFile("Data/Level.xmp", "<tavPackage ContextMask='0x4'>\n"
                                      "<tavIdName Name='Wave1.Spawner' Value='$00000021'/>\n\n"
                                      "<TArchiveRecord ID='Wave1.Spawner' Context='2'><Value>7</Value></TArchiveRecord>\n"
                                      "</tavPackage>\n");
    EXPECT_THAT(LoadFiles({"Data\\Game.xmp", "Data\\Level.xmp"}),
                ElementsAre("D:\\Data\\Level.xmp (4): Wave1.Spawner is the ID of the TArchiveRecord at Game.xmp (3) too: "
                            "one ID names one instance in all the packages; give one of them another ID"));
    DestroyInstances(ALL_CONTEXTS);

    TArchiveRecord* pMade = CreateRecord("made", 1);
    ASSERT_TRUE(pMade->SetName("Made"));
    EXPECT_THAT(Load("<tavPackage ContextMask='0x4'>\n<TArchiveRecord ID='Made' Context='2'/>\n</tavPackage>"),
                ElementsAre("(2): Made is the ID of a TArchiveRecord that the program made: give this one another ID"));
}

// A file used whole or not at all loads nothing when it does not open or is no well-formed XML to
// its end: its stream's line is all that is said of it.
TEST_F(XmlArchivePlaces, AFileThatCannotBeReadWholeLoadsNothingAndSaysSoOnce)
{
    TestSupport::DataDrive drive;
    const std::string sHead = "<tavPackage ContextMask='1'>\n<TArchiveRecord ID='$1'><Label>one</Label></TArchiveRecord>\n";
    // As an editor saves a package in UTF-16: the declaration still says UTF-8.
    std::string sUtf16 = "\xFF\xFE";
    for (char c : "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + sHead + "</tavPackage>\n")
        sUtf16 += std::string{c, '\0'};
    const std::string sStream = "Error in stream 'D:\\Data\\Case.xmp'\n";
    const struct {
        const char* pCase;
        bool bFile;
        std::string sContent;
        std::string sMessageStart; // empty: the file loads
    } cases[] = {
        {"missing", false, "", sStream + "Failed to open file"},
        {"cut short", true, sHead + "<TArchiveRecord ID='$2'>", sStream},
        {"Latin-1", true, sHead + "<TArchiveRecord ID='$2'><Label>caf\xE9</Label></TArchiveRecord>\n</tavPackage>\n",
         sStream + "not well-formed (invalid token) at line 3\nthe file is not UTF-8"},
        {"UTF-16", true, sUtf16, sStream},
        {"whole", true, sHead + "</tavPackage>\n", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pCase);
        std::filesystem::remove(drive.HostFolder() + "/Data/Case.xmp");
        if (test.bFile)
            drive.WriteFile("Data/Case.xmp", test.sContent);
        TestSupport::ExpectAssertions assertions;
        TXmlArchive archive;
        EXPECT_EQ(archive.LoadWholeFile("Data\\Case.xmp", ELoadMode::LOAD_AUTO), test.sMessageStart.empty());
        if (!test.sMessageStart.empty()) {
            ASSERT_EQ(assertions.Count(), 1u) << assertions.Expressions();
            EXPECT_TRUE(assertions.Captured()[0].sMessage.starts_with(test.sMessageStart)) << assertions.Captured()[0].sMessage;
            EXPECT_THAT(Records(), IsEmpty());
        } else {
            EXPECT_EQ(assertions.Count(), 0u) << assertions.Expressions();
            EXPECT_EQ(Records().size(), 1u);
        }
        DestroyInstances(ALL_CONTEXTS);
    }
}

} // namespace
