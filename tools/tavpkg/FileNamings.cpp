/*
 * Keeps a process-wide list of the file paths that packages named, filled by a listener, and finds
 * the package line behind a path mentioned in some text. Stored paths and searched text both pass
 * through ComparablePath, so a plain substring search is enough. ListenToFileNamings has to run
 * before the namings that are to be found.
 */
#include "FileNamings.h"

#include "TAV/Core/FileNaming.h"

#include <cctype>
#include <vector>

namespace {

struct TNamedFile {
    std::string sPath; // comparable (see ComparablePath), without the drive
    TPackageLine place;
    const TInstance* pInstance;
};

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

// Whether the path stands whole in the text: no name goes on before it or after it.
bool NamesPath(const std::string& sText, const std::string& sPath)
{
    // A rejected hit moves the search on by one character: "data\a.x" is refused within
    // "data\a.xmp" but may still stand whole later.
    for (size_t nAt = sText.find(sPath); nAt != std::string::npos; nAt = sText.find(sPath, nAt + 1)) {
        const size_t nEnd = nAt + sPath.size();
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
    // An empty path could be found in texts that name no file.
    if (sPath.empty())
        return;
    s_NamedFiles.push_back({std::move(sPath), {naming.pPackage, naming.nLine}, naming.pInstance});
}

} // namespace

void ListenToFileNamings() { SetFileNamingListener(&KeepFileNaming); }

std::optional<TPackageLine> FindPackageLineOfFile(std::string_view sText)
{
    const std::string sComparable = ComparablePath(sText);
    const TInstance* pInHand = GetInstanceInHand();
    const TNamedFile* pFound = nullptr;
    for (const TNamedFile& file : s_NamedFiles) {
        if (!NamesPath(sComparable, file.sPath))
            continue;
        // The instance is compared by address only, and its first match ends the search.
        if (pInHand != nullptr && file.pInstance == pInHand)
            return file.place;
        // Overwritten by later matches, so the last naming wins.
        pFound = &file;
    }
    if (pFound == nullptr)
        return std::nullopt;
    return pFound->place;
}
