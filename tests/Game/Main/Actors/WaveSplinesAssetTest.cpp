// Wave spline assets read from packages over a small drive of spline files: which files each
// name finds, what is written back, what snapshots keep, and how bad names and files are told.
#include "Game/Main/Actors/WaveSplinesAsset.h"

#include "NamedPackage.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Core/Snapshot.h"
#include "TAV/Splines/SplineFixture.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

// A path of three knots whose first value is (fStart, 0, 4): each file tells itself by it.
std::string PathFile(float fStart)
{
    // std::to_string writes six decimals, so PathFile(1.0f) has the first knot line "knot 1.000000
    // 0 4  0 0 -1  0 0 -1". The other two knots are the same in each file, so only the first value
    // tells two files apart.
    const std::string sStart = std::to_string(fStart);
    return TestSupport::SplineBytes(("hermite\n"
                                     "knot " +
                                     sStart +
                                     " 0 4  0 0 -1  0 0 -1\n"
                                     "knot 0 0 2  0 0 -2  0 0 -2\n"
                                     "knot 0 0 0  0 0 -1  0 0 -1\n")
                                        .c_str());
}

// A curve that the asset counts as one scalar where a path has three. Under the extension .tcbf it
// serves as the pace of the path with the same name; BadEntriesAreToldAndLeftOut writes the same
// bytes under .hsv3 to get a path file of the wrong dimension.
std::string PaceFile()
{
    return TestSupport::SplineBytes("tcb\n"
                                    "key 0    0 0 0  0\n"
                                    "key 0.5  0 0 0  0.8\n"
                                    "key 1    0 0 0  1\n");
}

// Holds the drive with four files: Wave1 has a path and a pace, Plain and Third have a path only.
// The paths start at 1, 2 and 3, so FirstX tells which file a spline came from. Tests that need
// other or broken files write them to the drive before they load.
class WaveSplinesAssetTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        m_Drive.WriteFile("Data/Game/Waves/Wave1.hsv3", PathFile(1.0f));
        m_Drive.WriteFile("Data/Game/Waves/Wave1.tcbf", PaceFile());
        m_Drive.WriteFile("Data/Game/Waves/Plain.hsv3", PathFile(2.0f));
        m_Drive.WriteFile("Data/Game/Waves/Third.hsv3", PathFile(3.0f));
    }

    void TearDown() override
    {
        // Finishes what a test has marked as garbage while the object model still stands, so this
        // must come before the base class tears it down.
        TerminateGarbage();
        ObjectModelTest::TearDown();
    }

    // Loads a package of one asset, "Waves.Asset", with the given properties, searching "Data\Game\".
    TWaveSplinesAsset* Load(const std::string& sProperties)
    {
        // Several tests load more than once under the one name "Waves.Asset". The asset of the
        // round before must be gone first, or the lookup by name at the end could answer the old
        // instance instead of the one just read.
        if (TInstance* pOld = FindInstanceByName("Waves.Asset")) {
            MarkAsGarbage(pOld);
            TerminateGarbage();
        }
        // The text from PackageNaming leaves the tavPackage element open; the last string here
        // closes it. The properties go in as raw XML, so a caller passes whole elements such as
        // those Paths builds, or nothing at all.
        m_Drive.WriteFile("Data/Waves.xmp", TestSupport::PackageNaming("1", {"Waves.Asset"}) +
                                                "<SearchPaths><Path>Data\\Game\\</Path></SearchPaths>\n"
                                                "<TWaveSplinesAsset ID='Waves.Asset' Context='0'>" +
                                                sProperties + "</TWaveSplinesAsset>\n</tavPackage>\n");
        TXmlArchive archive;
        archive.LoadFromFile("Data\\Waves.xmp", ELoadMode::LOAD_AUTO);
        // The cast is not checked and relies on the package giving this name to a
        // TWaveSplinesAsset. A null answer stays null through it, which is why the callers assert
        // the pointer before they use it.
        return static_cast<TWaveSplinesAsset*>(FindInstanceByName("Waves.Asset"));
    }

    // Builds the property as the package spells it: {"Waves\\Plain"} gives
    // <SplineAssetPaths><Item>Waves\Plain</Item></SplineAssetPaths>. Names are not escaped, so
    // they must hold no XML markup characters.
    static std::string Paths(std::initializer_list<std::string> names)
    {
        std::string sText = "<SplineAssetPaths>";
        for (const std::string& sName : names)
            sText += "<Item>" + sName + "</Item>";
        return sText + "</SplineAssetPaths>";
    }

    // Reads the value PathFile was given back out of a loaded spline: 2 for Plain.hsv3. The handle
    // must not be null and the path must have at least one knot, so tests check the spline or the
    // count first.
    static float FirstX(const TWaveSplinesAsset::TSplineHandle& pSpline)
    {
        return pSpline->Position.GetKnot(0).Scalar()[0].Value;
    }

    // Each test gets its own fixture object, and SetUp writes the four files again, so a test may
    // overwrite one of them, as the one that reads Wave1 twice does.
    TestSupport::DataDrive m_Drive;
};

