// Every program of tools/ that writes a file, run as a user runs it from a shell under a file-size
// limit ("ulimit -f") with the limit's signal at its default: the program is not killed, names the
// file it could not write and the cause, leaves the file that was there whole and nothing of its
// own beside it.
#include "Support/TempDrive.h"
#include "Support/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;

namespace {

// Far below what any of the files written here holds.
constexpr size_t TOOL_FILE_SIZE_LIMIT = 64;

const std::string TOOL_FILE_BEFORE = "the file before";

std::string ShellQuoted(const std::string& sPath) { return "'" + sPath + "'"; }

std::string DataSource(const std::string& sRelativePath) { return ShellQuoted(std::string(DATA_SOURCE_DIR) + "/" + sRelativePath); }

std::set<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(std::filesystem::relative(entry.path(), folder).string());
    return names;
}

struct SizeLimitedTool {
    const char* pName;
    const char* pTarget; // in the run's folder: holds TOOL_FILE_BEFORE when the run starts
    const char* pNamed;  // the file that the line names, when not the target: the first written
    // The command line, given the run's folder.
    std::string (*fnCommand)(const std::string& sFolder);
};

const SizeLimitedTool SIZE_LIMITED_TOOLS[] = {
    {"texgen as PNG", "Crate.png", nullptr,
     [](const std::string& sFolder) {
         return std::string(TEXGEN_PATH) + " " + DataSource("Game/Enemies/Textures/Crate.texgen") + " " +
                ShellQuoted(sFolder + "/Crate.png");
     }},
    {"texgen as BMP", "Crate.bmp", nullptr,
     [](const std::string& sFolder) {
         return std::string(TEXGEN_PATH) + " " + DataSource("Game/Enemies/Textures/Crate.texgen") + " " +
                ShellQuoted(sFolder + "/Crate.bmp");
     }},
    {"modelwriter", "Crate.dff", "images/Crate.bmp",
     [](const std::string& sFolder) {
         return std::string(MODELWRITER_PATH) + " " + DataSource("Game/Models/Crate.obj") + " " +
                ShellQuoted(sFolder + "/Crate.dff") + " " + ShellQuoted(sFolder + "/images") + " " + ShellQuoted(sFolder + "/textures");
     }},
    {"levelwriter", "Crate.zel", nullptr,
     [](const std::string& sFolder) {
         return std::string(LEVELWRITER_PATH) + " " + DataSource("Game/Models/Crate.obj") + " " +
                ShellQuoted(sFolder + "/Crate.zel") + " " + ShellQuoted(sFolder + "/textures");
     }},
    {"rigwriter", "Midboss.dff", nullptr,
     [](const std::string& sFolder) {
         return std::string(RIGWRITER_PATH) + " " + DataSource("Game/Enemies/Models/Midboss.rig") + " " +
                ShellQuoted(sFolder + "/Midboss.dff");
     }},
    {"curvewrite", "S1.curve", nullptr,
     [](const std::string& sFolder) {
         return std::string(CURVEWRITE_PATH) + " " + DataSource("Game/Levels/Flow/S1.curve.txt") + " " +
                ShellQuoted(sFolder + "/S1.curve");
     }},
    {"soundgen", "Shot01.ogg", nullptr,
     [](const std::string& sFolder) {
         return std::string(SOUNDGEN_PATH) + " " + DataSource("Sound/Shot01.synth") + " " + ShellQuoted(sFolder + "/Shot01.ogg");
     }},
    {"moviewriter", "Short.wmv", nullptr,
     [](const std::string& sFolder) {
         return std::string(MOVIEWRITER_PATH) + " " + ShellQuoted(sFolder + "/source/Short.movie") + " " +
                ShellQuoted(sFolder + "/Short.wmv");
     }},
    {"ddswriter", "normalize.dds", nullptr,
     [](const std::string& sFolder) {
         return std::string(DDSWRITER_PATH) + " --normalize 16 " + ShellQuoted(sFolder + "/normalize.dds");
     }},
    {"kitstreamwrite", "clump.dff", nullptr,
     [](const std::string& sFolder) { return std::string(KITSTREAMWRITE_PATH) + " " + ShellQuoted(sFolder); }},
    {"tavpkg save", "Saved.xmp", nullptr,
     [](const std::string& sFolder) {
         return std::string(TAVPKG_PATH) + " --drive " + ShellQuoted(sFolder + "/drive") + " save 'Data\\Clean.xmp' " +
                ShellQuoted(sFolder + "/Saved.xmp");
     }},
    {"tavpkg apply", "Held.xmp", nullptr,
     [](const std::string& sFolder) {
         return std::string(TAVPKG_PATH) + " apply " + ShellQuoted(sFolder + "/source/Saved.xml") + " " +
                ShellQuoted(sFolder + "/Held.xmp");
     }},
};

