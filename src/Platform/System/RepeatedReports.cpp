#include "Platform/System/RepeatedReports.h"

#include "Platform/System/DebugOutput.h"
#include "Platform/System/LineFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iterator>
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

// The units that may follow a number ("3.5s", "12ms", "100%"); other letters make the word a name.
constexpr std::string_view NUMBER_UNITS[] = {"s", "ms", "us", "ns", "m", "cm", "mm", "km", "px", "fps", "Hz", "kHz",
                                             "dB", "dBFS", "B", "KB", "KiB", "MB", "MiB", "GB", "GiB", "%", "x"};

// The program's own address format: the pointer's hex digits, upper case, zero-padded to 16.
constexpr size_t ADDRESS_DIGITS = 16;

struct CountedReport {
    // The text printed, whole, and the first line of it that the count shows.
    std::string sPrinted;
    std::string sShown;
    // Copies since it was printed or last counted.
    uint64_t nCount = 0;
    // Whether a counted copy had other numbers than the text printed.
    bool bOtherNumbers = false;
    // When it first printed, so that the counts follow the output, and when it last came.
    uint64_t nPrinted = 0;
    uint64_t nLastSeen = 0;
};

struct ReportTable {
    std::mutex mutex;
    // Each check's texts with their numbers masked, to their reports.
    std::map<std::string, std::map<std::string, CountedReport, std::less<>>, std::less<>> checks;
    // Reports taken so far: the clock of nPrinted and nLastSeen.
    uint64_t nReports = 0;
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

bool IsHexDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0 || (c >= 'A' && c <= 'F'); }

// A word that is a number: a sign, decimal digits with a fraction and an exponent or 0x and hex
// digits, then a unit ("3.5s", "12ms", "100%"), and a sentence's end; or an address as the program
// prints one. Digits among a name's other letters or before its extension ("7.dff", "01.png",
// "64bit") are the name's.
bool IsNumber(std::string_view sWord)
{
    while (!sWord.empty() && std::string_view(".:!?").find(sWord.back()) != std::string_view::npos)
        sWord.remove_suffix(1);
    if (sWord.size() == ADDRESS_DIGITS && std::all_of(sWord.begin(), sWord.end(), IsHexDigit))
        return true;
    size_t i = sWord.starts_with('-') || sWord.starts_with('+') ? 1 : 0;
    size_t nDigits = 0;
    if (sWord.substr(i).starts_with("0x") || sWord.substr(i).starts_with("0X")) {
        const size_t nEnd = SkipDigits(sWord, i + 2, true);
        return nEnd > i + 2 && nEnd == sWord.size();
    }
    size_t nEnd = SkipDigits(sWord, i, false);
    nDigits += nEnd - i;
    i = nEnd;
    if (i + 1 < sWord.size() && sWord[i] == '.' && std::isdigit(static_cast<unsigned char>(sWord[i + 1])) != 0) {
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
    const std::string_view sUnit = sWord.substr(i);
    return sUnit.empty() || std::find(std::begin(NUMBER_UNITS), std::end(NUMBER_UNITS), sUnit) != std::end(NUMBER_UNITS);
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

using CheckTexts = std::map<std::string, CountedReport, std::less<>>;

// Makes room for one more text of a full check: the text it saw least recently is forgotten, its
// count, when it has one, appended to sCounts.
void ForgetOldestText(CheckTexts& texts, std::string& sCounts)
{
    const auto itOldest = std::min_element(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        return a.second.nLastSeen < b.second.nLastSeen;
    });
    const CountedReport& oldest = itOldest->second;
    if (oldest.nCount != 0)
        sCounts += RepeatCountLine(oldest.sShown, oldest.nCount, oldest.bOtherNumbers);
    texts.erase(itOldest);
}

} // namespace

bool FirstReport(std::string_view sCheck, std::string_view sText)
{
    std::string sKey = NumbersMasked(sText);
    std::string sCounts;
    {
        ReportTable& table = TheReportTable();
        std::lock_guard lock(table.mutex);
        const uint64_t nNow = ++table.nReports;
        auto itCheck = table.checks.find(sCheck);
        if (itCheck == table.checks.end())
            itCheck = table.checks.emplace(std::string(sCheck), CheckTexts()).first;
        CheckTexts& texts = itCheck->second;
        if (auto itText = texts.find(sKey); itText != texts.end()) {
            CountedReport& report = itText->second;
            ++report.nCount;
            report.bOtherNumbers = report.bOtherNumbers || sText != report.sPrinted;
            report.nLastSeen = nNow;
            if (!table.bPrintAtExit) {
                table.bPrintAtExit = true;
                std::atexit(PrintCountsAtExit);
            }
            return false;
        }
        // A check whose text names something new each time keeps a table of bounded size.
        if (texts.size() >= REPORT_TEXTS_PER_CHECK)
            ForgetOldestText(texts, sCounts);
        texts.emplace(std::move(sKey), CountedReport{std::string(sText), ShownLine(sText), 0, false, nNow, nNow});
    }
    // A forgotten text's count comes before the new report.
    if (!sCounts.empty())
        DebugOutput(sCounts.c_str());
    return true;
}

void PrintRepeatedReports()
{
    std::string sCounts;
    {
        ReportTable& table = TheReportTable();
        std::lock_guard lock(table.mutex);
        std::vector<CountedReport*> counted;
        for (auto& [sCheck, texts] : table.checks)
            for (auto& [sKey, report] : texts)
                if (report.nCount != 0)
                    counted.push_back(&report);
        std::sort(counted.begin(), counted.end(), [](const CountedReport* a, const CountedReport* b) {
            return a->nPrinted < b->nPrinted;
        });
        for (CountedReport* pReport : counted) {
            sCounts += RepeatCountLine(pReport->sShown, pReport->nCount, pReport->bOtherNumbers);
            pReport->nCount = 0;
            pReport->bOtherNumbers = false;
        }
    }
    if (!sCounts.empty())
        DebugOutput(sCounts.c_str());
}

void ForgetReports()
{
    ReportTable& table = TheReportTable();
    std::lock_guard lock(table.mutex);
    table.checks.clear();
}

} // namespace Platform
