// tavpkg: loads instance packages or documents with every class of the program, as the game
// loads them, and shows what it makes of them.
//
//     tavpkg [--drive DIR] load PATH...       errors on stderr, the live instances as a document on stdout
//     tavpkg [--drive DIR] save PATH... OUT   errors on stderr, the live instances saved into OUT
//     tavpkg apply DOCUMENT PACKAGE...        a saved object's values written into the packages
//     tavpkg --help                           the usage, on stdout
//
// A drive folder is checked as the game's launcher checks its drive: one that is missing, no
// folder, or the drive's Data folder itself is refused in one line, exit status 2.
// The packages load in the order given, each into what the ones before it made: the game's
// packages check as the game loads them, application, game, level:
//
//     tavpkg load 'Data\_packages\_Application_Xbox.xmp' 'Data\_packages\_Game.xmp' 'Data\_packages\_Level01.xmp'
//
// Where the game would load nothing more, the tool loads nothing more: after a file that cannot be
// read whole (which loads nothing), an application package that made no application, a game
// package that made no game level, or SIGINT or SIGTERM.
// A partial document among them (an object that the debug menu saved) is read back over the
// instances it was saved from. OUT is a host file: a package when its name ends in ".xmp" (written
// as the packages it loaded are, see PackageTool.h), else a document, written whole or not at all
// (a failure is named with its cause and leaves the file that was there). The errors are the
// lines that the game prints while it loads the same packages (see ToolReport.h). The exit status
// is 1 when one was reported or an interrupt cut the loads short, 2 for a wrong command line;
// warnings alone leave it 0.
//
// apply puts a saved object back into the package that holds it (SavedObjects.h): DOCUMENT and the
// PACKAGEs are host files; each value that the designer changed is written into the package,
// which is written whole beside itself and renamed over, and then listed on stdout. A value left
// out (run-time state) is named on stderr. A fault (a file that does not read or cannot be written
// as it is encoded, an instance that no package given holds) is named on stderr, nothing is
// written, and the exit status is 1; so it is for a package that cannot be written, which is left
// as it was.
#include "HostFileStream.h"
#include "PackageTool.h"
#include "SavedObjects.h"
#include "ToolReport.h"

#include "Game/Main/Linux/LaunchPlaces.h"
#include "Kits/RenderWare/RwString.h"
#include "Platform/System/CrashReport.h"
#include "Platform/System/Session.h"
#include "Platform/System/SizeLimitSignal.h"
#include "TAV/Core/WholeFileStream.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int EXIT_ERRORS = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE = "usage: tavpkg [--drive DIR] load PATH...\n"
                              "       tavpkg [--drive DIR] save PATH... OUT\n"
                              "       tavpkg apply DOCUMENT PACKAGE...\n";

int Usage()
{
    std::fputs(USAGE, stderr);
    return EXIT_USAGE;
}

int Apply(const std::string& sDocument, const std::vector<std::string>& packages)
{
    const TSavedObjectsResult result = ApplySavedObjects(sDocument, packages);
    for (const std::string& sFault : result.faults)
        std::fprintf(stderr, "%s\n", sFault.c_str());
    for (const std::string& sNote : result.notes)
        std::fprintf(stderr, "%s\n", sNote.c_str());
    bool bFailed = !result.faults.empty();
    // A package's changes are listed once they are in it.
    for (const TPackageChanges& package : result.packages) {
        if (!package.sFailure.empty()) {
            std::fprintf(stderr, "%s: cannot be written (%s); it is left as it was\n", package.sPackage.c_str(),
                         package.sFailure.c_str());
            bFailed = true;
            continue;
        }
        for (const std::string& sChange : package.changes)
            std::printf("%s\n", sChange.c_str());
        std::printf("%s written\n", package.sPackage.c_str());
    }
    if (!bFailed && result.packages.empty())
        std::printf("%s: the packages hold its values already; nothing is written\n", sDocument.c_str());
    return bFailed ? EXIT_ERRORS : 0;
}

EArchiveKind KindOf(std::string_view sFileName)
{
    const bool bPackage = sFileName.size() >= 4 && rwstricmp(sFileName.substr(sFileName.size() - 4).data(), ".xmp") == 0;
    return bPackage ? EArchiveKind::ARCHIVE_PACKAGE : EArchiveKind::ARCHIVE_DOCUMENT;
}

} // namespace

int main(int argc, char** argv)
{
    Platform::KeepSizeLimitFromKilling();
    int iArg = 1;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    const char* pDriveFolder = "";
    if (iArg + 1 < argc && std::strcmp(argv[iArg], "--drive") == 0) {
        pDriveFolder = argv[iArg + 1];
        iArg += 2;
        // Checked as the game's launcher checks its drive, in one line, before anything loads.
        if (std::string sError; !CheckDriveFolder(pDriveFolder, sError)) {
            std::fprintf(stderr, "tavpkg: %s\n", sError.c_str());
            return EXIT_USAGE;
        }
    }
    const int nRest = argc - iArg;
    if (nRest >= 3 && std::strcmp(argv[iArg], "apply") == 0)
        return Apply(argv[iArg + 1], std::vector<std::string>(argv + iArg + 2, argv + argc));
    const bool bLoad = nRest >= 2 && std::strcmp(argv[iArg], "load") == 0;
    const bool bSave = nRest >= 3 && std::strcmp(argv[iArg], "save") == 0;
    if (!bLoad && !bSave)
        return Usage();
    const int iFirstPackage = iArg + 1;
    const int iEndOfPackages = bSave ? argc - 1 : argc;

    Platform::InstallCrashReport();
    InstallToolReport();
    // SIGINT and SIGTERM end a long load, as in the game, before the graphics layer takes them.
    Platform::SessionStart({});
    {
        TPackageTool tool(pDriveFolder);
        for (int iPackage = iFirstPackage; iPackage < iEndOfPackages; ++iPackage)
            if (!tool.Load(argv[iPackage]))
                break;
        // The loads were cut short: what the packages hold is not known whole.
        if (Platform::SessionInterrupted()) {
            std::fputs("tavpkg: interrupted; the packages were not loaded to their end\n", stderr);
            return EXIT_ERRORS;
        }
        if (bLoad) {
            THostFileStream output(stdout, "stdout");
            tool.Save(&output, EArchiveKind::ARCHIVE_DOCUMENT);
        } else {
            // A save that fails halfway leaves the file it would have replaced as it was.
            TWholeFileStream output(TWholeFileStream::THostPath{argv[argc - 1]});
            tool.Save(&output, KindOf(argv[argc - 1]));
            if (!output.Commit()) {
                std::fprintf(stderr, "tavpkg: %s cannot be written (%s)\n", output.GetName(), output.GetFailure());
                return EXIT_ERRORS;
            }
        }
    }
    return GetReportedErrorCount() > 0 ? EXIT_ERRORS : 0;
}
