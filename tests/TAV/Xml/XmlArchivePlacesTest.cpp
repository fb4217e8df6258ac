// What the package reader tells of an instance by where it stands: an ID whose name the file does
// not bind, an instance that another package's load destroys, one ID in two packages, and a
// package that cannot be read whole.
#include "ArchiveFixture.h"

#include "TAV/Core/Crc32.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Design/NamedValue.h"

#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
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

// A file that a package names and that is not on the data drive is named at the value's line,
// by the game as by the package tool, and the value stays as written. The file is looked for
// where the classes look: in any letter case, under each search path (with the subfolder of the
// element's Filename or without), and a name without an extension with any, in any case. A folder
// is no file; "notset", what an unset file name holds, names none.
TEST_F(XmlArchivePlaces, AFileThatIsNotThereIsNamedAtTheLineThatNamesIt)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Models/Ship.dff", "model");
    drive.WriteFile("Data/Models/Parts/Wing.dff", "model");
    std::filesystem::create_directories(drive.HostFolder() + "/Data/Models/Hangar.dff");
    static std::string s_sRead;
    TArchiveRecord::s_fnReadMore = [](TArchiveRecord*, IArchiveReader* pReader) {
        if (const std::optional<std::string_view> sPath = ReadFilePath(pReader, "Texture", EDataFileKind::ANY))
            s_sRead = *sPath;
    };
    const struct {
        const char* pPath;
        const char* pReport; // empty: no line
        const char* pFilename = "";
    } cases[] = {
        {"Data\\Models\\Ship.dff", ""},
        {"data/MODELS/ship.DFF", ""},
        {"Data\\Models\\Ship", ""},
        {"data\\models\\SHIP", ""},
        {"Ship.dff", ""},
        {"Wing", "", "Parts\\Wing"},
        {"Ship", "", "Parts\\Wing"},
        {"notset", ""},
        {"Wing", "D:\\Data\\Case.xmp (4): $1: Texture: File D:\\Wing not found"},
        {"Data\\Models\\Hangar", "D:\\Data\\Case.xmp (4): $1: Texture: File D:\\Data\\Models\\Hangar not found"},
        {"Data\\Models\\Shipx.dff", "D:\\Data\\Case.xmp (4): $1: Texture: File D:\\Data\\Models\\Shipx.dff not found"},
        {"Data\\Models\\Shi", "D:\\Data\\Case.xmp (4): $1: Texture: File D:\\Data\\Models\\Shi not found"},
        {"Data\\Gone\\Ship.dff", "D:\\Data\\Case.xmp (4): $1: Texture: File D:\\Data\\Gone\\Ship.dff not found"},
        {"Shipx.dff", "D:\\Data\\Case.xmp (4): $1: Texture: File D:\\Shipx.dff not found"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.pPath) + " " + test.pFilename);
        s_sRead.clear();
        drive.WriteFile("Data/Case.xmp", std::string("<tavPackage ContextMask='1'>\n"
                                                     "<SearchPaths><Path>Data\\Models\\</Path></SearchPaths>\n"
                                                     "<TArchiveRecord ID='$1' Filename='") +
                                             test.pFilename + "'><Label>r</Label>\n<Texture>" + test.pPath +
                                             "</Texture></TArchiveRecord>\n</tavPackage>\n");
        const std::vector<std::string> reports = LoadFiles({"Data\\Case.xmp"});
        if (*test.pReport == '\0')
            EXPECT_THAT(reports, IsEmpty());
        else
            EXPECT_THAT(reports, ElementsAre(test.pReport));
        EXPECT_EQ(s_sRead, test.pPath);
        DestroyInstances(ALL_CONTEXTS);
    }
}

