/*
 * Turns a text description of a curve into the little-endian bytes of a curve or spline file.
 * SplitLines cuts the text into words, the first line chooses the kind, and each further line
 * becomes one record of floats. All records are checked before TWriter appends anything, so a
 * failure leaves the output empty and an error with its line number.
 */
#include "CurveText.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <vector>

namespace {

enum class EKind { SPLINE, ANIMATION, HERMITE, TCB };

// Words are views into the caller's text, which must stay alive and unchanged while the lines are
// in use. Lines without words are dropped, hence the stored number for messages.
struct TTextLine {
    int nLine;
    std::vector<std::string_view> Words;
};

std::vector<TTextLine> SplitLines(std::string_view sText)
{
    std::vector<TTextLine> lines;
    int nLine = 0;
    while (!sText.empty()) {
        ++nLine;
        size_t nEnd = sText.find('\n');
        std::string_view sLine = sText.substr(0, nEnd);
        // A last line without a newline consumes the rest of the text, which ends the loop.
        sText.remove_prefix(nEnd == std::string_view::npos ? sText.size() : nEnd + 1);
        // Everything from '#' on is a comment; without one, find gives npos and the whole line
        // stays.
        sLine = sLine.substr(0, sLine.find('#'));
        TTextLine line{nLine, {}};
        size_t nPos = 0;
        while (true) {
            nPos = sLine.find_first_not_of(" \t\r", nPos);
            if (nPos == std::string_view::npos)
                break;
            // For a word at the line's end this is npos: substr clamps the length, and the next
            // search from npos finds nothing and ends the loop.
            const size_t nWordEnd = sLine.find_first_of(" \t\r", nPos);
            line.Words.push_back(sLine.substr(nPos, nWordEnd - nPos));
            nPos = nWordEnd;
        }
        if (!line.Words.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

// Appends to the caller's string, lowest byte first whatever the host's order: 2 becomes 02 00 00
// 00.
class TWriter {
public:
    explicit TWriter(std::string& sBytes) : m_sBytes(sBytes) {}
    void Int32(int32_t n)
    {
        const auto nBits = static_cast<uint32_t>(n);
        for (int i = 0; i < 4; ++i)
            m_sBytes.push_back(static_cast<char>((nBits >> (8 * i)) & 0xFF));
    }
    void Float(float f) { Int32(std::bit_cast<int32_t>(f)); }
    void U8(uint8_t n) { m_sBytes.push_back(static_cast<char>(n)); }

private:
    std::string& m_sBytes;
};

// Returns false so that a check can set the message and leave in one statement.
bool Fail(std::string& sError, int nLine, const std::string& sWhat)
{
    sError = "line " + std::to_string(nLine) + ": " + sWhat;
    return false;
}

std::string Quoted(std::string_view sWord)
{
    std::string sQuoted = "'";
    sQuoted += sWord;
    sQuoted += "'";
    return sQuoted;
}

// The numbers after the line's first word, exactly nCount of them.
bool ReadNumbers(const TTextLine& line, size_t nCount, std::vector<float>& numbers, std::string& sError)
{
    if (line.Words.size() != nCount + 1)
        return Fail(sError, line.nLine, Quoted(line.Words[0]) + " takes " + std::to_string(nCount) + " numbers, not " +
                                            std::to_string(line.Words.size() - 1));
    numbers.clear();
    for (size_t i = 1; i < line.Words.size(); ++i) {
        const std::string_view sWord = line.Words[i];
        float f = 0.0f;
        const auto [pEnd, error] = std::from_chars(sWord.data(), sWord.data() + sWord.size(), f);
        // The whole word must be used up: for "1.5x" the conversion succeeds but stops at the x,
        // so the word is refused.
        if (error != std::errc() || pEnd != sWord.data() + sWord.size())
            return Fail(sError, line.nLine, Quoted(sWord) + " is not a number");
        numbers.push_back(f);
    }
    return true;
}

} // namespace

bool CurveTextToBytes(std::string_view sText, std::string& sBytes, std::string& sError)
{
    sBytes.clear();
    const std::vector<TTextLine> lines = SplitLines(sText);
    if (lines.empty())
        return Fail(sError, 1, "no kind: expected 'spline', 'animation', 'hermite' or 'tcb'");

    const TTextLine& header = lines.front();
    const std::string_view sKind = header.Words[0];
    EKind eKind;
    std::vector<float> numbers;
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    // The word count is part of the test, so "spline 3" falls through to the error that lists the
    // accepted forms.
    if (sKind == "spline" && header.Words.size() == 1) {
        eKind = EKind::SPLINE;
    } else if (sKind == "animation") {
        if (!ReadNumbers(header, 2, numbers, sError))
            return false;
        eKind = EKind::ANIMATION;
        fBegin = numbers[0];
        fEnd = numbers[1];
    } else if (sKind == "hermite" && header.Words.size() == 1) {
        eKind = EKind::HERMITE;
    } else if (sKind == "tcb" && header.Words.size() == 1) {
        eKind = EKind::TCB;
    } else {
        return Fail(sError, header.nLine, "expected 'spline', 'animation BEGIN END', 'hermite' or 'tcb'");
    }

    const bool bKeys = eKind == EKind::ANIMATION || eKind == EKind::TCB;
    const char* pRecord = bKeys ? "key" : "knot";
    // Numbers per record: 7 for an animation key, 5 for a tcb key and 9 for a knot of either other
    // kind. For keys the first number is the time.
    const size_t nNumbers = bKeys ? (eKind == EKind::ANIMATION ? 7 : 5) : 9;
    std::vector<std::vector<float>> records;
    for (size_t i = 1; i < lines.size(); ++i) {
        const TTextLine& line = lines[i];
        if (line.Words[0] != pRecord)
            return Fail(sError, line.nLine, "expected '" + std::string(pRecord) + "', not '" + std::string(line.Words[0]) + "'");
        if (!ReadNumbers(line, nNumbers, numbers, sError))
            return false;
        if (bKeys) {
            const float fTime = numbers[0];
            // Times must strictly rise, so an equal time is refused too. The negated comparison
            // also catches a NaN, for which a plain "<=" would be false.
            if (!records.empty() && !(fTime > records.back()[0]))
                return Fail(sError, line.nLine, "the key's time does not follow the time of the key before it");
            // Both ends are allowed: with "animation 0 2", keys at 0 and 2 pass and one at 2.5
            // fails.
            if (eKind == EKind::ANIMATION && !(fTime >= fBegin && fTime <= fEnd))
                return Fail(sError, line.nLine, "the key's time lies outside the animation's time");
        }
        records.push_back(numbers);
    }
    if (records.size() < 2)
        return Fail(sError, lines.back().nLine, std::string("a curve needs two ") + pRecord + "s at least");

    TWriter writer(sBytes);
    // The hermite and tcb kinds start with a negative marker where the other two start with their
    // record count, which is at least 2, so the first integer tells them apart.
    if (eKind == EKind::HERMITE)
        writer.Int32(-1);
    else if (eKind == EKind::TCB)
        writer.Int32(-2);
    writer.Int32(static_cast<int32_t>(records.size()));
    if (eKind == EKind::SPLINE)
        writer.U8(0);
    // The type byte follows the count, and for an animation the time range comes before the keys.
    // Two keys make 4 + 1 + 8 + 2 * 28 = 69 bytes.
    if (eKind == EKind::ANIMATION) {
        writer.U8(2);
        writer.Float(fBegin);
        writer.Float(fEnd);
    }
    for (const std::vector<float>& record : records)
        for (float f : record)
            writer.Float(f);
    return true;
}
