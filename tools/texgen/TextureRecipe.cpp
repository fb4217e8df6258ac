/*
 * Turns recipe text into a painted canvas and then into an image file. WriteRecipeTexture reads
 * the file and passes its text to PaintRecipe, which splits each line into tokens, wraps them in
 * an Arguments reader and looks up the first token in the pattern table. The table's functions
 * read their arguments in order, and paint only if the reader holds no fault. The first fault
 * stops the recipe and comes back with its line number, and no texture is written then.
 */
#include "TextureRecipe.h"

#include "BmpWriter.h"
#include "Platform/Display/PngFile.h"
#include "Platform/Files/WholeFileWriter.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace {

// Bounds the memory, 4096 * 4096 * 4 bytes being 64 MiB, and keeps the position times count
// products of the grid patterns within 32 bits.
constexpr uint32_t MAX_SIZE = 4096;

// The statement's arguments, read in order; the first fault is kept and ends the reading.
class Arguments {
public:
    // Needs at least one token, the statement's name, which the messages quote.
    Arguments(std::vector<std::string> tokens) : m_Tokens(std::move(tokens)) {}

    // On a fault returns nLowest, so the caller gets a value in range and can go on to its check
    // of Error().
    uint32_t Number(const char* pWhat, uint32_t nLowest, uint32_t nHighest)
    {
        const std::string sToken = Next(pWhat);
        if (!m_sError.empty())
            return nLowest;
        char* pEnd = nullptr;
        const unsigned long nValue = std::strtoul(sToken.c_str(), &pEnd, 10);
        // strtoul accepts a minus sign and negates the value, so the sign is refused by hand. The
        // end check refuses tokens such as "12px", where reading stops at the "p".
        if (sToken[0] == '-' || *pEnd != '\0' || nValue < nLowest || nValue > nHighest) {
            Fail(std::string(pWhat) + " \"" + sToken + "\" is not a whole number from " + std::to_string(nLowest) +
                 " to " + std::to_string(nHighest));
            return nLowest;
        }
        return static_cast<uint32_t>(nValue);
    }

