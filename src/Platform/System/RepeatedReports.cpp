#include "Platform/System/RepeatedReports.h"

#include "Platform/System/DebugOutput.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {

namespace {

// A summary line shows at most this much of a report's first line.
constexpr size_t SUMMARY_TEXT_LENGTH = 200;

struct ReportSite {
    // The reports printed, each with its count since.
    std::map<std::string, size_t, std::less<>> printed;
    // Different reports beyond the site's share, counted only.
    size_t nBeyondShare = 0;
};

struct ReportTable {
    std::mutex mutex;
    std::map<std::string, ReportSite, std::less<>> sites;
    // The sites in the order they first printed, for a summary in the order of the output.
    std::vector<std::string> order;
    bool bPrintAtExit = false;
};

ReportTable& TheReportTable()
{
    static ReportTable* s_pReports = new ReportTable; // never destroyed: the end prints from it
    return *s_pReports;
}

std::string FirstLineOfReport(const std::string& sReport)
{
    std::string sLine = sReport.substr(0, sReport.find('\n'));
    if (sLine.size() > SUMMARY_TEXT_LENGTH)
        sLine = sLine.substr(0, SUMMARY_TEXT_LENGTH) + "...";
    return sLine;
}

std::string RepeatTimes(size_t nCount) { return nCount == 1 ? "once more" : std::to_string(nCount) + " more times"; }

void PrintCountsAtExit() { PrintRepeatedReports(); }

} // namespace

bool FirstReport(std::string_view sSite, std::string_view sReport)
{
    ReportTable& reports = TheReportTable();
    std::lock_guard lock(reports.mutex);
    auto itSite = reports.sites.find(sSite);
    if (itSite == reports.sites.end()) {
        itSite = reports.sites.emplace(std::string(sSite), ReportSite{}).first;
        reports.order.emplace_back(sSite);
    }
    ReportSite& site = itSite->second;
    if (auto it = site.printed.find(sReport); it != site.printed.end()) {
        ++it->second;
    } else if (site.printed.size() < MAX_REPORTS_PER_SITE) {
        site.printed.emplace(std::string(sReport), 0);
        return true;
    } else {
        ++site.nBeyondShare;
    }
    if (!reports.bPrintAtExit) {
        reports.bPrintAtExit = true;
        std::atexit(PrintCountsAtExit);
    }
    return false;
}

void PrintRepeatedReports()
{
    std::string sSummary;
    {
        ReportTable& reports = TheReportTable();
        std::lock_guard lock(reports.mutex);
        for (const std::string& sName : reports.order) {
            ReportSite& site = reports.sites.at(sName);
            for (auto& [sReport, nCount] : site.printed) {
                if (nCount != 0)
                    sSummary +=
                        sName + ": " + FirstLineOfReport(sReport) + " (" + RepeatTimes(nCount) + ", not printed again)\n";
                nCount = 0;
            }
            if (site.nBeyondShare != 0)
                sSummary += sName + ": " + std::to_string(site.nBeyondShare) + " further reports, not printed\n";
            site.nBeyondShare = 0;
        }
    }
    if (!sSummary.empty())
        DebugOutput(("Reports that came again:\n" + sSummary).c_str());
}

void ForgetReports()
{
    ReportTable& reports = TheReportTable();
    std::lock_guard lock(reports.mutex);
    reports.sites.clear();
    reports.order.clear();
}

} // namespace Platform
