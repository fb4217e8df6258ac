#pragma once
// The text scanner that every value parser shares. Texts are NUL-terminated 8-bit characters;
// white space is blank, tab, line feed, vertical tab, form feed and carriage return.
//
// Every function with an end parameter asserts "ppEnd != NULL". On success it sets *ppEnd just
// after what it read; on failure it leaves *ppEnd untouched unless said otherwise.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

bool IsBlank(char c);
bool IsLetter(char c);

// True for 0 and for magnitudes that a float holds without loss of range (FLT_MIN .. FLT_MAX).
bool FitsFloat(double fValue);

// Formatted text into the buffer, cut to fit; answers the position of the terminating NUL, so
// that texts chain into one buffer through RemainingAfter.
char* PrintInto(std::span<char> buffer, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
std::span<char> RemainingAfter(std::span<char> buffer, const char* pEnd);

// The position of the first character that is not white space.
const char* SkipBlanks(const char* pText);
// The text without the white space at its start and end.
std::string_view TrimBlanks(std::string_view sText);

// Decimal, "0x" hexadecimal or (behind a sign) '0'-prefixed octal in base 0; leading zeros of a
// decimal number are skipped, so "007" reads as 7. The converted value is stored even when the
// scan fails; a value that does not fit 32 bits fails.
bool ScanInteger(const char* pText, int32_t& rValue, const char** ppEnd, int nBase);
// As ScanInteger; a negative text other than "-0" fails with the end set back to the start.
bool ScanUnsigned(const char* pText, uint32_t& rValue, const char** ppEnd, int nBase);

// A decimal floating-point number. ScanReal fails, with the end set back to the start, when a
// value other than 0 lies outside the range of a float; neither accepts an infinity or a NaN.
bool ScanReal(const char* pText, float& rValue, const char** ppEnd);
bool ScanDouble(const char* pText, double& rValue, const char** ppEnd);

// True for "true", "yes" and "1", false for "false", "no" and "0" in any letter case; the word
// must be the whole rest of the text. Any other text fails with the end at its first non-blank.
bool ScanBoolean(const char* pText, bool& rValue, const char** ppEnd);

// A letter or '_', then letters, digits and '_'. An identifier that does not fit the buffer is
// cut to fit and fails.
bool ScanIdentifier(const char* pText, std::span<char> buffer, const char** ppEnd);

// Skips white space and copies every character up to the first ';' or the end of the text,
// without its trailing white space; the end stays at the ';'. An item that does not fit the
// buffer is cut to fit and fails, so that no lookup ever matches a cut name.
bool ScanItem(const char* pText, std::span<char> buffer, const char** ppEnd);

// Whole texts compared without regard to the case of ASCII letters.
bool EqualsIgnoringCase(const char* pText, const char* pOther);
// The text with its ASCII letters in lower case: a key under which texts that differ in case
// alone are one.
std::string LowerCaseAscii(std::string_view sText);

// The word, compared without regard to the case of ASCII letters.
bool MatchPrefix(const char* pText, const char* pWord, const char** ppEnd);
// MatchPrefix, when no letter, digit or '_' follows the word.
bool MatchKeyword(const char* pText, const char* pWord, const char** ppEnd);
// The keyword "NULL" in any letter case, by which references say that they name nothing.
bool MatchNull(const char* pText, const char** ppEnd);
// Optional white space, one ';', optional white space.
bool MatchSeparator(const char* pText, const char** ppEnd);
