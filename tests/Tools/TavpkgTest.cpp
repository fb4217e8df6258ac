// tavpkg run as a program on packages in a drive folder of the test's own, and on the demo's packages.
#include "OggWriter.h"
#include "TAV/Core/Crc32.h"
#include "Support/FileSizeLimit.h"
#include "Support/TempDrive.h"
#include "Support/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

using TestSupport::ToolRun;

// Runs tavpkg on the drive folder with the arguments; its standard output and error pass through
// files named by the scratch stem.
ToolRun RunTavpkg(const std::string& sDriveFolder, const std::string& sArguments, const std::string& sScratchStem)
{
    return TestSupport::RunTool(std::string(TAVPKG_PATH) + " --drive '" + sDriveFolder + "' " + sArguments,
                                sScratchStem);
}

// apply, which loads nothing, in the test's folder.
ToolRun RunApply(const TestSupport::TempDrive& drive, const std::string& sDocument, const std::string& sPackage)
{
    return RunTavpkg(drive.HostFolder(), "apply '" + sDocument + "' '" + sPackage + "'", drive.HostFolder());
}

// Its output passes beside the drive folder, outside "D:\". The tool opens the game's graphics
// layer, which reads its shaders from the drive: they come from the demo's drive.
ToolRun RunTavpkg(const TestSupport::TempDrive& drive, const std::string& sArguments)
{
    const std::filesystem::path demoData = std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data";
    const std::filesystem::path data = std::filesystem::path(drive.HostFolder()) / "Data";
    std::filesystem::create_directories(data);
    std::filesystem::copy(demoData / "shaders", data / "shaders",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    std::filesystem::copy(demoData / "normalize.dds", data / "normalize.dds", std::filesystem::copy_options::skip_existing);
    return RunTavpkg(drive.HostFolder(), sArguments, drive.HostFolder());
}

TEST(Tavpkg, LoadPrintsEachErrorWithFileAndLineAndStillTheInstancesThatLoaded)
{
    TestSupport::TempDrive drive;
    drive.WriteFile("Data/Broken.xmp", "<tavPackage ContextMask='0x00000001'>\n"
                                       "\t<TActivity ID='$00000010'><IsActive>false</IsActive></TActivity>\n"
                                       "\t<TNoSuchClass ID='$00000011'/>\n"
                                       "\t<TActivitySwitcher ID='$00000012' Context='zero'/>\n"
                                       "\t<TActivity ID='$00000013'>\n"
                                       "\t\t<ParentActivity>REF:$00000099</ParentActivity>\n"
                                       "\t</TActivity>\n"
                                       "</tavPackage>\n");
    const ToolRun run = RunTavpkg(drive, "load 'Data\\Broken.xmp'");
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_THAT(run.ErrorLines(), ElementsAre("D:\\Data\\Broken.xmp (3): Factory 'TNoSuchClass' not found",
                                            "D:\\Data\\Broken.xmp (4): Invalid Context attribute value",
                                            "D:\\Data\\Broken.xmp (6): $00000013: ParentActivity: REF:$00000099 names no instance"));
    EXPECT_THAT(run.sOutput, HasSubstr("<tavDocument ContextMask=\"0xffffffff\">\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("\t<TActivity ID=\"$00000010\" Context=\"0\">\n\t\t<IsFinished>false</IsFinished>\n"
                                       "\t\t<IsActive>false</IsActive>\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("\t<TActivitySwitcher ID=\"$00000012\" Context=\"0\">\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("\t<TActivity ID=\"$00000013\" Context=\"0\">\n"));
    EXPECT_THAT(run.sOutput, Not(HasSubstr("TNoSuchClass")));
}

TEST(Tavpkg, SavesAPackageThatItLoadsBackFromAHostFile)
{
    TestSupport::TempDrive drive;
    drive.WriteFile("Data/Clean.xmp", "<tavPackage ContextMask='1'><TActivity ID='$00000020'/></tavPackage>");
    const std::string sSaved = drive.HostFolder() + "/Saved.xmp";
    const ToolRun save = RunTavpkg(drive, "save 'Data\\Clean.xmp' '" + sSaved + "'");
    EXPECT_EQ(save.nExitStatus, 0);
    EXPECT_THAT(save.ErrorLines(), IsEmpty());
    EXPECT_THAT(save.sOutput, IsEmpty());
    const std::string sText = drive.ReadFile("Saved.xmp");
    // The package replaces, as it loads, the one context its instance is of.
    EXPECT_THAT(sText, HasSubstr("<tavPackage ContextMask=\"0x00000001\">\n\t<TActivity ID=\"$00000020\" Context=\"0\">\n"));

    // The saved file given by its host path; the drive does not hold it under that name.
    TestSupport::TempDrive elsewhere;
    const ToolRun load = RunTavpkg(elsewhere, "load '" + sSaved + "'");
    EXPECT_EQ(load.nExitStatus, 0);
    EXPECT_THAT(load.ErrorLines(), IsEmpty());
    EXPECT_THAT(load.sOutput, HasSubstr("\t<TActivity ID=\"$00000020\" Context=\"0\">\n"));
}

TEST(Tavpkg, MissingFileAndWrongCommandLine)
{
    TestSupport::TempDrive drive;
    const ToolRun missing = RunTavpkg(drive, "load 'Data\\Missing.xmp'");
    EXPECT_EQ(missing.nExitStatus, 1);
    ASSERT_EQ(missing.ErrorLines().size(), 1u);
    EXPECT_THAT(missing.ErrorLines()[0], HasSubstr("Error in stream 'D:\\Data\\Missing.xmp' Failed to open file"));

    const ToolRun wrong = RunTavpkg(drive, "copy 'Data\\Missing.xmp'");
    EXPECT_EQ(wrong.nExitStatus, 2);
    EXPECT_THAT(wrong.ErrorLines(),
                ElementsAre("usage: tavpkg [--drive DIR] load PATH...", "       tavpkg [--drive DIR] save PATH... OUT",
                            "       tavpkg apply DOCUMENT PACKAGE..."));
}

// --help answers with the usage. A drive folder that is missing, a plain file or the drive's Data
// folder itself is refused in one line before anything loads, as the game's launcher refuses it.
TEST(Tavpkg, HelpAndADriveFolderThatIsNone)
{
    TestSupport::TempDrive scratch;
    const ToolRun help = TestSupport::RunTool(std::string(TAVPKG_PATH) + " --help", scratch.HostFolder() + "/help");
    EXPECT_EQ(help.nExitStatus, 0);
    EXPECT_EQ(help.sOutput, "usage: tavpkg [--drive DIR] load PATH...\n"
                            "       tavpkg [--drive DIR] save PATH... OUT\n"
                            "       tavpkg apply DOCUMENT PACKAGE...\n");
    EXPECT_THAT(help.sErrors, IsEmpty());

    const std::string sFolder = scratch.HostFolder();
    scratch.WriteFile("file", "x");
    scratch.WriteFile("drive/Data/_packages/_Application_Xbox.xmp", "<tavPackage ContextMask='1'></tavPackage>");
    const std::pair<std::string, std::string> aCases[] = {
        {sFolder + "/none", "tavpkg: the drive folder " + sFolder + "/none does not exist"},
        {sFolder + "/file", "tavpkg: the drive folder " + sFolder + "/file is not a folder"},
        {sFolder + "/drive/Data", "tavpkg: the drive folder " + sFolder +
                                      "/drive/Data lacks the game's data: it holds no Data/_packages/_Application_Xbox.xmp, "
                                      "but is the drive's Data folder itself: name its parent, " + sFolder + "/drive"},
    };
    for (const auto& [sDrive, sLine] : aCases) {
        SCOPED_TRACE(sDrive);
        const ToolRun run = RunTavpkg(sDrive, "load 'Data\\_packages\\_Application_Xbox.xmp'", sFolder + "/run");
        EXPECT_EQ(run.nExitStatus, 2);
        EXPECT_THAT(run.ErrorLines(), ElementsAre(sLine));
        EXPECT_THAT(run.sOutput, IsEmpty());
    }
}

// An object the debug menu saved comes back over the instance it was saved from, under its ID,
// not as a copy beside it.
TEST(Tavpkg, ASavedObjectLoadsBackOverItsInstance)
{
    TestSupport::TempDrive drive;
    drive.WriteFile("Data/Held.xmp", "<tavPackage ContextMask='1'>\n"
                                     "\t<TActivity ID='$00000030'><IsActive>true</IsActive></TActivity>\n"
                                     "</tavPackage>\n");
    drive.WriteFile("Data/Saved.xml", "<tavDocument ContextMask=\"0xffffffff\" Partial=\"true\">\n"
                                      "\t<TActivity ID=\"$00000030\" Context=\"0\">\n"
                                      "\t\t<IsActive>false</IsActive>\n"
                                      "\t</TActivity>\n"
                                      "</tavDocument>\n");
    const ToolRun run = RunTavpkg(drive, "load 'Data\\Held.xmp' 'Data\\Saved.xml'");
    EXPECT_EQ(run.nExitStatus, 0);
    EXPECT_THAT(run.ErrorLines(), IsEmpty());
    EXPECT_THAT(run.sOutput, HasSubstr("\t<TActivity ID=\"$00000030\" Context=\"0\">\n\t\t<IsFinished>false</IsFinished>\n"
                                       "\t\t<IsActive>false</IsActive>\n"));
    EXPECT_EQ(std::string::npos, run.sOutput.find("<TActivity ID=\"$8")) << run.sOutput;
}

// The package that the apply tests put saved objects into, and its instance's document as Save
// Object writes it: every property, those the game moved since the load among them. What the
// menu changed is in the element's "Changed" attribute.
const std::string APPLY_PACKAGE = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<tavPackage ContextMask='1'>\n"
                                  "\t<!-- the switcher -->\n"
                                  "\t<TActivity ID='$00000031'>\n"
                                  "\t\t<IsActive>true</IsActive>\n"
                                  "\t</TActivity>\n"
                                  "\t<TActivity ID='$00000032'>\n"
                                  "\t\t<IsActive>true</IsActive>\n"
                                  "\t\t<Rate>123456.7</Rate>\n"
                                  "\t\t<Place>pos 150m 0 0</Place>\n"
                                  "\t</TActivity>\n"
                                  "</tavPackage>\n";

std::string SavedDocument(const std::string& sChangedAttribute, const std::string& sActive)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<tavDocument ContextMask=\"0xffffffff\" Partial=\"true\">\n"
           "\t<TActivity ID=\"$00000032\" Context=\"0\"" + sChangedAttribute + ">\n"
           "\t\t<IsFinished>true</IsFinished>\n"
           "\t\t<IsActive>" + sActive + "</IsActive>\n"
           "\t\t<Elapsed>3.5</Elapsed>\n"
           "\t\t<Count>7</Count>\n"
           "\t\t<Rate>123457</Rate>\n"
           "\t\t<Place>pos 15000cm 0 0  rot 0  0  0</Place>\n"
           "\t\t<Parent>REF:$80000006</Parent>\n"
           "\t</TActivity>\n"
           "</tavDocument>\n";
}

