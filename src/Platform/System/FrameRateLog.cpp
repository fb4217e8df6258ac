/*
 * Adds up pictures and elapsed time for the whole run and for the current phase, and measures
 * rates over windows of at least one second. SetPhase only selects the phase and raises a flag;
 * the next FrameEnd, which knows the time, starts that phase's window. FrameEnd feeds both the
 * run's window and the phase's, and Report formats the totals.
 */
#include "Platform/System/FrameRateLog.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace Platform {

namespace {

constexpr uint64_t NANOSECONDS_PER_SECOND = 1000000000u;

double Seconds(uint64_t nNanoseconds) { return static_cast<double>(nNanoseconds) / NANOSECONDS_PER_SECOND; }

double Rate(uint64_t nPictures, uint64_t nTime) { return nTime > 0 ? static_cast<double>(nPictures) / Seconds(nTime) : 0; }

} // namespace

double FrameRateLog::Window::Add(uint64_t nNow, uint64_t nFramePictures)
{
    nPictures += nFramePictures;
    // A window closes at the first frame end a full second or more after its start, and divides by
    // the real length: one picture each at 0.6 s and 1.1 s gives 2 / 1.1, about 1.8 per second.
    // The next window starts at that frame's end.
    if (nNow - nStart < NANOSECONDS_PER_SECOND)
        return -1;
    const double fRate = Rate(nPictures, nNow - nStart);
    nStart = nNow;
    nPictures = 0;
    return fRate;
}

void FrameRateLog::SetPhase(std::string_view sPhase)
{
    // Naming the current phase again changes nothing; otherwise its window would restart and its
    // first second be skipped anew.
    if (m_nCurrent < m_aPhases.size() && m_aPhases[m_nCurrent].sName == sPhase)
        return;
    // A phase that comes back continues its old entry and totals, so the report has one line per
    // name.
    auto it = std::find_if(m_aPhases.begin(), m_aPhases.end(), [&](const Phase& phase) { return phase.sName == sPhase; });
    if (it == m_aPhases.end()) {
        it = m_aPhases.emplace(m_aPhases.end());
        it->sName = sPhase;
    }
    m_nCurrent = static_cast<size_t>(it - m_aPhases.begin());
    m_bPhaseChanged = true;
}

void FrameRateLog::FrameEnd(uint64_t nNow, uint64_t nPictures)
{
    // The first frame has no predecessor and counts no time. The comparison also keeps the
    // unsigned difference from wrapping when the clock did not advance.
    const uint64_t nTime = m_bStarted && nNow > m_nLastEnd ? nNow - m_nLastEnd : 0;
    const uint64_t nFrameStart = m_bStarted ? m_nLastEnd : nNow;
    if (!m_bStarted)
        m_Second.nStart = nNow;
    m_bStarted = true;
    m_nLastEnd = nNow;
    m_nPictures += nPictures;
    m_nTime += nTime;
    if (double fRate = m_Second.Add(nNow, nPictures); fRate >= 0)
        m_fCurrentRate = fRate;
    // Before the first SetPhase the index is SIZE_MAX: the frame counts for the run but for no
    // phase.
    if (m_nCurrent >= m_aPhases.size())
        return;
    Phase& phase = m_aPhases[m_nCurrent];
    phase.nPictures += nPictures;
    phase.nTime += nTime;
    if (m_bPhaseChanged) {
        m_bPhaseChanged = false;
        phase.second = Window();
        // Starts at the previous frame's end, so the window covers this whole frame, as
        // phase.nTime does.
        phase.second.nStart = nFrameStart;
        phase.bFirstSecond = true;
    }
    const double fRate = phase.second.Add(nNow, nPictures);
    if (fRate < 0)
        return;
    // The first second after the phase began holds the change's work (loading, mostly): it
    // tells nothing of the phase's own pace.
    if (phase.bFirstSecond)
        phase.bFirstSecond = false;
    else
        phase.fSlowestSecond = phase.fSlowestSecond < 0 ? fRate : std::min(phase.fSlowestSecond, fRate);
}

std::string FrameRateLog::Report() const
{
    char sLine[256];
    std::snprintf(sLine, sizeof(sLine), "Frames presented: %" PRIu64 " in %.1f s, %.1f per second\n", m_nPictures,
                  Seconds(m_nTime), Rate(m_nPictures, m_nTime));
    std::string sReport = sLine;
    for (const Phase& phase : m_aPhases) {
        int nLength = std::snprintf(sLine, sizeof(sLine), "Frame rate: %s %" PRIu64 " in %.1f s, %.1f per second",
                                    phase.sName.c_str(), phase.nPictures, Seconds(phase.nTime),
                                    Rate(phase.nPictures, phase.nTime));
        // snprintf answers the length it wanted, which a long phase name can push past the buffer;
        // the clamp limits it to the 255 characters really written.
        sReport.append(sLine, static_cast<size_t>(std::clamp(nLength, 0, static_cast<int>(sizeof(sLine)) - 1)));
        if (phase.fSlowestSecond >= 0) {
            std::snprintf(sLine, sizeof(sLine), ", slowest second %.1f", phase.fSlowestSecond);
            sReport += sLine;
        }
        sReport += "\n";
    }
    return sReport;
}

} // namespace Platform