TEST_F(WaveSplinesAssetTest, ANameFindsItsPathAndOnlyWithoutExtensionItsPace)
{
    struct Case {
        const char* pName;
        // Only the end of the resolved name is compared here; the drive and search path in front
        // of it are checked apart.
        const char* pResolvedEnd;
        float fFirstX;
        bool bPace;
    };
    // Wave1 appears twice because its pace file lies beside it in both rows: given as
    // "Waves\\Wave1" the pace is taken, given with ".hsv3" it is not. Plain shows a bare name with
    // no pace file to find. The last row shows that the search ignores case, while the resolved
    // name keeps the spelling it was given.
    const Case aCases[] = {
        {"Waves\\Wave1", "Waves\\Wave1.hsv3", 1.0f, true},
        {"Waves\\Wave1.hsv3", "Waves\\Wave1.hsv3", 1.0f, false},
        {"Waves\\Plain", "Waves\\Plain.hsv3", 2.0f, false},
        {"waves\\PLAIN.HSV3", "waves\\PLAIN.HSV3", 2.0f, false},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        TWaveSplinesAsset* pAsset = Load(Paths({test.pName}));
        ASSERT_NE(nullptr, pAsset);
        ASSERT_EQ(1, pAsset->GetNumSplines());
        const std::string sResolved = pAsset->GetSplineAssetPaths()[0].GetString();
        // With 0 as its start, rfind can match only at the very beginning, so this is a prefix
        // test: the stored name is the full one, with the drive and the search path in front.
        EXPECT_EQ(0u, sResolved.rfind("D:\\Data\\Game\\", 0)) << sResolved;
        EXPECT_TRUE(sResolved.ends_with(test.pResolvedEnd)) << sResolved;
        const auto& pSpline = pAsset->GetSpline(0);
        ASSERT_NE(nullptr, pSpline);
        EXPECT_EQ(3, pSpline->Position.GetDimension());
        EXPECT_FLOAT_EQ(test.fFirstX, FirstX(pSpline));
        // A spline without a pace has a reparametrisation curve of dimension 0, not a missing one,
        // so it can be asked either way.
        EXPECT_EQ(test.bPace ? 1 : 0, pSpline->Reparametrisation.GetDimension());
    }
}

TEST_F(WaveSplinesAssetTest, SplinesKeepTheOrderOfTheirNames)
{
    // The order is neither alphabetical nor the one in which SetUp wrote the files, so the
    // expected 2, 1, 3 can come only from the list.
    TWaveSplinesAsset* pAsset = Load(Paths({"Waves\\Plain", "Waves\\Wave1", "Waves\\Third"}));
    ASSERT_NE(nullptr, pAsset);
    ASSERT_EQ(3, pAsset->GetNumSplines());
    EXPECT_FLOAT_EQ(2.0f, FirstX(pAsset->GetSpline(0)));
    EXPECT_FLOAT_EQ(1.0f, FirstX(pAsset->GetSpline(1)));
    EXPECT_FLOAT_EQ(3.0f, FirstX(pAsset->GetSpline(2)));
    // The pace belongs to the middle entry alone: it must not slip to a neighbour when several
    // names load together.
    EXPECT_TRUE(pAsset->GetSpline(1)->HasReparametrisation());
    EXPECT_FALSE(pAsset->GetSpline(2)->HasReparametrisation());
}

TEST_F(WaveSplinesAssetTest, WithoutNamesTheCheckSaysNoSplineLoaded)
{
    // The property left out and the property present but empty must end the same way.
    for (const char* pProperties : {"", "<SplineAssetPaths></SplineAssetPaths>"}) {
        SCOPED_TRACE(pProperties);
        // Made before the load, since the assertion comes while the package is being read.
        ExpectAssertions assertions;
        TWaveSplinesAsset* pAsset = Load(pProperties);
        ASSERT_NE(nullptr, pAsset);
        EXPECT_EQ(0, pAsset->GetNumSplines());
        EXPECT_TRUE(pAsset->GetSplineAssetPaths().empty());
        // Exactly one assertion: an empty list is told once. ASSERT also guards the reading of
        // element 0 below.
        ASSERT_EQ(1u, assertions.Count()) << assertions.Expressions();
        EXPECT_NE(std::string::npos, assertions.Captured()[0].sMessage.find(": SplineAssetPaths gives no spline that loads"))
            << assertions.Captured()[0].sMessage;
    }
}

