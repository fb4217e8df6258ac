/*
 * Finds asset files by building candidate data paths and testing them one at a time through
 * TakeIfExists. That helper writes to the caller's buffer only on a hit, so in ResolveAssetPath a
 * failed try leaves the asset path intact for the next one and for the final message.
 */
#include "TAV/Core/AssetPath.h"

#include "Kits/RenderWare/RwFile.h"
#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/ArchiveReader.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/PathResolver.h"

#include <string>

namespace {

// Copies the full path of a data path into the buffer when the file exists and the path fits.
bool TakeIfExists(const char* pDataPath, char* pBuffer, size_t nBufferSize)
{
    const char* pFullPath = GetDataPath(pDataPath);
    // The terminator needs a byte as well, so a path exactly as long as the buffer is refused: 64
    // characters do not fit 64 bytes.
    if (*pFullPath == '\0' || rwstrlen(pFullPath) >= nBufferSize || !rwfexist(pFullPath))
        return false;
    rwstrcpy(pBuffer, nBufferSize, pFullPath);
    return true;
}

} // namespace

bool ResolveAssetPath(IArchiveReader* pReader, char* pAssetPath, size_t nAssetPathSize, const char* pExtension,
                      const char* pFile, const char* pSubfolder, bool bAssertFileExists)
{
    if (!TAV_ASSERT(pAssetPath != NULL))
        return false;

    // A full path (one read back after an earlier resolution) is not put under the search paths.
    int nSearchPaths = rwstrchr(pAssetPath, ':') == nullptr ? pReader->GetSearchPathCount() : 0;
    if (nSearchPaths > 0) {
        if (pFile == nullptr)
            pFile = pReader->GetDefaultFile();
        if (pSubfolder == nullptr)
            pSubfolder = pReader->GetDefaultSubfolder();
        const std::string sName = *pAssetPath != '\0' ? pAssetPath : (pFile != nullptr ? pFile : "");
        for (int i = 0; i < nSearchPaths; ++i) {
            std::string sCandidate = pReader->GetSearchPath(i);
            // The parts are joined without a separator, so they must bring their own: "Art/",
            // "Maps/" and "rock" give "Art/Maps/rock", then "Art/Maps/rock.dds" if the extension
            // is ".dds".
            sCandidate += (pSubfolder != nullptr ? pSubfolder : "") + sName;
            if (TakeIfExists(sCandidate.c_str(), pAssetPath, nAssetPathSize))
                return true;
            if (pExtension != nullptr && TakeIfExists((sCandidate + pExtension).c_str(), pAssetPath, nAssetPathSize))
                return true;
        }
    }

    // An empty asset path leaves nothing to try on the data drive; a default file name was tried
    // only under the search paths.
    if (*pAssetPath == '\0') {
        // The path is known to be empty here, so this fails exactly when the file must exist.
        TAV_ASSERT(*pAssetPath != 0 || !bAssertFileExists);
        return false;
    }
    if (TakeIfExists(pAssetPath, pAssetPath, nAssetPathSize))
        return true;
    TAV_ASSERT_MSG(!bAssertFileExists, FormatAssertMessage("File %s not found", pAssetPath));
    return false;
}

bool FindInSearchPaths(IArchiveReader* pReader, char* pBuffer, size_t nBufferSize, const char* pName)
{
    if (pName == nullptr)
        return false;
    for (int i = 0; i < pReader->GetSearchPathCount(); ++i) {
        std::string sCandidate = std::string(pReader->GetSearchPath(i)) + pName;
        if (TakeIfExists(sCandidate.c_str(), pBuffer, nBufferSize))
            return true;
    }
    rwstrcpy(pBuffer, nBufferSize, "");
    return false;
}

bool FindInSearchPathsJoined(IArchiveReader* pReader, char* pBuffer, size_t nBufferSize, const char* pFirst,
                             const char* pSecond)
{
    if (pFirst == nullptr || pSecond == nullptr)
        return false;
    // The joined name is a temporary that lives until the call returns, by which time any path
    // found has been copied into the buffer.
    return FindInSearchPaths(pReader, pBuffer, nBufferSize, (std::string(pFirst) + pSecond).c_str());
}