// The text with its one place of sFrom replaced.
std::string Replaced(std::string sText, const std::string& sFrom, const std::string& sTo)
{
    sText.replace(sText.find(sFrom), sFrom.size(), sTo);
    return sText;
}

// Only what the debug menu changed goes into the package, each value at its place: a value the
// element states where it stands, one it does not after the element's last value that comes
// before it in the class's order. What the game moved, what reads as the same value in another
// form (123457 for 123456.7, a transform with "rot 0 0 0" and its position in centimetres), a
// value stepped and back, and a reference to an instance made at run time are not written; the
// rest of the file stays as it was. The changes are listed at the lines they stand on in the
// written package.
TEST(Tavpkg, ApplyWritesWhatTheDebugMenuChangedAtItsPlace)
{
    struct Case {
        const char* pName;
        std::string sDocument;
        std::string sPackage;            // after the apply
        std::vector<std::string> output; // with "P" for the package's path
        std::vector<std::string> errors; // with "D" for the document's path
    };
    const Case aCases[] = {
        {"nothing changed", SavedDocument(" Changed=\"\"", "false"), APPLY_PACKAGE,
         {"D: the packages hold its values already; nothing is written"}, {}},
        {"one value changed", SavedDocument(" Changed=\"IsActive\"", "false"),
         Replaced(APPLY_PACKAGE, "true</IsActive>\n\t\t<Rate>", "false</IsActive>\n\t\t<Rate>"),
         {"P (8): $00000032: IsActive: true -> false", "P written"}, {}},
        {"values changed to what the package holds in another form", SavedDocument(" Changed=\"Rate Place\"", "true"),
         APPLY_PACKAGE, {"D: the packages hold its values already; nothing is written"}, {}},
        {"values the element does not state", SavedDocument(" Changed=\"Count Elapsed IsFinished\"", "true"),
         Replaced(Replaced(APPLY_PACKAGE, "<TActivity ID='$00000032'>\n",
                           "<TActivity ID='$00000032'>\n\t\t<IsFinished>true</IsFinished>\n"),
                  "true</IsActive>\n\t\t<Rate>", "true</IsActive>\n\t\t<Elapsed>3.5</Elapsed>\n\t\t<Count>7</Count>\n\t\t<Rate>"),
         {"P (8): $00000032: IsFinished: added true", "P (10): $00000032: Elapsed: added 3.5", "P (11): $00000032: Count: added 7",
          "P written"},
         {}},
        {"a reference to an instance made at run time", SavedDocument(" Changed=\"Parent\"", "true"), APPLY_PACKAGE,
         {"D: the packages hold its values already; nothing is written"},
         {"D (10): $00000032: Parent: REF:$80000006 names an instance that the game made at run time; it is not written"}},
        {"no record of the menu's changes", SavedDocument("", "false"),
         Replaced(APPLY_PACKAGE, "true</IsActive>\n\t\t<Rate>", "false</IsActive>\n\t\t<Rate>"),
         {"P (8): $00000032: IsActive: true -> false", "P written"},
         {"D (3): $00000032: no Changed attribute says which values the debug menu changed: only the values that the "
          "package states are compared, and the 4 it does not state are not written"}},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        TestSupport::TempDrive drive;
        const std::string sPackagePath = drive.WriteFile("Held.xmp", APPLY_PACKAGE);
        const std::string sSavedPath = drive.WriteFile("Saved.xml", test.sDocument);
        const ToolRun run = RunApply(drive, sSavedPath, sPackagePath);
        EXPECT_EQ(run.nExitStatus, 0);
        const auto Named = [&](std::vector<std::string> lines) {
            for (std::string& sLine : lines) {
                if (sLine.starts_with("P"))
                    sLine.replace(0, 1, sPackagePath);
                else if (sLine.starts_with("D"))
                    sLine.replace(0, 1, sSavedPath);
            }
            return lines;
        };
        EXPECT_EQ(run.ErrorLines(), Named(test.errors));
        std::string sExpectedOutput;
        for (const std::string& sLine : Named(test.output))
            sExpectedOutput += sLine + "\n";
        EXPECT_EQ(sExpectedOutput, run.sOutput);
        EXPECT_EQ(test.sPackage, drive.ReadFile("Held.xmp"));
    }
}

