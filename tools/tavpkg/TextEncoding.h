#pragma once
// A package's text as the tool edits it, in UTF-8, and back in the encoding its file has: UTF-8
// as it stands, or UTF-16 (with or without a byte-order mark, in either byte order), which the
// game reads too. A file that would not come back byte for byte is refused.
#include <string>

struct TFileText {
    enum class EEncoding { UTF8, UTF16_LE, UTF16_BE };
    EEncoding eEncoding = EEncoding::UTF8;
    bool bByteOrderMark = false;
    // The text in UTF-8, without a UTF-16 byte-order mark.
    std::string sText;
    // The file's line end: "\r\n" when its first line ends so, else "\n".
    std::string sLineEnd = "\n";
};

// False, with the reason in sError, for UTF-16 that does not come back as its bytes (a lone
// surrogate, an odd number of bytes).
bool DecodeFileText(const std::string& sBytes, TFileText& text, std::string& sError);
// The bytes of the text in the file's encoding.
std::string EncodeFileText(const TFileText& text, const std::string& sText);
