#include "TAV/Core/PathResolver.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

TPathResolver* g_pPathResolver = nullptr;

namespace {

constexpr const char* DATA_DRIVE_PREFIX = "D:\\";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsOnDataDrive(const char* pPath) { return (pPath[0] == 'D' || pPath[0] == 'd') && pPath[1] == ':'; }

// True when one of the path's components is "..".
bool NamesParentFolder(const char* pPath)
{
    const std::string_view sPath = pPath;
    size_t nStart = 0;
    for (size_t i = 0; i <= sPath.size(); ++i) {
        if (i < sPath.size() && !IsSeparator(sPath[i]))
            continue;
        if (sPath.substr(nStart, i - nStart) == "..")
            return true;
        nStart = i + 1;
    }
    return false;
}

// Turns '/' into '\' and drops each backslash that directly follows a copied one.
void NormaliseSeparators(char* pPath)
{
    char* pWrite = pPath;
    bool bAfterCopiedBackslash = false;
    for (const char* pRead = pPath; *pRead != '\0'; ++pRead) {
        char c = *pRead == '/' ? '\\' : *pRead;
        if (c == '\\' && bAfterCopiedBackslash) {
            bAfterCopiedBackslash = false;
            continue;
        }
        *pWrite++ = c;
        bAfterCopiedBackslash = c == '\\';
    }
    *pWrite = '\0';
}

// The folders that a path of '\\' or '/' separators walks through from its start: a ".." takes
// out the component before it; "." and empty components are dropped. False when a ".." would
// climb above the start.
bool WalkComponents(std::string_view sPath, std::vector<std::string_view>& components)
{
    while (!sPath.empty()) {
        const auto itEnd = std::find_if(sPath.begin(), sPath.end(), IsSeparator);
        const std::string_view sComponent(sPath.begin(), itEnd);
        sPath.remove_prefix(std::min(sComponent.size() + 1, sPath.size()));
        if (sComponent == "..") {
            if (components.empty())
                return false;
            components.pop_back();
        } else if (!sComponent.empty() && sComponent != ".") {
            components.push_back(sComponent);
        }
    }
    return true;
}

// The part of a data path below the drive: after "D:" when it names the drive.
const char* BelowDrive(const char* pPath) { return IsOnDataDrive(pPath) ? pPath + 2 : pPath; }

// Rewrites a path that stays on the drive without its "..", ".", and empty components.
void ResolveParentFolders(char* pPath)
{
    std::vector<std::string_view> components;
    WalkComponents(pPath, components);
    std::string sResolved;
    for (const std::string_view sComponent : components)
        sResolved.append(sResolved.empty() ? "" : "\\").append(sComponent);
    // Never longer than the path it comes from.
    sResolved.copy(pPath, sResolved.size());
    pPath[sResolved.size()] = '\0';
}

} // namespace

const char* TPathResolver::ResolvePath(const char* pPath)
{
    if (!TAV_ASSERT(pPath != NULL))
        return Unresolved();
    // Callers often hand back an earlier result, which lives in the buffer that is rebuilt here.
    char sOwnResult[OUTPUT_PATH_SIZE];
    if (pPath == m_sOutputPath.GetString())
        pPath = rwstrcpy(sOwnResult, sizeof(sOwnResult), pPath);

    const char* pRefusal = FindPathRefusal(pPath);
    if (!TAV_ASSERT_MSG(pRefusal == nullptr, FormatAssertMessage("Path %s %s", pPath, pRefusal)))
        return Unresolved();
    const bool bFullPath = rwstrchr(pPath, ':') != nullptr;
    const bool bNamesParent = NamesParentFolder(pPath);
    if (bFullPath && !bNamesParent)
        return pPath == sOwnResult ? m_sOutputPath.GetString() : pPath;

    if (!bFullPath)
        TAV_ASSERT_MSG(pPath[0] != '.' && pPath[0] != '/' && pPath[0] != '\\',
                       FormatAssertMessage("Path %s should not start with . / or \\", pPath));
    // From here on the path below the drive: a full path is rebuilt without its "..".
    pPath = BelowDrive(pPath);
    m_sOutputPath.Assign(DATA_DRIVE_PREFIX);
    if (!TAV_ASSERT(rwstrlen(pPath) + rwstrlen(m_sOutputPath) < OUTPUT_PATH_SIZE))
        return Unresolved();
    rwstrcat(m_sOutputPath.GetString(), OUTPUT_PATH_SIZE, pPath);
    NormaliseSeparators(m_sOutputPath.GetString());
    // A ".." that stays inside the drive names a folder of the drive like any other path.
    if (bNamesParent)
        ResolveParentFolders(m_sOutputPath.GetString() + rwstrlen(DATA_DRIVE_PREFIX));
    return m_sOutputPath;
}

const char* TPathResolver::Unresolved()
{
    m_sOutputPath.Assign("");
    return m_sOutputPath;
}

const char* FindPathRefusal(const char* pPath)
{
    const char* pColon = rwstrchr(pPath, ':');
    if (pColon != nullptr && (pColon != pPath + 1 || !IsOnDataDrive(pPath)))
        return "is not on the data drive D:";
    std::vector<std::string_view> components;
    return WalkComponents(BelowDrive(pPath), components) ? nullptr : "must not leave the data drive";
}

void SetPathResolver(TPathResolver* pResolver) { g_pPathResolver = pResolver; }

TPathResolver* GetPathResolver()
{
    TAV_ASSERT_MSG(g_pPathResolver != NULL, "Path resolver not yet set!");
    return g_pPathResolver;
}

const char* GetDataPath(const char* pPath)
{
    TPathResolver* pResolver = GetPathResolver();
    return pResolver != nullptr ? pResolver->ResolvePath(pPath) : "";
}