TEST_F(WaveSplinesAssetTest, WritingListsTheResolvedNames)
{
    TWaveSplinesAsset* pAsset = Load(Paths({"Waves\\Wave1", "Waves\\Plain.hsv3"}));
    ASSERT_NE(nullptr, pAsset);
    TestSupport::ArchiveNode written;
    TestSupport::MemoryArchiveWriter writer(written);
    pAsset->WriteProperties(&writer);
    // The expected text is built from the names the asset itself holds, so it proves the layout
    // and the order but not that the names were resolved.
    EXPECT_EQ(written.Text(), "SplineAssetPaths\n"
                              "  Item=" +
                                  std::string(pAsset->GetSplineAssetPaths()[0].GetString()) +
                                  "\n"
                                  "  Item=" +
                                  pAsset->GetSplineAssetPaths()[1].GetString() + "\n");
    // This closes that gap: the package said "Waves\\Wave1", so an extension in the output can
    // only come from resolving.
    EXPECT_NE(std::string::npos, written.Text().find("Wave1.hsv3\n")) << written.Text();
}

TEST_F(WaveSplinesAssetTest, ASnapshotRestoresTheNamesButNotTheSplines)
{
    // This asset is never loaded: its three names match no files, and it serves only to fill the
    // snapshot.
    auto* pOther = Create<TWaveSplinesAsset>();
    for (const char* pName : {"Waves\\One", "Waves\\Two", "Waves\\Three"})
        pOther->AddSplineAssetPath(pName);
    std::vector<uint8_t> buffer(1024);
    TSnapshot writer(buffer);
    pOther->WriteSnapshot(&writer);

    TWaveSplinesAsset* pAsset = Load(Paths({"Waves\\Wave1"}));
    ASSERT_NE(nullptr, pAsset);
    // A copy of the handle, so that the spline can be compared after the names have been replaced.
    const TWaveSplinesAsset::TSplineHandle pBefore = pAsset->GetSpline(0);
    TSnapshot reader(buffer);
    pAsset->ReadSnapshot(&reader);
    EXPECT_FALSE(reader.HasFailed());
    // Three and not four: the names read replace the one the asset had rather than being added to
    // it.
    ASSERT_EQ(3u, pAsset->GetSplineAssetPaths().size());
    EXPECT_STREQ("Waves\\Three", pAsset->GetSplineAssetPaths()[2].GetString());
    // After a snapshot the names and the splines may differ in number, here three to one, so an
    // index into one list says nothing about the other.
    ASSERT_EQ(1, pAsset->GetNumSplines());
    EXPECT_EQ(pBefore, pAsset->GetSpline(0));
}

// An enemy keeps the handles of its splines: a new read of the asset leaves them as they were.
TEST_F(WaveSplinesAssetTest, ReadingAgainBuildsNewSplinesAndLeavesHeldOnesAlone)
{
    TWaveSplinesAsset* pAsset = Load(Paths({"Waves\\Wave1"}));
    ASSERT_NE(nullptr, pAsset);
    const TWaveSplinesAsset::TSplineHandle pHeld = pAsset->GetSpline(0);
    // The knot's address is kept as well as the handle, so that a spline refilled in place would
    // show even if the handle were unchanged.
    const THermiteKnot* pHeldKnot = &pHeld->Position.GetKnot(0);

    m_Drive.WriteFile("Data/Game/Waves/Wave1.hsv3", PathFile(5.0f));
    // The reader offers no properties: the second read has to work from the names the asset
    // already holds, and finds the new content of Wave1.hsv3.
    const TestSupport::ArchiveNode noProperties;
    TestSupport::MemoryArchiveReader reader(noProperties);
    pAsset->LoadSplines(&reader);

    ASSERT_EQ(1, pAsset->GetNumSplines());
    EXPECT_NE(pHeld, pAsset->GetSpline(0));
    EXPECT_FLOAT_EQ(5.0f, FirstX(pAsset->GetSpline(0)));
    // The held spline keeps its storage, its first value 1 and its pace, while the asset now
    // answers a different spline that starts at 5.
    EXPECT_EQ(pHeldKnot, &pHeld->Position.GetKnot(0));
    EXPECT_FLOAT_EQ(1.0f, FirstX(pHeld));
    EXPECT_TRUE(pHeld->HasReparametrisation());

    // With the asset destroyed, the handle alone must keep the spline alive.
    MarkAsGarbage(pAsset);
    TerminateGarbage();
    EXPECT_FLOAT_EQ(1.0f, FirstX(pHeld));
}