// A file that is there but whose first bytes tell another kind than its property takes is named
// at the value's line, by the game as by the package tool, and the path reads as empty, so that
// its class stays idle rather than read it. Bytes that tell no kind leave the judging to the
// file's loader; so does a name that its class completes with an extension.
TEST_F(XmlArchivePlaces, AFileOfAnotherKindThanItsPropertyTakesIsNamedAtItsLine)
{
    using namespace std::string_literals;
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Sounds/Shot.ogg", "OggS\0\2"s + std::string(40, '\0'));
    drive.WriteFile("Data/Models/Ship.dff", "\x10\0\0\0\x40\0\0\0\xFF\xFF\x00\x14"s + std::string(64, '\0'));
    drive.WriteFile("Data/Models/Ship.anm", "\x1B\0\0\0\x40\0\0\0\xFF\xFF\x00\x14"s + std::string(64, '\0'));
    drive.WriteFile("Data/Paths/Loop.curve", "\x02\0\0\0"s + std::string(72, '\x01'));
    drive.WriteFile("Data/Textures/Life.png", "\x89PNG\r\n\x1A\n"s + std::string(40, '\0'));
    drive.WriteFile("Data/Level.xmp", "<?xml version=\"1.0\"?>\n<tavPackage/>\n");
    drive.WriteFile("Data/Empty.ogg", "");
    static std::string s_sRead;
    static EDataFileKind s_eTaken;
    TArchiveRecord::s_fnReadMore = [](TArchiveRecord*, IArchiveReader* pReader) {
        if (const std::optional<std::string_view> sPath = ReadFilePath(pReader, "Texture", s_eTaken))
            s_sRead = *sPath;
    };
    const std::string sAt = "D:\\Data\\Case.xmp (4): $1: Texture: File ";
    const struct {
        const char* pPath;
        EDataFileKind eTaken;
        std::string sReport; // empty: no line, and the path reads as written
    } cases[] = {
        {"Data\\Sounds\\Shot.ogg", EDataFileKind::MODEL, sAt + "D:\\Data\\Sounds\\Shot.ogg is a sound, not a model"},
        {"Data\\Sounds\\Shot.ogg", EDataFileKind::CURVE, sAt + "D:\\Data\\Sounds\\Shot.ogg is a sound, not a curve"},
        {"Data\\Sounds\\Shot.ogg", EDataFileKind::TEXTURE, sAt + "D:\\Data\\Sounds\\Shot.ogg is a sound, not a texture"},
        {"Data\\Models\\Ship.dff", EDataFileKind::SOUND, sAt + "D:\\Data\\Models\\Ship.dff is a model, not a sound"},
        {"Data\\Models\\Ship.dff", EDataFileKind::LEVEL, sAt + "D:\\Data\\Models\\Ship.dff is a model, not a level"},
        {"Data\\Models\\Ship.anm", EDataFileKind::MODEL, sAt + "D:\\Data\\Models\\Ship.anm is an animation, not a model"},
        {"Data\\Textures\\Life.png", EDataFileKind::MOVIE, sAt + "D:\\Data\\Textures\\Life.png is a texture, not a movie"},
        {"Data\\Level.xmp", EDataFileKind::SOUND, sAt + "D:\\Data\\Level.xmp is a package, not a sound"},
        // Under a search path, where its class finds it.
        {"Shot.ogg", EDataFileKind::ANIMATION, sAt + "D:\\Data\\Sounds\\Shot.ogg is a sound, not an animation"},
        {"Data\\Sounds\\Shot.ogg", EDataFileKind::SOUND, ""},
        {"data/MODELS/ship.DFF", EDataFileKind::MODEL, ""},
        {"Data\\Models\\Ship.anm", EDataFileKind::ANIMATION, ""},
        {"Data\\Textures\\Life.png", EDataFileKind::TEXTURE, ""},
        {"Data\\Level.xmp", EDataFileKind::PACKAGE, ""},
        {"Data\\Sounds\\Shot.ogg", EDataFileKind::ANY, ""},
        {"Data\\Paths\\Loop.curve", EDataFileKind::SOUND, ""},
        {"Data\\Empty.ogg", EDataFileKind::MODEL, ""},
        {"Data\\Sounds\\Shot", EDataFileKind::MODEL, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.pPath) + " taken as " + DescribeDataFileKind(test.eTaken));
        s_sRead = "unread";
        s_eTaken = test.eTaken;
        drive.WriteFile("Data/Case.xmp", std::string("<tavPackage ContextMask='1'>\n"
                                                     "<SearchPaths><Path>Data\\Sounds\\</Path></SearchPaths>\n"
                                                     "<TArchiveRecord ID='$1'><Label>r</Label>\n<Texture>") +
                                             test.pPath + "</Texture></TArchiveRecord>\n</tavPackage>\n");
        const std::vector<std::string> reports = LoadFiles({"Data\\Case.xmp"});
        if (test.sReport.empty()) {
            EXPECT_THAT(reports, IsEmpty());
            EXPECT_EQ(s_sRead, test.pPath);
        } else {
            EXPECT_THAT(reports, ElementsAre(test.sReport));
            EXPECT_EQ(s_sRead, "");
        }
        DestroyInstances(ALL_CONTEXTS);
    }
}