// An instance that no package given holds is named, and nothing is written.
TEST(Tavpkg, ApplyWritesNothingForAnInstanceNoPackageHoldsOrASavedObjectGivenAsAPackage)
{
    TestSupport::TempDrive drive;
    const std::string sPackagePath = drive.WriteFile("Held.xmp", APPLY_PACKAGE);
    const std::string sOther = drive.WriteFile("Other.xml", "<tavDocument Partial=\"true\">\n"
                                                            "\t<TActivity ID=\"$00000033\"><IsActive>true</IsActive></TActivity>\n"
                                                            "\t<TActivity ID=\"$00000031\"><IsActive>false</IsActive></TActivity>\n"
                                                            "</tavDocument>\n");
    const ToolRun unknown = RunApply(drive, sOther, sPackagePath);
    EXPECT_EQ(unknown.nExitStatus, 1);
    EXPECT_THAT(unknown.ErrorLines(),
                ElementsAre(sOther + " (2): $00000033: no package given holds an instance of this ID; it is not applied"));
    EXPECT_THAT(unknown.sOutput, IsEmpty());
    EXPECT_EQ(APPLY_PACKAGE, drive.ReadFile("Held.xmp"));

    // Two saved objects at once, as a glob of the drive's documents gives them: the second is
    // no package to write into.
    const std::string sSaved = drive.WriteFile("Saved.xml", SavedDocument(" Changed=\"IsActive\"", "false"));
    const ToolRun twoSaved = RunTavpkg(drive.HostFolder(), "apply '" + sSaved + "' '" + sOther + "' '" + sPackagePath + "'",
                                       drive.HostFolder());
    EXPECT_EQ(twoSaved.nExitStatus, 1);
    EXPECT_THAT(twoSaved.ErrorLines(), ElementsAre(sOther + ": a saved object, not a package: apply takes one saved "
                                                            "object, then the packages; nothing is written"));
    EXPECT_EQ(APPLY_PACKAGE, drive.ReadFile("Held.xmp"));
}

// UTF-16LE with a byte-order mark, as Notepad saves "Unicode".
std::string Utf16(const std::string& sText)
{
    std::string sWide = "\xFF\xFE";
    for (char c : sText)
        sWide += std::string{c, '\0'};
    return sWide;
}