// Each bad entry is told with the asset and the file, and no spline stands for it; the good
// entries load all the same.
TEST_F(WaveSplinesAssetTest, BadEntriesAreToldAndLeftOut)
{
    // A readable curve under a path's extension: what is refused is its dimension, not its format.
    m_Drive.WriteFile("Data/Game/Waves/Pace.hsv3", PaceFile());
    // The length is passed because the bytes contain zeros: as a plain C string it would end after
    // the first byte.
    m_Drive.WriteFile("Data/Game/Waves/Short.hsv3", std::string("\x01\x00\x00\x00", 4));
    // "OggS" is the mark an Ogg stream begins with. With the 40 zeros the file is 46 bytes long,
    // so it is plainly not empty, whatever the refusal says.
    m_Drive.WriteFile("Data/Game/Waves/Shot.ogg", std::string("OggS\x00\x02", 6) + std::string(40, '\0'));
    const std::string sLong(300, 'x');
    struct Case {
        std::string sName;
        // Each part must occur somewhere in the joined messages, not necessarily in the same one.
        std::vector<std::string> aMessageParts;
        std::string sAbsent; // no line tells this: the refusal said all
    };
    const Case aCases[] = {
        {"Waves\\Missing", {"Wave splines 'Waves.Asset'", "'Waves\\Missing' not found, nor 'Waves\\Missing.hsv3'"}, ""},
        {"Waves\\Pace", {"Wave splines 'Waves.Asset'", "Pace.hsv3' holds a curve of 1 scalars, not a path of 3"}, ""},
        {"Waves\\Short", {"Wave splines 'Waves.Asset'", "Short.hsv3' cannot be read"}, ""},
        {sLong, {"Wave splines 'Waves.Asset'", "a spline file name of 300 characters is refused (at most 255)"}, ""},
        {"Waves\\Shot.ogg", {"File D:\\Data\\Game\\Waves\\Shot.ogg is a sound, not a curve"}, "is empty"},
    };
    for (const Case& test : aCases) {
        // The fourth name has 300 characters, and the trace shows only the first 40; substr leaves
        // shorter names whole.
        SCOPED_TRACE(test.sName.substr(0, 40));
        ExpectAssertions assertions;
        // The bad entry stands between two good ones, so the test sees both that loading goes on
        // after it and that no gap is left: Third, the third name, becomes spline 1.
        TWaveSplinesAsset* pAsset = Load(Paths({"Waves\\Plain", test.sName, "Waves\\Third"}));
        ASSERT_NE(nullptr, pAsset);
        ASSERT_EQ(2, pAsset->GetNumSplines());
        EXPECT_FLOAT_EQ(2.0f, FirstX(pAsset->GetSpline(0)));
        EXPECT_FLOAT_EQ(3.0f, FirstX(pAsset->GetSpline(1)));
        std::string sMessages;
        for (const auto& captured : assertions.Captured())
            sMessages += captured.sExpression + ": " + captured.sMessage + "\n";
        for (const std::string& sPart : test.aMessageParts)
            EXPECT_NE(std::string::npos, sMessages.find(sPart)) << sMessages;
        if (!test.sAbsent.empty()) {
            EXPECT_EQ(std::string::npos, sMessages.find(test.sAbsent)) << sMessages;
        }
        // The package being read is told too, whichever entry was bad.
        EXPECT_NE(std::string::npos, sMessages.find("Waves.xmp")) << sMessages;
    }
}

TEST_F(WaveSplinesAssetTest, AnIndexOutsideTheListAnswersNoSpline)
{
    TWaveSplinesAsset* pAsset = Load(Paths({"Waves\\Plain"}));
    ASSERT_NE(nullptr, pAsset);
    // With one spline only index 0 is valid; -1 and 1 are the nearest values outside on each side.
    for (int32_t nIndex : {-1, 1}) {
        SCOPED_TRACE(nIndex);
        ExpectAssertions assertions;
        EXPECT_EQ(nullptr, pAsset->GetSpline(nIndex));
        EXPECT_EQ("nIndex >= 0 && nIndex < GetNumSplines()", assertions.Expressions());
    }
}

} // namespace