    TexelColour Colour(const char* pWhat)
    {
        const std::string sToken = Next(pWhat);
        if (!m_sError.empty())
            return {};
        char* pEnd = nullptr;
        const unsigned long nValue = std::strtoul(sToken.c_str() + 1, &pEnd, 16);
        const size_t nDigits = sToken.size() - 1;
        // The length tells the two forms apart. Signs are refused because strtoul would take them
        // as part of the number; for a lone "#", sToken[1] is the string's terminating null.
        if (sToken[0] != '#' || *pEnd != '\0' || (nDigits != 6 && nDigits != 8) || sToken[1] == '-' ||
            sToken[1] == '+') {
            Fail(std::string(pWhat) + " \"" + sToken + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
            return {};
        }
        // Six digits get an opaque alpha appended: #FF8000 becomes 0xFF8000FF, which splits into
        // 255, 128, 0 and 255.
        const uint32_t n = nDigits == 6 ? static_cast<uint32_t>(nValue) << 8 | 0xFF : static_cast<uint32_t>(nValue);
        return {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                static_cast<uint8_t>(n)};
    }

    // Takes a token without judging it; a missing one gives an empty string and a kept fault.
    std::string Word(const char* pWhat) { return Next(pWhat); }

    // The fault, or one for arguments left over.
    std::string Error() const
    {
        // Ask only after reading all arguments, as unread ones count as left over. "checker" with
        // four arguments leaves m_nNext at 4 of 5 tokens: it takes 3, not 4.
        if (m_sError.empty() && m_nNext < m_Tokens.size())
            return "\"" + m_Tokens[0] + "\" takes " + std::to_string(m_nNext - 1) + " arguments, not " +
                   std::to_string(m_Tokens.size() - 1);
        return m_sError;
    }

    void Fail(const std::string& sError)
    {
        // Later faults are often consequences of the first, so they do not replace it.
        if (m_sError.empty())
            m_sError = sError;
    }

private:
    std::string Next(const char* pWhat)
    {
        if (m_nNext >= m_Tokens.size()) {
            Fail("\"" + m_Tokens[0] + "\" needs " + pWhat + " as argument " + std::to_string(m_nNext));
            ++m_nNext;
            return {};
        }
        return m_Tokens[m_nNext++];
    }

    std::vector<std::string> m_Tokens;
    // Starts past token 0, the statement's name, so the index is also the argument's number in
    // messages.
    size_t m_nNext = 1;
    std::string m_sError;
};

using Pattern = std::function<void(Canvas&, Arguments&)>;

// A pattern of rows and columns (in the order bRowsFirst says), a line width and two colours.
Pattern GridPattern(bool bRowsFirst, const char* pWidth, const char* pFirstColour, const char* pSecondColour,
                    void (*pPaint)(Canvas&, uint32_t nRows, uint32_t nColumns, uint32_t nWidth, TexelColour,
                                   TexelColour))
{
    // Captures by copy, since the returned function outlives this call's parameters.
    return [=](Canvas& canvas, Arguments& args) {
        uint32_t nRows = 0;
        uint32_t nColumns = 0;
        // Runs twice, once for each count, in the order the statement writes them. The upper
        // limits leave no more rows or columns than texels, and the lower limit of 1 keeps the
        // painters from dividing by zero.
        for (bool bRows : {bRowsFirst, !bRowsFirst}) {
            if (bRows)
                nRows = args.Number("the row count", 1, canvas.nHeight);
            else
                nColumns = args.Number("the column count", 1, canvas.nWidth);
        }
        const uint32_t nWidth = args.Number(pWidth, 0, MAX_SIZE);
        const TexelColour first = args.Colour(pFirstColour);
        const TexelColour second = args.Colour(pSecondColour);
        if (args.Error().empty())
            pPaint(canvas, nRows, nColumns, nWidth, first, second);
    };
}

const std::map<std::string, Pattern>& Patterns()
{
    // Built on the first call and shared afterwards. Grid painters are called with rows before
    // columns, so panels goes through a lambda that swaps the two for PaintPanels.
    static const std::map<std::string, Pattern> patterns = {
        {"checker",
         [](Canvas& canvas, Arguments& args) {
             // Each argument is read in its own statement: reading moves the reader on, and C++
             // does not fix the order in which a call's arguments are evaluated.
             const uint32_t nCell = args.Number("the cell size", 1, MAX_SIZE);
             const TexelColour first = args.Colour("the first colour");
             const TexelColour second = args.Colour("the second colour");
             if (args.Error().empty())
                 PaintChecker(canvas, nCell, first, second);
         }},
        {"bricks", GridPattern(true, "the mortar width", "the brick colour", "the mortar colour", PaintBricks)},
        {"panels",
         GridPattern(false, "the border width", "the panel colour", "the border colour",
                     [](Canvas& canvas, uint32_t nRows, uint32_t nColumns, uint32_t nBorder, TexelColour panel,
                        TexelColour border) { PaintPanels(canvas, nColumns, nRows, nBorder, panel, border); })},
        {"noise",
         [](Canvas& canvas, Arguments& args) {
             const uint32_t nCell = args.Number("the cell size", 1, MAX_SIZE);
             const uint32_t nAmount = args.Number("the amount", 0, 255);
             // Any 32-bit value will do, as the seed is only mixed into the hash.
             const uint32_t nSeed = args.Number("the seed", 0, 0xFFFFFFFF);
             if (args.Error().empty())
                 PaintNoise(canvas, nCell, nAmount, nSeed);
         }},
        {"gradient",
         [](Canvas& canvas, Arguments& args) {
             const std::string sDirection = args.Word("the direction");
             const TexelColour first = args.Colour("the first colour");
             const TexelColour second = args.Colour("the second colour");
             // Checked before the direction, so a missing or malformed argument is reported first.
             if (!args.Error().empty())
                 return;
             if (sDirection != "vertical" && sDirection != "horizontal")
                 args.Fail("the direction \"" + sDirection + "\" is neither vertical nor horizontal");
             else
                 PaintGradient(canvas, sDirection == "vertical", first, second);
         }},
        {"radial",
         [](Canvas& canvas, Arguments& args) {
             const TexelColour centre = args.Colour("the centre colour");
             const TexelColour edge = args.Colour("the edge colour");
             if (args.Error().empty())
                 PaintRadial(canvas, centre, edge);
         }},
        {"clear",
         [](Canvas& canvas, Arguments& args) {
             const TexelColour colour = args.Colour("the colour");
             if (args.Error().empty())
                 PaintClear(canvas, colour);
         }},
    };
    return patterns;
}

} // namespace