// A reference to an instance that a package read later makes names no instance as its own
// package is read; when the later package makes it, the reference's line says which package
// holds the instance and why it could not be reached, whatever the letter case the reference
// spells the name in. Once: the later package's next load adds nothing.
TEST_F(XmlArchivePlaces, AReferenceToAnInstanceOfALaterPackageIsToldWhereThatPackageMakesIt)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Game.xmp",
                    "<tavPackage ContextMask='0x2'>\n"
                    "<TArchiveRecord ID='$00000030' Context='1'><Label>user</Label><Other>REF:Later.Camera</Other></TArchiveRecord>\n"
                    "<TArchiveRecord ID='$00000032' Context='1'><Label>listener</Label><OnChanged><Delegate>"
                    "<Object>REF:$00000032</Object><Method>TArchiveRecord.OnChanged</Method></Delegate><Subscriptions>"
                    "<Event>REF:later.CAMERA;TArchiveRecord.ChangedEvent</Event></Subscriptions></OnChanged></TArchiveRecord>\n"
                    "</tavPackage>\n");
    drive.WriteFile("Data/Level.xmp", "<tavPackage ContextMask='0x4'>\n"
                                      "<tavIdName Name='Later.Camera' Value='$00000031'/>\n"
                                      "<TArchiveRecord ID='Later.Camera' Context='2'><Label>camera</Label></TArchiveRecord>\n"
                                      "</tavPackage>\n");
    const std::string sWhy = "Later.Camera is made by Level.xmp (3), which is read after Game.xmp: a reference reaches only "
                             "the instances of its own package and of the packages read before it";
    EXPECT_THAT(LoadFiles({"Data\\Game.xmp", "Data\\Level.xmp", "Data\\Level.xmp"}),
                ElementsAre("D:\\Data\\Game.xmp (2): $00000030: Other: REF:Later.Camera names no instance",
                            "D:\\Data\\Game.xmp (3): $00000032: OnChanged: REF:later.CAMERA names no instance",
                            "D:\\Data\\Game.xmp (2): $00000030: Other: " + sWhy,
                            "D:\\Data\\Game.xmp (3): $00000032: OnChanged: " + sWhy));
}

// One name binds one value, one value names one instance: the line that breaks either is told,
// naming the line that bound the name or the value first, in its package or another; the
// instance of a name whose binding was refused takes a free id without a second line. Of two
// lines that give one value, the one whose name does not derive it is the slip (the shipped
// packages bind each name to the id derived from it), and its own line is told, though it was
// read first.
TEST_F(XmlArchivePlaces, ANameOrValueBoundTwiceIsToldAtTheLineThatIsTheSlip)
{
    char sShippedId[16];
    std::snprintf(sShippedId, sizeof(sShippedId), "$%08" PRIX32, StaticNameId("Shipped.Name"));
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Game.xmp", std::string("<tavPackage ContextMask='0x2'>\n"
                                                 "<tavIdName Name='New.Name' Value='") +
                                         sShippedId + "'/>\n"
                                                      "<tavIdName Name='Wave1.Trigger' Value='$00000101'/>\n"
                                                      "<tavIdName Name='Wave1.Trigger' Value='$00000102'/>\n"
                                                      "<tavIdName Name='Other.Name' Value='$00000101'/>\n"
                                                      "<TArchiveRecord ID='Other.Name' Context='1'><Label>other</Label></TArchiveRecord>\n"
                                                      "<tavIdName Name='Late.Name' Value='$00000301'/>\n"
                                                      "</tavPackage>\n");
    drive.WriteFile("Data/Level.xmp", std::string("<tavPackage ContextMask='0x4'>\n"
                                                  "<tavIdName Name='Shipped.Name' Value='") +
                                          sShippedId + "'/>\n"
                                                       "<TArchiveRecord ID='Shipped.Name' Context='2'><Label>shipped</Label></TArchiveRecord>\n"
                                                       "<tavIdName Name='Later.Name' Value='$00000301'/>\n"
                                                       "</tavPackage>\n");
    EXPECT_THAT(LoadFiles({"Data\\Game.xmp", "Data\\Level.xmp"}),
                ElementsAre("D:\\Data\\Game.xmp (4): Wave1.Trigger: Value \"$00000102\": the name is bound to $00000101 "
                            "already (line 3); one name binds one value, so this line binds nothing",
                            "D:\\Data\\Game.xmp (5): Other.Name: Invalid ID attribute value \"$00000101\": Wave1.Trigger has "
                            "it already (line 3)",
                            "D:\\Data\\Game.xmp (2): New.Name: Value \"" + std::string(sShippedId) +
                                "\" is the id of Shipped.Name, which Level.xmp (2) binds to it: give New.Name another value",
                            "D:\\Data\\Level.xmp (4): Later.Name: Invalid ID attribute value \"$00000301\": Late.Name has "
                            "it already (Game.xmp (7))"));
    EXPECT_EQ(GetIdMap().GetId("Wave1.Trigger"), 0x101u);
    ASSERT_NE(Record("other"), nullptr);
    ASSERT_NE(Record("shipped"), nullptr);
    EXPECT_NE(Record("other")->GetId(), 0x101u);
    EXPECT_NE(Record("shipped")->GetId(), StaticNameId("Shipped.Name"));
}

} // namespace
