/*
 * Reads source files as text, cuts them into lines and finds the files that statements name. The
 * checks and the OBJ reader's input both come through these functions, so they agree on the text
 * and on line numbers. Names may use either slash and differ in case from the files on disk; the
 * lookup resolves them one path part at a time.
 */
#include "SourceText.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

bool SameInAnyCase(const std::string& sA, const std::string& sB)
{
    return std::equal(sA.begin(), sA.end(), sB.begin(), sB.end(), [](char a, char b) {
        // The casts matter: tolower is undefined for a negative char, which a byte of a UTF-8 name
        // can be.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The entry of the folder named sPart: as written, else one whose name differs in case alone.
std::filesystem::path FindEntry(const std::filesystem::path& folder, const std::string& sPart)
{
    std::error_code error;
    if (sPart == "." || sPart == ".." || std::filesystem::exists(folder / sPart, error))
        return folder / sPart;
    // An empty folder means the current one, which the iterator needs as "."; a folder that cannot
    // be listed gives no entries.
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error))
        if (SameInAnyCase(entry.path().filename().string(), sPart))
            return folder / entry.path().filename();
    return {};
}

} // namespace

bool ReadSourceText(const std::string& sPath, std::string& sText, std::string& sError)
{
    std::ifstream file(sPath, std::ios::binary);
    if (!file) {
        sError = sPath + ": cannot read the file";
        return false;
    }
    sText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // UTF-16 begins with its byte-order mark or, without one, with a zero byte beside the first
    // character.
    const auto Byte = [&sText](size_t n) { return n < sText.size() ? static_cast<unsigned char>(sText[n]) : 0x100u; };
    if ((Byte(0) == 0xFF && Byte(1) == 0xFE) || (Byte(0) == 0xFE && Byte(1) == 0xFF) || Byte(0) == 0 ||
        Byte(1) == 0) {
        sError = sPath + ": the file is UTF-16 text; save it as UTF-8";
        return false;
    }
    // Left in place, the UTF-8 mark would become part of the first keyword.
    if (sText.starts_with("\xEF\xBB\xBF"))
        sText.erase(0, 3);
    return true;
}

std::vector<std::string> SourceTextLines(const std::string& sText)
{
    std::vector<std::string> lines;
    size_t nStart = 0;
    while (nStart < sText.size()) {
        // The last line may lack its newline. Empty lines are kept, since callers count entries
        // for line numbers: "a\n\nb" gives three, "a\n" one.
        const size_t nEnd = std::min(sText.find('\n', nStart), sText.size());
        std::string sLine = sText.substr(nStart, nEnd - nStart);
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        lines.push_back(std::move(sLine));
        nStart = nEnd + 1;
    }
    return lines;
}

std::filesystem::path FindSourceFile(const std::filesystem::path& folder, const std::string& sName)
{
    std::string sPath = sName;
    std::replace(sPath.begin(), sPath.end(), '\\', '/');
    std::filesystem::path found = sPath.starts_with('/') ? std::filesystem::path("/") : folder;
    for (const auto& part : std::filesystem::path(sPath).relative_path()) {
        if (part.empty())
            continue;
        // Each folder on the way is matched too: "Maps\Hull.png" finds "maps/hull.png".
        found = FindEntry(found, part.string());
        if (found.empty())
            return {};
    }
    std::error_code error;
    // An empty name leaves the folder itself here, which is no regular file.
    return std::filesystem::is_regular_file(found, error) ? found : std::filesystem::path();
}

std::string SourceFileStem(const std::string& sName)
{
    return std::filesystem::path(SourceFileName(sName)).stem().string();
}

std::string SourceFileName(const std::string& sName)
{
    // Cuts at either slash, as std::filesystem splits at a backslash only on Windows.
    const size_t nSlash = sName.find_last_of("/\\");
    return nSlash == std::string::npos ? sName : sName.substr(nSlash + 1);
}

bool IsAbsoluteSourcePath(const std::string& sName)
{
    const bool bDrive = sName.size() >= 2 && std::isalpha(static_cast<unsigned char>(sName[0])) && sName[1] == ':';
    return bDrive || sName.starts_with('/') || sName.starts_with('\\');
}
