#include "Platform/System/RepeatedReports.h"

#include "Platform/System/DebugOutput.h"
#include "Platform/System/LineFolder.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {

namespace {

// A count shows at most this much of a report's first line.
constexpr size_t COUNTED_TEXT_LENGTH = 200;

// What stands for a number in a report's fold key.
constexpr char NUMBER_MARK = '#';

struct CountedReport {
    // The text printed, whole, and the first line of it that the count shows.
    std::string sPrinted;
    std::string sShown;
    // Copies since it was printed or last counted.
    uint64_t nCount = 0;
    // Whether a counted copy had other numbers than the text printed.
    bool bOtherNumbers = false;
};

struct ReportTable {
    std::mutex mutex;
    // The check and the text with its numbers masked, to the report's place in the list.
    std::map<std::string, size_t, std::less<>> keys;
    // In the order they first printed, so that the counts follow the output.
    std::vector<CountedReport> reports;
    bool bPrintAtExit = false;
};

ReportTable& TheReportTable()
{
    static ReportTable* s_pReports = new ReportTable; // never destroyed: the end prints from it
    return *s_pReports;
}

// Characters that end a word of a report: a number is a word of its own between them.
bool EndsWord(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("\"'()[]{}<>,;=").find(c) != std::string_view::npos;
}

// The end of the run of digits from i.
size_t SkipDigits(std::string_view sWord, size_t i, bool bHex)
{
    auto isDigit = [bHex](char c) {
        return (bHex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))) != 0;
    };
    while (i < sWord.size() && isDigit(sWord[i]))
        ++i;
    return i;
}

// A word that is a number: a sign, decimal digits with a fraction and an exponent or 0x and hex
// digits, then letters of a unit ("3.5s", "12m", "100%"), and a sentence's end.
bool IsNumber(std::string_view sWord)
{
    while (!sWord.empty() && std::string_view(".:!?").find(sWord.back()) != std::string_view::npos)
        sWord.remove_suffix(1);
    size_t i = sWord.starts_with('-') || sWord.starts_with('+') ? 1 : 0;
    size_t nDigits = 0;
    if (sWord.substr(i).starts_with("0x") || sWord.substr(i).starts_with("0X")) {
        const size_t nEnd = SkipDigits(sWord, i + 2, true);
        return nEnd > i + 2 && nEnd == sWord.size();
    }
    size_t nEnd = SkipDigits(sWord, i, false);
    nDigits += nEnd - i;
    i = nEnd;
    if (i < sWord.size() && sWord[i] == '.') {
        nEnd = SkipDigits(sWord, i + 1, false);
        nDigits += nEnd - i - 1;
        i = nEnd;
    }
    if (nDigits == 0)
        return false;
    if (i + 1 < sWord.size() && (sWord[i] == 'e' || sWord[i] == 'E')) {
        size_t nExponent = i + 1;
        if (sWord[nExponent] == '-' || sWord[nExponent] == '+')
            ++nExponent;
        nEnd = SkipDigits(sWord, nExponent, false);
        if (nEnd > nExponent)
            i = nEnd;
    }
    while (i < sWord.size() && (std::isalpha(static_cast<unsigned char>(sWord[i])) != 0 || sWord[i] == '%'))
        ++i;
    return i == sWord.size();
}

// The text with each word that is a number replaced by one mark.
std::string NumbersMasked(std::string_view sText)
{
    std::string sMasked;
    sMasked.reserve(sText.size());
    size_t i = 0;
    while (i < sText.size()) {
        if (EndsWord(sText[i])) {
            sMasked += sText[i++];
            continue;
        }
        size_t nEnd = i;
        while (nEnd < sText.size() && !EndsWord(sText[nEnd]))
            ++nEnd;
        const std::string_view sWord = sText.substr(i, nEnd - i);
        if (IsNumber(sWord))
            sMasked += NUMBER_MARK;
        else
            sMasked += sWord;
        i = nEnd;
    }
    return sMasked;
}

std::string ShownLine(std::string_view sText)
{
    std::string sLine(sText.substr(0, sText.find('\n')));
    if (sLine.size() > COUNTED_TEXT_LENGTH)
        sLine = sLine.substr(0, COUNTED_TEXT_LENGTH) + "...";
    return sLine;
}

void PrintCountsAtExit() { PrintRepeatedReports(); }

} // namespace

bool FirstReport(std::string_view sCheck, std::string_view sText)
{
    std::string sKey(sCheck);
    sKey += '\0';
    sKey += NumbersMasked(sText);

    ReportTable& table = TheReportTable();
    std::lock_guard lock(table.mutex);
    const auto [itKey, bNew] = table.keys.try_emplace(std::move(sKey), table.reports.size());
    if (bNew) {
        table.reports.push_back({std::string(sText), ShownLine(sText)});
        return true;
    }
    CountedReport& report = table.reports[itKey->second];
    ++report.nCount;
    report.bOtherNumbers = report.bOtherNumbers || sText != report.sPrinted;
    if (!table.bPrintAtExit) {
        table.bPrintAtExit = true;
        std::atexit(PrintCountsAtExit);
    }
    return false;
}

void PrintRepeatedReports()
{
    std::string sCounts;
    {
        ReportTable& table = TheReportTable();
        std::lock_guard lock(table.mutex);
        for (CountedReport& report : table.reports) {
            if (report.nCount != 0)
                sCounts += RepeatCountLine(report.sShown, report.nCount, report.bOtherNumbers);
            report.nCount = 0;
            report.bOtherNumbers = false;
        }
    }
    if (!sCounts.empty())
        DebugOutput(sCounts.c_str());
}

void ForgetReports()
{
    ReportTable& table = TheReportTable();
    std::lock_guard lock(table.mutex);
    table.keys.clear();
    table.reports.clear();
}

} // namespace Platform