// What the tools read beside what they write: the crate's texture, a short movie, a package and a
// saved object for the package tool, which opens the game's graphics layer with the demo's shaders.
void LaySources(const TestSupport::TempDrive& folder)
{
    std::filesystem::create_directories(folder.HostFolder() + "/textures");
    const std::string sMade = TestSupport::RunTool(std::string(TEXGEN_PATH) + " " +
                                                       DataSource("Game/Enemies/Textures/Crate.texgen") + " " +
                                                       ShellQuoted(folder.HostFolder() + "/textures/Crate.png"),
                                                   folder.HostFolder() + "/texgen")
                                  .sErrors;
    ASSERT_EQ("", sMade);
    std::filesystem::create_directories(folder.HostFolder() + "/images");
    folder.WriteFile("source/Short.movie", "size 32 32\nrate 10\nscene 0.5 80 16 24 240 200 48 330\n");
    folder.WriteFile("drive/Data/Clean.xmp", "<tavPackage ContextMask='1'><TActivity ID='$00000020'/></tavPackage>");
    const std::filesystem::path demoData = std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data";
    const std::filesystem::path data = std::filesystem::path(folder.HostFolder()) / "drive/Data";
    std::filesystem::copy(demoData / "shaders", data / "shaders", std::filesystem::copy_options::recursive);
    std::filesystem::copy(demoData / "normalize.dds", data / "normalize.dds");
    folder.WriteFile("source/Saved.xml", "<tavDocument ContextMask=\"0xffffffff\" Partial=\"true\">\n"
                                         "\t<TActivity ID=\"$00000032\" Context=\"0\">\n"
                                         "\t\t<IsActive>false</IsActive>\n"
                                         "\t</TActivity>\n"
                                         "</tavDocument>\n");
}

TEST(SizeLimit, NoToolDiesOfItOrLeavesAFileCut)
{
    for (const SizeLimitedTool& tool : SIZE_LIMITED_TOOLS) {
        SCOPED_TRACE(tool.pName);
        TestSupport::TempDrive folder;
        LaySources(folder);
        // The package that apply writes into holds the saved object's instance.
        const std::string sBefore = std::string(tool.pName) == "tavpkg apply"
                                        ? "<tavPackage ContextMask='1'>\n\t<TActivity ID='$00000032'>\n"
                                          "\t\t<IsActive>true</IsActive>\n\t</TActivity>\n</tavPackage>\n"
                                        : TOOL_FILE_BEFORE;
        folder.WriteFile(tool.pTarget, sBefore);
        const std::set<std::string> entries = FolderEntries(folder.HostFolder());

        const TestSupport::ToolRun run =
            TestSupport::RunToolUnderSizeLimit(tool.fnCommand(folder.HostFolder()), TOOL_FILE_SIZE_LIMIT);
        EXPECT_GT(run.nExitStatus, 0) << "killed, or ended well:\n" << run.sErrors;
        EXPECT_LT(run.nExitStatus, 128) << run.sErrors;
        const std::string sNamed = folder.HostFolder() + "/" + (tool.pNamed != nullptr ? tool.pNamed : tool.pTarget);
        EXPECT_THAT(run.ErrorLines(), Contains(AllOf(HasSubstr(sNamed), HasSubstr("File too large")))) << run.sErrors;
        EXPECT_EQ(sBefore, folder.ReadFile(tool.pTarget));
        EXPECT_EQ(entries, FolderEntries(folder.HostFolder())) << "a file cut short or left beside its place";

        // Without the limit the same command replaces the file.
        const TestSupport::ToolRun whole = TestSupport::RunTool(tool.fnCommand(folder.HostFolder()), folder.HostFolder() + "/run");
        EXPECT_EQ(0, whole.nExitStatus) << whole.sErrors;
        EXPECT_NE(sBefore, folder.ReadFile(tool.pTarget));
    }
}

} // namespace
