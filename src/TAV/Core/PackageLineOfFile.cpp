#include "TAV/Core/PackageLineOfFile.h"

#include "Platform/System/DebugOutput.h"
#include "TAV/Core/FileNaming.h"

#include <atomic>
#include <cctype>
#include <mutex>
#include <vector>

namespace {

struct TNamedFile {
    std::string sPath; // comparable (see ComparablePath), without the drive
    bool bAnyExtension; // a name without one: its class reads it with the one it adds
    TPackageLine place;
    const TInstance* pInstance;
};

// The output of any thread asks while the main thread loads packages.
std::mutex s_NamedFilesMutex;
std::atomic<bool> s_bPlacingOutput = false;
std::vector<TNamedFile> s_NamedFiles;

// Lower case, '\' for '/', runs of '\' as one: the drive matches paths so.
std::string ComparablePath(std::string_view sText)
{
    std::string sPath;
    for (char c : sText) {
        const char cKept = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (cKept != '\\' || sPath.empty() || sPath.back() != '\\')
            sPath += cKept;
    }
    return sPath;
}

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-'; }

// Whether the file stands whole in the text: no name goes on before it or after it but, for a
// name without an extension, the extension that its class added.
bool NamesFile(const std::string& sText, const TNamedFile& file)
{
    const std::string& sPath = file.sPath;
    for (size_t nAt = sText.find(sPath); nAt != std::string::npos; nAt = sText.find(sPath, nAt + 1)) {
        size_t nEnd = nAt + sPath.size();
        if (file.bAnyExtension && nEnd < sText.size() && sText[nEnd] == '.')
            for (++nEnd; nEnd < sText.size() && std::isalnum(static_cast<unsigned char>(sText[nEnd])) != 0;)
                ++nEnd;
        if ((nAt == 0 || !IsNameCharacter(sText[nAt - 1])) && (nEnd == sText.size() || !IsNameCharacter(sText[nEnd])))
            return true;
    }
    return false;
}

void KeepFileNaming(const TFileNaming& naming)
{
    std::string sPath = ComparablePath(naming.sPath);
    if (sPath.starts_with("d:"))
        sPath.erase(0, 2);
    if (!sPath.empty() && sPath.front() == '\\')
        sPath.erase(0, 1);
    if (sPath.empty())
        return;
    const bool bAnyExtension = sPath.find('.', sPath.rfind('\\') + 1) == std::string::npos;
    const std::lock_guard lock(s_NamedFilesMutex);
    // The game loads a level's package for each course: its lines are kept once, with the
    // instance they name now.
    for (TNamedFile& file : s_NamedFiles)
        if (file.place.nLine == naming.nLine && file.sPath == sPath && file.place.sPackage == naming.pPackage) {
            file.pInstance = naming.pInstance;
            return;
        }
    s_NamedFiles.push_back({std::move(sPath), bAnyExtension, {naming.pPackage, naming.nLine}, naming.pInstance});
}

} // namespace

void ListenToFileNamings() { SetFileNamingListener(&KeepFileNaming); }

std::optional<TPackageLine> FindPackageLineOfFile(std::string_view sText)
{
    const std::string sComparable = ComparablePath(sText);
    const TInstance* pInHand = GetInstanceInHand();
    const std::lock_guard lock(s_NamedFilesMutex);
    const TNamedFile* pFound = nullptr;
    for (const TNamedFile& file : s_NamedFiles) {
        if (!NamesFile(sComparable, file))
            continue;
        if (pInHand != nullptr && file.pInstance == pInHand)
            return file.place;
        pFound = &file;
    }
    if (pFound == nullptr)
        return std::nullopt;
    return pFound->place;
}

bool BeginsAtDataPlace(std::string_view sLine)
{
    if (sLine.size() < 3 || sLine[1] != ':' || (sLine[2] != '\\' && sLine[2] != '/'))
        return false;
    const size_t nOpen = sLine.find(" (");
    if (nOpen == std::string_view::npos)
        return false;
    size_t nAt = nOpen + 2;
    const size_t nDigits = nAt;
    while (nAt < sLine.size() && sLine[nAt] >= '0' && sLine[nAt] <= '9')
        ++nAt;
    return nAt > nDigits && sLine.substr(nAt).starts_with("): ");
}

std::string AtPackageLineOfFile(std::string_view sLine)
{
    if (BeginsAtDataPlace(sLine))
        return std::string(sLine);
    const std::optional<TPackageLine> place = FindPackageLineOfFile(sLine);
    if (!place)
        return std::string(sLine);
    return place->sPackage + " (" + std::to_string(place->nLine) + "): " + std::string(sLine);
}

void PlaceOutputAtPackageLines()
{
    ListenToFileNamings();
    Platform::SetDebugOutputPlacer(&AtPackageLineOfFile);
    s_bPlacingOutput = true;
}

void StopPlacingOutput()
{
    s_bPlacingOutput = false;
    Platform::SetDebugOutputPlacer(nullptr);
    SetFileNamingListener(nullptr);
    const std::lock_guard lock(s_NamedFilesMutex);
    s_NamedFiles.clear();
}

std::optional<TPackageLine> FindOutputPlace(std::string_view sText)
{
    if (!s_bPlacingOutput)
        return std::nullopt;
    return FindPackageLineOfFile(sText);
}
