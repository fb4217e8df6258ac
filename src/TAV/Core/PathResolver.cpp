#include "TAV/Core/PathResolver.h"

TPathResolver* g_pPathResolver = nullptr;

namespace {

constexpr const char* DATA_DRIVE_PREFIX = "D:\\";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsOnDataDrive(const char* pPath) { return (pPath[0] == 'D' || pPath[0] == 'd') && pPath[1] == ':'; }

// True when one of the path's components is "..".
bool NamesParentFolder(const char* pPath)
{
    const char* pComponent = pPath;
    for (const char* p = pPath;; ++p) {
        if (*p != '\0' && !IsSeparator(*p))
            continue;
        if (p - pComponent == 2 && pComponent[0] == '.' && pComponent[1] == '.')
            return true;
        if (*p == '\0')
            return false;
        pComponent = p + 1;
    }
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

} // namespace

const char* TPathResolver::ResolvePath(const char* pPath)
{
    if (!TAV_ASSERT(pPath != NULL))
        return Unresolved();
    // Callers often hand back an earlier result, which lives in the buffer that is rebuilt here.
    char sOwnResult[OUTPUT_PATH_SIZE];
    if (pPath == m_sOutputPath.GetString())
        pPath = rwstrcpy(sOwnResult, sizeof(sOwnResult), pPath);

    bool bFullPath = rwstrchr(pPath, ':') != nullptr;
    if (!TAV_ASSERT_MSG(!NamesParentFolder(bFullPath && IsOnDataDrive(pPath) ? pPath + 2 : pPath),
                        FormatAssertMessage("Path %s must not leave the data drive", pPath)))
        return Unresolved();
    if (bFullPath) {
        if (!TAV_ASSERT_MSG(IsOnDataDrive(pPath), FormatAssertMessage("Path %s is not on the data drive D:", pPath)))
            return Unresolved();
        return pPath == sOwnResult ? m_sOutputPath.GetString() : pPath;
    }

    m_sOutputPath.Assign(DATA_DRIVE_PREFIX);
    TAV_ASSERT_MSG(pPath[0] != '.' && pPath[0] != '/' && pPath[0] != '\\',
                   FormatAssertMessage("Path %s should not start with . / or \\", pPath));
    if (!TAV_ASSERT(rwstrlen(pPath) + rwstrlen(m_sOutputPath) < OUTPUT_PATH_SIZE))
        return Unresolved();
    rwstrcat(m_sOutputPath.GetString(), OUTPUT_PATH_SIZE, pPath);
    NormaliseSeparators(m_sOutputPath.GetString());
    return m_sOutputPath;
}

const char* TPathResolver::Unresolved()
{
    m_sOutputPath.Assign("");
    return m_sOutputPath;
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