// A package keeps its encoding and its line ends, the changed and added lines theirs too; one that
// could not be written as it is encoded is refused by name and left byte for byte.
TEST(Tavpkg, ApplyKeepsThePackagesEncodingAndLineEnds)
{
    const auto WithCrlf = [](const std::string& sText) {
        std::string sCrlf;
        for (char c : sText)
            sCrlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return sCrlf;
    };
    const std::string sUtf16Package = Replaced(APPLY_PACKAGE, "utf-8", "UTF-16");
    const std::string sChanged = SavedDocument(" Changed=\"IsActive Elapsed\"", "false");
    const auto Applied = [](const std::string& sPackage) {
        return Replaced(sPackage, "true</IsActive>\n\t\t<Rate>", "false</IsActive>\n\t\t<Elapsed>3.5</Elapsed>\n\t\t<Rate>");
    };
    struct Case {
        const char* pName;
        std::string sPackage;
        std::string sAfter; // empty: refused, left as it was
        std::string sRefusal;
    };
    const Case aCases[] = {
        {"CRLF", WithCrlf(APPLY_PACKAGE), WithCrlf(Applied(APPLY_PACKAGE)), ""},
        {"UTF-16", Utf16(sUtf16Package), Utf16(Applied(sUtf16Package)), ""},
        {"UTF-16 with a byte left over", Utf16(sUtf16Package) + "x", "",
         ": its UTF-16 holds what is no character (a lone surrogate or a byte left over); it cannot be written as it is, "
         "and nothing is written"},
        {"Latin-1", Replaced(APPLY_PACKAGE, "utf-8", "ISO-8859-1"), "",
         ": declared in ISO-8859-1, which apply does not write (UTF-8 or UTF-16 only); nothing is written"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        TestSupport::TempDrive drive;
        const std::string sPackagePath = drive.WriteFile("Held.xmp", test.sPackage);
        const std::string sSavedPath = drive.WriteFile("Saved.xml", sChanged);
        const ToolRun run = RunApply(drive, sSavedPath, sPackagePath);
        if (test.sAfter.empty()) {
            EXPECT_EQ(run.nExitStatus, 1);
            EXPECT_THAT(run.ErrorLines(), ElementsAre(sPackagePath + test.sRefusal));
            EXPECT_EQ(test.sPackage, drive.ReadFile("Held.xmp"));
        } else {
            EXPECT_EQ(run.nExitStatus, 0);
            EXPECT_THAT(run.ErrorLines(), IsEmpty());
            EXPECT_EQ(test.sAfter, drive.ReadFile("Held.xmp"));
        }
    }
}

// A package that cannot be written whole is left as it was, and no change is listed as made.
TEST(Tavpkg, ApplyLeavesAPackageItCannotWriteWholeAsItWas)
{
    TestSupport::TempDrive drive;
    // Longer than the limit, which leaves the tool's lines room.
    const std::string sPackage = Replaced(APPLY_PACKAGE, "the switcher", std::string(6000, 'x').insert(0, "the switcher "));
    const std::string sPackagePath = drive.WriteFile("Held.xmp", sPackage);
    const std::string sSavedPath = drive.WriteFile("Saved.xml", SavedDocument(" Changed=\"IsActive\"", "false"));
    ToolRun run{};
    {
        const TestSupport::FileSizeLimit limit(4096);
        run = RunApply(drive, sSavedPath, sPackagePath);
    }
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_THAT(run.ErrorLines(), ElementsAre(sPackagePath + ": cannot be written (File too large); it is left as it was"));
    EXPECT_THAT(run.sOutput, IsEmpty());
    EXPECT_EQ(sPackage, drive.ReadFile("Held.xmp"));
}

// The demo's packages, named as the game names them, in the order in which it loads them.
const std::string DEMO_PACKAGES = "'Data\\_packages\\_Application_Xbox.xmp' 'Data\\_packages\\_Game.xmp' "
                                  "'Data\\_packages\\_Level01.xmp'";

// Loaded in the game's order, the demo's packages find what they refer to and what the game set
// up before them: not one line.
TEST(Tavpkg, LoadsTheDemoPackagesInTheGamesOrderWithoutALine)
{
    TestSupport::TempDrive scratch;
    const ToolRun run = RunTavpkg(DEMO_DRIVE_FOLDER, "load " + DEMO_PACKAGES, scratch.HostFolder());
    EXPECT_EQ(run.nExitStatus, 0);
    EXPECT_THAT(run.ErrorLines(), IsEmpty());
    EXPECT_THAT(run.sOutput, HasSubstr("<TApplication ID=\"Dravelin.Application\" Context=\"0\">\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("<TGameLevelData ID=\"LevelData.Level01\""));
}

// The demo data in a drive of the test's own, for a designer's edits.
class TavpkgOnDemoData : public testing::Test {
protected:
    void SetUp() override { RestoreDemoData(); }

    // The demo data as it was built, in place of what a case of a table changed.
    void RestoreDemoData() const
    {
        const std::filesystem::path data = std::filesystem::path(m_Drive.HostFolder()) / "Data";
        std::filesystem::remove_all(data);
        std::filesystem::copy(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data", data, std::filesystem::copy_options::recursive);
    }

    // Replaces the one place of the text in the package, as a designer edits it.
    void Edit(const char* pPackage, const std::string& sFrom, const std::string& sTo) const
    {
        const std::string sFile = std::string("Data/_packages/") + pPackage;
        std::string sText = m_Drive.ReadFile(sFile);
        const size_t nAt = sText.find(sFrom);
        ASSERT_NE(nAt, std::string::npos) << sFrom;
        ASSERT_EQ(sText.find(sFrom, nAt + 1), std::string::npos) << sFrom;
        sText.replace(nAt, sFrom.size(), sTo);
        m_Drive.WriteFile(sFile, sText);
    }

    ToolRun LoadDemo() const { return RunTavpkg(m_Drive, "load " + DEMO_PACKAGES); }

    // The number of the line on which the text first stands in the package.
    std::string LineNumberOf(const char* pPackage, const std::string& sText) const
    {
        const std::string sPackage = m_Drive.ReadFile(std::string("Data/_packages/") + pPackage);
        const size_t nAt = sPackage.find(sText);
        EXPECT_NE(nAt, std::string::npos) << sText;
        const auto nLine = std::count(sPackage.begin(), sPackage.begin() + static_cast<std::ptrdiff_t>(nAt), '\n') + 1;
        return std::to_string(nLine);
    }

    // "D:\Data\_packages\PACKAGE (LINE)" of the line on which the text first stands in the package.
    std::string PackageLineOf(const char* pPackage, const std::string& sText) const
    {
        return std::string("D:\\Data\\_packages\\") + pPackage + " (" + LineNumberOf(pPackage, sText) + ")";
    }

    using TEdits = std::vector<std::pair<std::string, std::string>>;

    // The instance's element as a load left it, saved as Save Object saves it, with the menu's
    // list of changes and the edits.
    static std::string SavedObject(const std::string& sLoaded, const std::string& sClass, const std::string& sId,
                                   const std::string& sChanged, const TEdits& edits)
    {
        const size_t nBegin = sLoaded.find("\t<" + sClass + " ID=\"" + sId + "\"");
        const std::string sEnd = "\t</" + sClass + ">\n";
        const size_t nEnd = sLoaded.find(sEnd, nBegin);
        EXPECT_NE(nBegin, std::string::npos) << sId;
        std::string sElement = sLoaded.substr(nBegin, nEnd + sEnd.size() - nBegin);
        sElement.insert(sElement.find('>'), " Changed=\"" + sChanged + "\"");
        for (const auto& [sFrom, sTo] : edits) {
            EXPECT_NE(sElement.find(sFrom), std::string::npos) << sFrom;
            if (sElement.find(sFrom) != std::string::npos)
                sElement.replace(sElement.find(sFrom), sFrom.size(), sTo);
        }
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tavDocument ContextMask=\"0xffffffff\" Partial=\"true\">\n" +
               sElement + "</tavDocument>\n";
    }

    TestSupport::TempDrive m_Drive;
};

// The README's flow on the demo's packages: objects saved as Save Object saves them, with what the
// game moved since the load (a transform, a flow position, a reference to an instance made at run
// time) and one value changed in the menu or none. Applied to the packages, each changes at most
// its one value's line, and the packages load as before.
TEST_F(TavpkgOnDemoData, SavedObjectsGoBackWithOnlyTheirChangedValues)
{
    const ToolRun loaded = LoadDemo();
    ASSERT_EQ(loaded.nExitStatus, 0);
    const auto Saved = [&loaded](const std::string& sClass, const std::string& sId, const std::string& sChanged,
                                 const TEdits& edits) { return SavedObject(loaded.sOutput, sClass, sId, sChanged, edits); };
    struct Case {
        const char* pName;
        std::string sDocument;
        const char* pPackage;
        std::string sFrom; // the package's one line that changes; empty: none
        std::string sTo;
    };
    const Case aCases[] = {
        {"the flow marker unchanged",
         Saved("TFlowMarker", "GamePlaneFlowMarker", "", {{"<Speed>0.85</Speed>", "<Speed>0.85</Speed>\n\t\t<FlowPosition>712.5</FlowPosition>"}}),
         "_Game.xmp", "", ""},
        {"the fighter's DeadTime",
         Saved("TFighterActor", "Fighter1.Game", "DeadTime",
               {{"<DeadTime>1</DeadTime>", "<DeadTime>1.3</DeadTime>"}, {"<LocalTransform>identity", "<LocalTransform>pos 150.626m 2m 0m  rot -7.97  -10.033  10.167"}}),
         // After the last value the element states of those before it in the class's order.
         "_Game.xmp", "\t\t<PlayerIndex>0</PlayerIndex>\n", "\t\t<PlayerIndex>0</PlayerIndex>\n\t\t<DeadTime>1.3</DeadTime>\n"},
        {"the game camera's FOV",
         Saved("TSceneCamera", "GameCamera.Game", "FOV", {{"<FOV>60</FOV>", "<FOV>65</FOV>"}}), "_Game.xmp",
         "<LocalTransform>pos 0m 0m -0.75m</LocalTransform>\n\t\t<FOV>60</FOV>",
         "<LocalTransform>pos 0m 0m -0.75m</LocalTransform>\n\t\t<FOV>65</FOV>"},
        {"the game camera's transform, named but as it was",
         Saved("TSceneCamera", "GameCamera.Game", "LocalTransform", {}), "_Game.xmp", "", ""},
        {"the mid-boss with instances made at run time",
         Saved("TMidbossActor", "Midboss.Level01", "", {{"<Health>60</Health>", "<Health>12</Health>"}}), "_Level01.xmp", "", ""},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        RestoreDemoData();
        const std::string sBefore = m_Drive.ReadFile(std::string("Data/_packages/") + test.pPackage);
        const std::string sSaved = m_Drive.WriteFile("Saved.xml", test.sDocument);
        std::string sPackages;
        for (const char* pPackage : {"_Application_Xbox.xmp", "_Game.xmp", "_Level01.xmp"})
            sPackages += " '" + m_Drive.HostFolder() + "/Data/_packages/" + pPackage + "'";
        const ToolRun apply = RunTavpkg(m_Drive.HostFolder(), "apply '" + sSaved + "'" + sPackages, m_Drive.HostFolder() + "/apply");
        EXPECT_EQ(apply.nExitStatus, 0);
        EXPECT_THAT(apply.ErrorLines(), IsEmpty());
        const std::string sAfter = m_Drive.ReadFile(std::string("Data/_packages/") + test.pPackage);
        if (test.sFrom.empty()) {
            EXPECT_EQ(sBefore, sAfter);
            EXPECT_THAT(apply.sOutput, HasSubstr("nothing is written"));
        } else {
            EXPECT_EQ(Replaced(sBefore, test.sFrom, test.sTo), sAfter);
        }
        const ToolRun load = LoadDemo();
        EXPECT_EQ(load.nExitStatus, 0);
        EXPECT_THAT(load.ErrorLines(), IsEmpty());
    }
}

// The package in the form the design's package writer gives: every name its tavIdName lines bind
// written as the id it binds, and the lines left out.
std::string WithNumericIds(std::string sText)
{
    const std::string sLead = "<tavIdName Name=\"";
    std::vector<std::pair<std::string, std::string>> names;
    for (size_t nAt = sText.find(sLead); nAt != std::string::npos; nAt = sText.find(sLead)) {
        const size_t nName = nAt + sLead.size();
        const size_t nValue = sText.find("\" Value=\"", nName);
        const size_t nLineEnd = sText.find('\n', nAt);
        names.emplace_back(sText.substr(nName, nValue - nName), sText.substr(nValue + 9, sText.find('"', nValue + 9) - nValue - 9));
        sText.erase(sText.rfind('\n', nAt) + 1, nLineEnd - sText.rfind('\n', nAt));
    }
    for (const auto& [sName, sValue] : names)
        for (const std::string& sForm : {"ID=\"" + sName + "\"", "REF:" + sName + "<", "REF:" + sName + ";"})
            for (size_t nAt = sText.find(sForm); nAt != std::string::npos; nAt = sText.find(sForm, nAt + 1))
                sText.replace(nAt + sForm.find(sName), sName.size(), sValue);
    return sText;
}

// A package that tavpkg saved loads: the application package saved alone keeps its names, search
// paths and context mask, and in place of its source the packages load as before. The three
// packages saved into one file hold what the packages made, and load without a line, as tavpkg
// writes it and in the design's numeric form.
TEST_F(TavpkgOnDemoData, APackageTavpkgSavedLoads)
{
    const ToolRun save = RunTavpkg(m_Drive, "save 'Data\\_packages\\_Application_Xbox.xmp' '" + m_Drive.HostFolder() + "/App.xmp'");
    EXPECT_EQ(save.nExitStatus, 0);
    EXPECT_THAT(save.ErrorLines(), IsEmpty());
    const std::string sApplication = m_Drive.ReadFile("App.xmp");
    EXPECT_THAT(sApplication, HasSubstr("<tavPackage ContextMask=\"0x00000001\">\n\t<SearchPaths>\n\t\t<Path>Data\\Game\\Waves\\</Path>\n"));
    EXPECT_THAT(sApplication, HasSubstr("\t<TApplication ID=\"Dravelin.Application\" Context=\"0\">\n"));
    EXPECT_THAT(sApplication, HasSubstr("\t<tavIdName Name=\"SoundMgr.Application\" Value=\"$06DAA5B8\"></tavIdName>\n"));
    m_Drive.WriteFile("Data/_packages/_Application_Xbox.xmp", sApplication);
    const ToolRun load = LoadDemo();
    EXPECT_EQ(load.nExitStatus, 0);
    EXPECT_THAT(load.ErrorLines(), IsEmpty());

    const ToolRun saveAll = RunTavpkg(m_Drive, "save " + DEMO_PACKAGES + " '" + m_Drive.HostFolder() + "/All.xmp'");
    EXPECT_EQ(saveAll.nExitStatus, 0);
    EXPECT_THAT(saveAll.ErrorLines(), IsEmpty());
    const std::string sAll = m_Drive.ReadFile("All.xmp");
    // Nothing that the game made as the packages loaded (the level's models, the animation
    // mixers), under ids of its run's or none, and nothing that names it.
    EXPECT_THAT(sAll, Not(HasSubstr("\"$8")));
    EXPECT_THAT(sAll, Not(HasSubstr("REF:$8")));
    EXPECT_THAT(sAll, Not(HasSubstr("ID=\"NULL\"")));
    m_Drive.WriteFile("Numeric.xmp", WithNumericIds(sAll));
    EXPECT_THAT(m_Drive.ReadFile("Numeric.xmp"), Not(HasSubstr("tavIdName")));
    for (const char* pSaved : {"All.xmp", "Numeric.xmp"}) {
        SCOPED_TRACE(pSaved);
        const ToolRun loadAll = RunTavpkg(m_Drive, std::string("load '") + m_Drive.HostFolder() + "/" + pSaved + "'");
        EXPECT_EQ(loadAll.nExitStatus, 0);
        EXPECT_THAT(loadAll.ErrorLines(), IsEmpty());
    }
}

TEST_F(TavpkgOnDemoData, OneMistakeGivesItsOneLine)
{
    Edit("_Game.xmp", "<FOV>90</FOV>", "<FOV>ninety</FOV>");
    const ToolRun run = LoadDemo();
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_THAT(run.ErrorLines(),
                ElementsAre("D:\\Data\\_packages\\_Game.xmp (65): HUDCamera.Game: FOV: \"ninety\" is not a valid property value"));
}

// A fighter the debug menu saved loads back over the demo's fighter, which is in the level's
// collision soup already.
TEST_F(TavpkgOnDemoData, ASavedFighterLoadsBackOverItsActor)
{
    m_Drive.WriteFile("Data/Fighter1.Game.xml_checkout",
                      "<tavDocument ContextMask=\"0xffffffff\" Partial=\"true\">\n"
                      "\t<TFighterActor ID=\"Fighter1.Game\" Context=\"1\">\n"
                      "\t\t<CollisionObject>REF:Fighter1.Sphere</CollisionObject>\n"
                      "\t\t<NumLivesLeft>2</NumLivesLeft>\n"
                      "\t</TFighterActor>\n"
                      "</tavDocument>\n");
    const ToolRun run = RunTavpkg(m_Drive, "load " + DEMO_PACKAGES + " 'Data\\Fighter1.Game.xml_checkout'");
    EXPECT_EQ(run.nExitStatus, 0);
    EXPECT_THAT(run.ErrorLines(), IsEmpty());
    const size_t nFighter = run.sOutput.find("<TFighterActor ID=\"Fighter1.Game\"");
    ASSERT_NE(nFighter, std::string::npos);
    EXPECT_THAT(run.sOutput.substr(nFighter, run.sOutput.find("</TFighterActor>", nFighter) - nFighter),
                HasSubstr("<NumLivesLeft>2</NumLivesLeft>"));
}

// A saved object of an instance that the game made as it ran carries that run's ID, which names
// another instance here, or none: it is named before anything is read, and the file is not loaded.
TEST_F(TavpkgOnDemoData, ASavedObjectThatTheGameMadeAsItRanIsNamedAndNotLoaded)
{
    m_Drive.WriteFile("Data/LevelClock.xml_checkout", "<tavDocument ContextMask=\"0xffffffff\" Partial=\"true\">\n"
                                                      "\t<TClock ID=\"$80000006\" Context=\"1\">\n"
                                                      "\t\t<TotalTime>5</TotalTime>\n"
                                                      "\t</TClock>\n"
                                                      "</tavDocument>\n");
    const ToolRun run = RunTavpkg(m_Drive, "load " + DEMO_PACKAGES + " 'Data\\LevelClock.xml_checkout'");
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_THAT(run.ErrorLines(), ElementsAre("D:\\Data\\LevelClock.xml_checkout (2): $80000006: a TClock that the game made "
                                            "as it ran, in no package: a saved object of it cannot be read back over it; "
                                            "the file is not loaded"));
    EXPECT_THAT(run.sOutput, Not(HasSubstr("<TotalTime>5</TotalTime>")));
}

// A saved object holds, by the game's run's ids, instances that the game made as it ran (the
// mid-boss's animation mixers among its sub-activities), which in the tool's run are other
// instances, or none: each such value is told of at its line and not read, the instance keeps
// what it holds, and the rest of the object reads back.
TEST_F(TavpkgOnDemoData, ASavedObjectsReferencesToWhatTheGameMadeAsItRanAreNotFollowed)
{
    const ToolRun loaded = LoadDemo();
    ASSERT_EQ(loaded.nExitStatus, 0);
    const std::string sDocument =
        SavedObject(loaded.sOutput, "TMidbossActor", "Midboss.Level01", "Health", {{"<Health>60</Health>", "<Health>12</Health>"}});
    m_Drive.WriteFile("Data/Midboss.Level01.xml_checkout", sDocument);
    std::vector<testing::Matcher<std::string>> warnings;
    int nLine = 1;
    for (size_t nAt = 0; nAt < sDocument.size(); nAt = sDocument.find('\n', nAt) + 1, ++nLine)
        if (const size_t nRef = sDocument.find("REF:$8", nAt); nRef < sDocument.find('\n', nAt))
            warnings.push_back(testing::AllOf(
                testing::StartsWith("D:\\Data\\Midboss.Level01.xml_checkout (" + std::to_string(nLine) +
                                    "): WARNING: Midboss.Level01: "),
                HasSubstr(": " + sDocument.substr(nRef, 13) + " is an instance that the game made as it ran"),
                testing::EndsWith(" is left as it is")));
    ASSERT_THAT(warnings, testing::SizeIs(testing::Ge(2u)));

    const ToolRun run = RunTavpkg(m_Drive, "load " + DEMO_PACKAGES + " 'Data\\Midboss.Level01.xml_checkout'");
    EXPECT_EQ(run.nExitStatus, 0);
    EXPECT_THAT(run.ErrorLines(), ElementsAreArray(warnings));
    const std::string sBefore = SavedObject(loaded.sOutput, "TMidbossActor", "Midboss.Level01", "", {});
    const std::string sAfter = SavedObject(run.sOutput, "TMidbossActor", "Midboss.Level01", "", {});
    EXPECT_EQ(Replaced(sBefore, "<Health>60</Health>", "<Health>12</Health>"), sAfter);
}

// A value that reads only in part is told of, and loads; white space around values is none of
// the designer's mistakes.
TEST_F(TavpkgOnDemoData, AValueThatReadsInPartIsToldOfAndBlanksAreNoMistake)
{
    Edit("_Game.xmp", "<FOV>90</FOV>", "<FOV>90,5</FOV>");
    Edit("_Game.xmp", "<IsEnabled>true</IsEnabled>", "<IsEnabled> true </IsEnabled>");
    Edit("_Game.xmp", "<Path>Data\\Game\\Models\\Rocket.dff</Path>", "<Path> Data\\Game\\Models\\Rocket.dff </Path>");
    const ToolRun run = LoadDemo();
    EXPECT_EQ(run.nExitStatus, 0);
    EXPECT_THAT(run.ErrorLines(), ElementsAre("D:\\Data\\_packages\\_Game.xmp (65): WARNING: HUDCamera.Game: FOV: \"90,5\" "
                                              "reads as 90; \",5\" is left unread"));
}

// A left-out end tag is named where it opened. The package, no well-formed XML, is not loaded in
// part: nothing more is said of it, and the game would go no further.
TEST_F(TavpkgOnDemoData, ALeftOutEndTagIsNamedWhereItOpened)
{
    Edit("_Game.xmp", "<FarClippingPlane>2000</FarClippingPlane>\n\t</TSceneCamera>\n", "<FarClippingPlane>2000</FarClippingPlane>\n");
    // The parser finds the camera still open at the package's own end tag.
    const std::string sReport = "'D:\\Data\\_packages\\_Game.xmp' mismatched tag at line " +
                                LineNumberOf("_Game.xmp", "</tavPackage>") + " the end tag of <TSceneCamera>, opened at line " +
                                LineNumberOf("_Game.xmp", "<TSceneCamera ID=\"GameCamera.Game\"") +
                                ", is missing or misspelt";
    const ToolRun run = LoadDemo();
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_THAT(run.ErrorLines(), ElementsAre(HasSubstr(sReport)));
}

// A designer's edits of the packages, each told at its own line in the designer's words: a class
// name in another case is read wherever it stands; a name given to an instance without its
// binding is told once with the line that binds it; a line of the level package keeps its place,
// led by none of the line that names the package; an instance moved into the game package with
// the level's context kept is named where it stands when the level's load destroys it; an ID
// given in both packages names both places. Warnings alone leave the packages loadable.
TEST_F(TavpkgOnDemoData, ADesignersEditsAreToldAtTheirOwnLines)
{
    const auto bindingLine = [](const char* pName) {
        char sId[16];
        std::snprintf(sId, sizeof(sId), "$%08" PRIX32, StaticNameId(pName));
        return std::string(": \"") + pName + "\" is not a name this package binds: add <tavIdName Name=\"" + pName +
               "\" Value=\"" + sId + "\"></tavIdName> before the instances (an id no other name has)";
    };
    // The level package's lines, as the game level names the package ("data\_packages\...").
    const auto LevelLineOf = [this](const std::string& sText) {
        std::string sPackageLine = PackageLineOf("_Level01.xmp", sText);
        return sPackageLine.replace(sPackageLine.find("\\Data\\"), 6, "\\data\\");
    };
    // "(LINE)" of the text in the package.
    const auto LineOf = [this](const char* pPackage, const std::string& sText) {
        const std::string sPackageLine = PackageLineOf(pPackage, sText);
        return sPackageLine.substr(sPackageLine.rfind('('));
    };
    const std::string sTrigger = "\t<TFlowSplineTrigger ID=\"Wave1.Trigger\" Context=\"2\">\n\t\t<Position>0.05</Position>\n"
                                 "\t</TFlowSplineTrigger>\n";
    const std::string sTriggerName = "\t<tavIdName Name=\"Wave1.Trigger\" Value=\"$08EC3F6B\"></tavIdName>\n";
    const std::string sGameEnd = "</tavPackage>";
    struct Case {
        const char* pName;
        std::function<void()> fnEdit;
        // The lines told, each a package's line and what follows it: the first, or all.
        std::function<std::vector<std::string>()> fnLines;
        bool bAllLines;
    };
    const Case aCases[] = {
        {"the first HUD body's class in another case",
         [this] {
             Edit("_Game.xmp", "<TSceneHUDBody ID=\"HUD1.Backdrop\"", "<TSceneHudBody ID=\"HUD1.Backdrop\"");
             Edit("_Game.xmp", "<LocalTransform>pos 0.788m 0.657m 1m  scale 0.5 0.5 0.5</LocalTransform>\n\t</TSceneHUDBody>",
                  "<LocalTransform>pos 0.788m 0.657m 1m  scale 0.5 0.5 0.5</LocalTransform>\n\t</TSceneHudBody>");
         },
         [] { return std::vector<std::string>(); }, true},
        {"a later fighter's class in another case",
         [this] {
             Edit("_Game.xmp", "<TFighterActor ID=\"Fighter2.Game\"", "<TFighteractor ID=\"Fighter2.Game\"");
             Edit("_Game.xmp", "<IsEnabled>false</IsEnabled>\n\t</TFighterActor>", "<IsEnabled>false</IsEnabled>\n\t</TFighteractor>");
         },
         [] { return std::vector<std::string>(); }, true},
        {"a wave copied under names that are not bound",
         [this, sTrigger] {
             std::string sWave3 = sTrigger;
             sWave3.replace(sWave3.find("Wave1"), 5, "Wave3");
             sWave3 += "\t<TWaveSpawner ID=\"Wave3.Spawner\" Context=\"2\">\n\t\t<WaveCategory>REF:CAT_Wave1</WaveCategory>\n"
                       "\t\t<PickupSpawner>REF:Standard.PickupSpawner</PickupSpawner>\n\t\t<OnStart>\n\t\t\t<Delegate>\n"
                       "\t\t\t\t<Object>REF:Wave3.Spawner</Object>\n\t\t\t\t<Method>TWaveSpawner.OnStart</Method>\n"
                       "\t\t\t</Delegate>\n\t\t\t<Subscriptions>\n"
                       "\t\t\t\t<Event>REF:Wave3.Trigger;TFlowSplineTrigger.Trigger</Event>\n\t\t\t</Subscriptions>\n"
                       "\t\t</OnStart>\n\t</TWaveSpawner>\n";
             Edit("_Level01.xmp", sTrigger, sTrigger + sWave3);
             Edit("_Level01.xmp", "<Item>REF:Wave1.Trigger</Item>", "<Item>REF:Wave1.Trigger</Item><Item>REF:Wave3.Trigger</Item>");
         },
         [LevelLineOf, bindingLine] {
             return std::vector<std::string>{
                 LevelLineOf("<TFlowSplineTrigger ID=\"Wave3.Trigger\"") + bindingLine("Wave3.Trigger"),
                 LevelLineOf("<TWaveSpawner ID=\"Wave3.Spawner\"") + bindingLine("Wave3.Spawner")};
         },
         true},
        {"a property that the level's trigger does not have",
         [this, sTrigger] {
             std::string sColoured = sTrigger;
             sColoured.insert(sColoured.find("\t</TFlowSplineTrigger>"), "\t\t<Colour>red</Colour>\n");
             Edit("_Level01.xmp", sTrigger, sColoured);
         },
         [LevelLineOf] {
             return std::vector<std::string>{LevelLineOf("<Colour>red</Colour>") +
                                             ": WARNING: Wave1.Trigger: Colour is no property of TFlowSplineTrigger; it is "
                                             "ignored"};
         },
         true},
        {"a level's trigger moved into the game package with its context",
         [this, sTrigger, sTriggerName, sGameEnd] {
             Edit("_Level01.xmp", sTriggerName, "");
             Edit("_Level01.xmp", sTrigger, "");
             Edit("_Game.xmp", sGameEnd, sTriggerName + sTrigger + sGameEnd);
         },
         [this] {
             return std::vector<std::string>{PackageLineOf("_Game.xmp", "<TFlowSplineTrigger ID=\"Wave1.Trigger\"") +
                                             ": Wave1.Trigger (Context 2) is destroyed when _Level01.xmp "
                                             "loads, which replaces context 2: an instance of context 2 belongs in that package"};
         },
         false},
        {"a level's spawner copied into the game package",
         [this, sGameEnd] {
             Edit("_Game.xmp", sGameEnd,
                  "\t<tavIdName Name=\"Wave1.Spawner\" Value=\"$6F3B873F\"></tavIdName>\n"
                  "\t<TWaveSpawner ID=\"Wave1.Spawner\" Context=\"1\"></TWaveSpawner>\n" + sGameEnd);
         },
         [LevelLineOf, LineOf] {
             return std::vector<std::string>{LevelLineOf("<TWaveSpawner ID=\"Wave1.Spawner\"") +
                                             ": Wave1.Spawner is the ID of the TWaveSpawner at _Game.xmp " +
                                             LineOf("_Game.xmp", "<TWaveSpawner ID=\"Wave1.Spawner\"") +
                                             " too: one ID names one instance in all the packages; give one of them another ID"};
         },
         false},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        RestoreDemoData();
        test.fnEdit();
        const std::vector<std::string> lines = test.fnLines();
        const ToolRun run = LoadDemo();
        const bool bWarningsAlone = std::all_of(lines.begin(), lines.end(), [](const std::string& sLine) {
            return sLine.find(": WARNING: ") != std::string::npos;
        });
        EXPECT_EQ(run.nExitStatus, bWarningsAlone ? 0 : 1);
        if (test.bAllLines)
            EXPECT_EQ(run.ErrorLines(), lines);
        else
            EXPECT_THAT(run.ErrorLines(), testing::Contains(lines[0]));
    }
}

// A file that a package names and the game refuses while it loads the packages: the game's own
// line, led by the package line that named the file, and exit status 1. A file that is not there
// is named by the package reader, as it reads the line, before anything looks for it.
TEST_F(TavpkgOnDemoData, AFileTheGameRefusesIsToldAtThePackageLineThatNamedIt)
{
    struct Case {
        const char* pName;
        const char* pPackage;
        const char* pNamingText; // the package's text that names the file
        std::function<void(const TestSupport::TempDrive&)> fnMistake;
        std::string sLine;       // the line after the package line
    };
    const Case aCases[] = {
        {"a sound misspelt", "_Application_Xbox.xmp", "<FileName>data\\sound\\Music01.ogg</FileName>",
         [this](const TestSupport::TempDrive&) {
             Edit("_Application_Xbox.xmp", "sound\\Music01.ogg", "sound\\Music1.ogg");
         },
         "Music01.SoundSample: Filename: File D:\\data\\sound\\Music1.ogg not found"},
        {"a sound of six channels", "_Application_Xbox.xmp", "<FileName>data\\sound\\Music01.ogg</FileName>",
         [](const TestSupport::TempDrive& drive) {
             drive.WriteFile("Data/Sound/Music01.ogg",
                             SoundTools::EncodeOggVorbis(SoundTools::SineFrames(6, 22050, 2205, 440.0, 0.5), 6, 22050));
         },
         "Audio kit: cannot load 'D:\\data\\sound\\Music01.ogg': it has 6 channels; only mono and stereo play"},
        {"a model's texture that is nowhere", "_Game.xmp", "<Path>Data\\Game\\HUD\\HUDSlider.dff</Path>",
         [](const TestSupport::TempDrive& drive) {
             std::filesystem::remove(drive.HostFolder() + "/Data/Game/HUD/Textures/Slider.bmp");
         },
         "RwTextureStreamRead: D:\\Data\\Game\\HUD\\HUDSlider.dff: the texture \"Slider\" is not in the current "
         "texture dictionary, and there is no image Slider.bmp in D:\\Data\\Game\\Enemies\\Textures\\ or "
         "D:\\Data\\Game\\HUD\\Textures\\"},
        {"a model path naming a file of another kind", "_Game.xmp", "<Path>Data\\Game\\Models\\Fighter.dff</Path>",
         [this](const TestSupport::TempDrive& drive) {
             Edit("_Game.xmp", "Models\\Fighter.dff", "Models\\Fighter.obj");
             drive.WriteFile("Data/Game/Models/Fighter.obj", "# Wavefront\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
         },
         "_rwStreamReadChunkHeader: D:\\Data\\Game\\Models\\Fighter.obj: chunk 0x61572023 at offset 0 claims "
         "1919313270 bytes, but the stream holds only 32 after its header"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        RestoreDemoData();
        const std::string sPackageLine = PackageLineOf(test.pPackage, test.pNamingText);
        test.fnMistake(m_Drive);
        const ToolRun run = LoadDemo();
        EXPECT_EQ(run.nExitStatus, 1);
        ASSERT_FALSE(run.ErrorLines().empty());
        EXPECT_EQ(run.ErrorLines()[0], sPackageLine + ": " + test.sLine);
    }
}

// Each file refused is laid at the line of the instance that was loading it, though two lines
// name the same file; a model that does not read is named by its file from the first line on.
TEST_F(TavpkgOnDemoData, EachRefusalIsToldAtTheLineOfItsOwnInstance)
{
    std::filesystem::remove(m_Drive.HostFolder() + "/Data/Game/Weapons/RocketMarker.png");
    const std::string sModel = m_Drive.ReadFile("Data/Game/Models/Fighter.dff");
    m_Drive.WriteFile("Data/Game/Models/Fighter.dff", sModel.substr(0, 300));
    const std::string sMarker1 = PackageLineOf("_Game.xmp", "<TScreenRectangle ID=\"Fighter1.RocketMarker\"");
    const std::string sMarker2 = PackageLineOf("_Game.xmp", "<TScreenRectangle ID=\"Fighter2.RocketMarker\"");
    const std::string sModelLine = PackageLineOf("_Game.xmp", "<Path>Data\\Game\\Models\\Fighter.dff</Path>");
    // The texture file names stand on the line after their instance's.
    const auto NextLine = [](const std::string& sPackageLine) {
        const size_t nOpen = sPackageLine.rfind('(');
        return sPackageLine.substr(0, nOpen + 1) + std::to_string(std::stoi(sPackageLine.substr(nOpen + 1)) + 1) + ")";
    };
    const ToolRun run = LoadDemo();
    EXPECT_EQ(run.nExitStatus, 1);
    const std::string sMarkerLine = ": Device: cannot read the texture file D:\\Data\\Game\\Weapons\\RocketMarker.png";
    EXPECT_THAT(run.ErrorLines(), testing::IsSupersetOf({NextLine(sMarker1) + sMarkerLine, NextLine(sMarker2) + sMarkerLine}));
    const std::string sCut = sModelLine + ": _rwStreamReadChunkHeader: D:\\Data\\Game\\Models\\Fighter.dff: chunk 0x10 at "
                                          "offset 0 claims ";
    EXPECT_THAT(run.ErrorLines(), testing::Contains(testing::StartsWith(sCut)));
    EXPECT_THAT(run.ErrorLines(), testing::Contains(sModelLine + ": Fighter.ClumpAsset: Path: The model file "
                                                                 "\"D:\\Data\\Game\\Models\\Fighter.dff\" holds no model"));
    // The kit's error is not repeated by the assertion that the graphics layer makes of it.
    EXPECT_THAT(run.sErrors, Not(HasSubstr("Graphics.cpp")));
}

// A package that cannot be read ends the game with its line alone; the tool loads nothing after
// it, and its last line is the one the game stops with.
TEST_F(TavpkgOnDemoData, WhereTheGamesLoadStopsTheToolStopsWithTheGamesLine)
{
    const auto bomb = [](const std::string& sPackage) {
        std::string sEntities = "<!DOCTYPE tavPackage [\n<!ENTITY a0 \"lol\">\n";
        for (int i = 1; i < 10; ++i) {
            sEntities += "<!ENTITY a" + std::to_string(i) + " \"";
            for (int j = 0; j < 10; ++j)
                sEntities += "&a" + std::to_string(i - 1) + ";";
            sEntities += "\">\n";
        }
        const size_t nRoot = sPackage.find("<tavPackage");
        const size_t nInside = sPackage.find('>', nRoot) + 1;
        return sPackage.substr(0, nRoot) + sEntities + "]>\n" + sPackage.substr(nRoot, nInside - nRoot) + "&a9;" +
               sPackage.substr(nInside);
    };
    const std::string sApplication = "D:\\Data\\_packages\\_Application_Xbox.xmp";
    const std::string sGame = "D:\\Data\\_packages\\_Game.xmp";
    // The level package's lines stand at the line of the application package that names it.
    const std::string sLevel = PackageLineOf("_Application_Xbox.xmp", "<Filename>data\\_packages\\_Level01.xmp</Filename>") +
                               ": Error in stream 'D:\\data\\_packages\\_Level01.xmp' ";
    struct Case {
        const char* pName;
        const char* pPackage;
        std::function<std::string(const std::string&)> fnEdit;
        std::vector<testing::Matcher<std::string>> Lines;
    };
    const Case aCases[] = {
        {"an application package of the XML declaration alone", "_Application_Xbox.xmp",
         [](const std::string&) { return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"); },
         {"Stream (61): false failed \"Error in stream '" + sApplication + "' no element found at line 2\""}},
        {"an entity bomb in the application package", "_Application_Xbox.xmp", bomb,
         {"Stream (61): false failed \"Error in stream '" + sApplication +
          "' limit on input amplification factor (from DTD and entities) breached at line 24\""}},
        {"a game package of 0 bytes", "_Game.xmp", [](const std::string&) { return std::string(); },
         {"Stream (61): false failed \"Error in stream '" + sGame + "' no element found at line 1\""}},
        {"a level package with a byte of Latin-1", "_Level01.xmp",
         [](const std::string& sText) {
             std::string sEdited = sText;
             sEdited.replace(sEdited.find("demo level"), 4, "d\xE9mo");
             return sEdited;
         },
         {testing::AllOf(testing::StartsWith(sLevel + "not well-formed (invalid token) at line 3 the file is not UTF-8 at line 3,"),
                         testing::EndsWith("(byte 0xE9); save it as UTF-8"))}},
        {"a level package in UTF-16", "_Level01.xmp",
         [](const std::string& sText) {
             std::string sWide = "\xFF\xFE";
             for (char c : sText)
                 sWide += std::string{c, '\0'};
             return sWide;
         },
         {testing::AllOf(testing::StartsWith(sLevel), testing::EndsWith("the file is in UTF-16; save it as UTF-8"))}},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        RestoreDemoData();
        const std::string sFile = std::string("Data/_packages/") + test.pPackage;
        m_Drive.WriteFile(sFile, test.fnEdit(m_Drive.ReadFile(sFile)));
        const ToolRun run = LoadDemo();
        EXPECT_EQ(run.nExitStatus, 1);
        EXPECT_THAT(run.ErrorLines(), ElementsAreArray(test.Lines));
    }
}

// The level package that the game level loaded is the same package however its path names it:
// in another case, with the other separator, or by its host path inside the drive folder.
TEST(Tavpkg, TheLevelPackageIsNotLoadedAgainWhateverItsPathsForm)
{
    TestSupport::TempDrive scratch;
    const std::string sHostLevel = (std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data/_packages/_Level01.xmp").string();
    for (const std::string& sLevel : {std::string("'d:/DATA/_packages//_level01.xmp'"), "'" + sHostLevel + "'"}) {
        SCOPED_TRACE(sLevel);
        const ToolRun run = RunTavpkg(DEMO_DRIVE_FOLDER,
                                      "load 'Data\\_packages\\_Application_Xbox.xmp' 'Data\\_packages\\_Game.xmp' " + sLevel,
                                      scratch.HostFolder());
        EXPECT_EQ(run.nExitStatus, 0);
        EXPECT_THAT(run.ErrorLines(), IsEmpty());
    }
}

} // namespace