// The canvas is replaced at the size statement and painted line by line, so after a failure it may
// hold a partly painted picture. sError is set only on failure.
bool PaintRecipe(const std::string& sText, const std::string& sName, Canvas& canvas, std::string& sError)
{
    std::istringstream lines(sText);
    int nLine = 0;
    bool bSized = false;
    for (std::string sLine; std::getline(lines, sLine);) {
        // Counted before blank lines and comments are skipped, so messages give the line's number
        // in the file.
        ++nLine;
        std::istringstream stream(sLine);
        std::vector<std::string> tokens;
        // Splitting at whitespace also drops the carriage return of a Windows line ending.
        for (std::string sToken; stream >> sToken;)
            tokens.push_back(sToken);
        // Only a "#" that begins the line's first token makes a comment; further along it belongs
        // to an argument, such as a colour.
        if (tokens.empty() || tokens[0][0] == '#')
            continue;
        Arguments args(tokens);
        if (tokens[0] == "size") {
            if (bSized) {
                args.Fail("the size is given twice");
            } else {
                // A faulty number comes back as 1, so the canvas made below stays small until the
                // check after the branches reports the fault.
                const uint32_t nWidth = args.Number("the width", 1, MAX_SIZE);
                const uint32_t nHeight = args.Number("the height", 1, MAX_SIZE);
                canvas = Canvas(nWidth, nHeight);
                bSized = true;
            }
        } else if (!bSized) {
            args.Fail("the recipe starts with \"size WIDTH HEIGHT\"");
        } else if (const auto it = Patterns().find(tokens[0]); it != Patterns().end()) {
            it->second(canvas, args);
        } else {
            args.Fail("unknown pattern \"" + tokens[0] + "\"");
        }
        // One check serves every branch, and also catches arguments left over after "size".
        if (!args.Error().empty()) {
            sError = sName + ":" + std::to_string(nLine) + ": " + args.Error();
            return false;
        }
    }
    // Reached by text that is empty or holds only comments.
    if (!bSized) {
        sError = sName + ": the recipe has no \"size WIDTH HEIGHT\"";
        return false;
    }
    return true;
}

bool WriteRecipeTexture(const std::string& sRecipePath, const std::string& sTexturePath, std::string& sError)
{
    std::ifstream file(sRecipePath);
    if (!file) {
        sError = sRecipePath + ": cannot read the file";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Empty until the recipe's size statement replaces it.
    Canvas canvas(0, 0);
    if (!PaintRecipe(text.str(), sRecipePath, canvas, sError))
        return false;
    // The comparison is case-sensitive: a path ending in ".BMP" gets a PNG file.
    if (sTexturePath.ends_with(".bmp"))
        return Platform::WriteWholeFile(sTexturePath, BmpFileBytes(canvas.nWidth, canvas.nHeight, canvas.rgba), sError);
    // Kept apart from sError so that the message can name the path first.
    std::string sPngError;
    if (!Platform::WritePngFile(sTexturePath.c_str(), canvas.nWidth, canvas.nHeight, canvas.rgba, sPngError)) {
        sError = sTexturePath + ": cannot be written (" + sPngError + ")";
        return false;
    }
    return true;
}
