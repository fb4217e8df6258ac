/*
 * Turns a package's bytes into UTF-8 text for editing and turns edited text back into the file's
 * own encoding. Decoding works out the encoding from the first two bytes, records it in the
 * TFileText, converts UTF-16 unit by unit, then encodes the result again and compares it with the
 * input. Encoding relies on the encoding and byte-order mark recorded there, so a file has to be
 * decoded before its text is encoded. UTF-8 bytes pass through unchanged both ways.
 */
#include "TextEncoding.h"

#include <cstdint>

namespace {

bool IsUtf16(const TFileText& text) { return text.eEncoding != TFileText::EEncoding::UTF8; }

uint32_t UnitAt(const std::string& sBytes, size_t nAt, bool bLittleEndian)
{
    // Through unsigned char, since a plain char may be signed and a byte such as 0xFF would then
    // spread ones over the higher bits.
    const auto nFirst = static_cast<unsigned char>(sBytes[nAt]);
    const auto nSecond = static_cast<unsigned char>(sBytes[nAt + 1]);
    return bLittleEndian ? nFirst | (nSecond << 8) : (nFirst << 8) | nSecond;
}

void AppendUtf8(std::string& sOut, uint32_t nCode)
{
    // The lead byte tells the length and each later byte carries six bits: 0xE9 becomes 0xC3 0xA9.
    if (nCode < 0x80) {
        sOut += static_cast<char>(nCode);
    } else if (nCode < 0x800) {
        sOut += static_cast<char>(0xC0 | (nCode >> 6));
        sOut += static_cast<char>(0x80 | (nCode & 0x3F));
    } else if (nCode < 0x10000) {
        sOut += static_cast<char>(0xE0 | (nCode >> 12));
        sOut += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        sOut += static_cast<char>(0x80 | (nCode & 0x3F));
    } else {
        sOut += static_cast<char>(0xF0 | (nCode >> 18));
        sOut += static_cast<char>(0x80 | ((nCode >> 12) & 0x3F));
        sOut += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        sOut += static_cast<char>(0x80 | (nCode & 0x3F));
    }
}

void AppendUnit(std::string& sOut, uint32_t nUnit, bool bLittleEndian)
{
    const auto nLow = static_cast<char>(nUnit & 0xFF);
    const auto nHigh = static_cast<char>(nUnit >> 8);
    sOut += bLittleEndian ? nLow : nHigh;
    sOut += bLittleEndian ? nHigh : nLow;
}

// UTF-8 that the tool made from valid UTF-16 or took from a document: its characters in turn.
uint32_t NextCode(const std::string& sText, size_t& nAt)
{
    const auto nLead = static_cast<unsigned char>(sText[nAt++]);
    int nFollowing = nLead >= 0xF0 ? 3 : nLead >= 0xE0 ? 2 : nLead >= 0xC0 ? 1 : 0;
    uint32_t nCode = nFollowing == 3 ? nLead & 0x07 : nFollowing == 2 ? nLead & 0x0F : nFollowing == 1 ? nLead & 0x1F : nLead;
    // The size check keeps a sequence cut off at the end of the text from being read past it.
    for (; nFollowing > 0 && nAt < sText.size(); --nFollowing)
        nCode = (nCode << 6) | (static_cast<unsigned char>(sText[nAt++]) & 0x3F);
    return nCode;
}

// Sets only what it recognises, so the TFileText must come in with its default values. Without a
// mark, UTF-16 is known by a leading '<' with a zero byte beside it.
void DetectEncoding(const std::string& sBytes, TFileText& text)
{
    if (sBytes.size() < 2)
        return;
    const auto n0 = static_cast<unsigned char>(sBytes[0]);
    const auto n1 = static_cast<unsigned char>(sBytes[1]);
    if ((n0 == 0xFF && n1 == 0xFE) || (n0 == 0xFE && n1 == 0xFF)) {
        text.bByteOrderMark = true;
        text.eEncoding = n0 == 0xFF ? TFileText::EEncoding::UTF16_LE : TFileText::EEncoding::UTF16_BE;
    } else if (n0 == '<' && n1 == 0) {
        text.eEncoding = TFileText::EEncoding::UTF16_LE;
    } else if (n0 == 0 && n1 == '<') {
        text.eEncoding = TFileText::EEncoding::UTF16_BE;
    }
}

} // namespace

bool DecodeFileText(const std::string& sBytes, TFileText& text, std::string& sError)
{
    DetectEncoding(sBytes, text);
    if (!IsUtf16(text)) {
        text.sText = sBytes;
    } else {
        const bool bLittleEndian = text.eEncoding == TFileText::EEncoding::UTF16_LE;
        text.sText.clear();
        size_t nAt = text.bByteOrderMark ? 2 : 0;
        for (; nAt + 1 < sBytes.size(); nAt += 2) {
            uint32_t nCode = UnitAt(sBytes, nAt, bLittleEndian);
            if (nCode >= 0xD800 && nCode < 0xDC00 && nAt + 3 < sBytes.size()) {
                const uint32_t nLow = UnitAt(sBytes, nAt + 2, bLittleEndian);
                if (nLow >= 0xDC00 && nLow < 0xE000) {
                    // Units 0xD83D 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
                    // step of two skips the second unit.
                    nCode = 0x10000 + ((nCode - 0xD800) << 10) + (nLow - 0xDC00);
                    nAt += 2;
                }
            }
            AppendUtf8(text.sText, nCode);
        }
        // What does not come back as it was (a lone surrogate, a byte left over) could not be
        // written faithfully.
        if (EncodeFileText(text, text.sText) != sBytes) {
            sError = "its UTF-16 holds what is no character (a lone surrogate or a byte left over)";
            return false;
        }
    }
    // The first line end decides for the whole file; text without one gets "\n".
    const size_t nLineEnd = text.sText.find('\n');
    text.sLineEnd = nLineEnd != std::string::npos && nLineEnd > 0 && text.sText[nLineEnd - 1] == '\r' ? "\r\n" : "\n";
    return true;
}

std::string EncodeFileText(const TFileText& text, const std::string& sText)
{
    if (!IsUtf16(text))
        return sText;
    const bool bLittleEndian = text.eEncoding == TFileText::EEncoding::UTF16_LE;
    std::string sBytes;
    // Decoding left the mark out of the text, so it is put back here, in the file's byte order.
    if (text.bByteOrderMark)
        AppendUnit(sBytes, 0xFEFF, bLittleEndian);
    for (size_t nAt = 0; nAt < sText.size();) {
        const uint32_t nCode = NextCode(sText, nAt);
        if (nCode < 0x10000) {
            AppendUnit(sBytes, nCode, bLittleEndian);
        } else {
            // The reverse of the joining in DecodeFileText: 0x1F600 less 0x10000 is 0xF600, whose
            // upper bits give 0xD83D and lower ten 0xDE00.
            AppendUnit(sBytes, 0xD800 + ((nCode - 0x10000) >> 10), bLittleEndian);
            AppendUnit(sBytes, 0xDC00 + ((nCode - 0x10000) & 0x3FF), bLittleEndian);
        }
    }
    return sBytes;
}
