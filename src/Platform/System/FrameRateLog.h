#pragma once
// How many pictures a run showed and how fast, per phase of the run: the game names its phases
// (attract movie, game, end movie). Time is the real clock's, in nanoseconds, also where a fixed
// step drives the game's own clock: the rates are the machine's. Besides each phase's average,
// the log keeps its slowest whole second but the first (which holds the phase's loading): the
// rate at the phase's busiest moment.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class FrameRateLog {
public:
    // The frames that end from now on belong to the phase.
    void SetPhase(std::string_view sPhase);
    // A frame ended at nNow (nanoseconds) and showed nPictures pictures. The time since the
    // previous frame's end counts to the current phase.
    void FrameEnd(uint64_t nNow, uint64_t nPictures);

    // Pictures per second over the latest whole second; 0 before one has passed.
    double GetCurrentRate() const { return m_fCurrentRate; }

    // One line for the whole run and one per phase, in the order the phases came:
    //     Frames presented: 1234 in 60.0 s, 20.6 per second
    //     Frame rate: game 900 in 40.0 s, 22.5 per second, slowest second 14
    std::string Report() const;

private:
    // Pictures counted over one second of real time.
    struct Window {
        uint64_t nStart = 0;
        uint64_t nPictures = 0;
        // Adds the frame; answers the rate when the frame closes a second, else a negative value.
        double Add(uint64_t nNow, uint64_t nPictures);
    };
    struct Phase {
        std::string sName;
        uint64_t nPictures = 0;
        uint64_t nTime = 0;
        double fSlowestSecond = -1;
        Window second;
        bool bFirstSecond = false;
    };

    std::vector<Phase> m_aPhases;
    size_t m_nCurrent = SIZE_MAX;
    bool m_bPhaseChanged = false;
    bool m_bStarted = false;
    uint64_t m_nLastEnd = 0;
    uint64_t m_nPictures = 0;
    uint64_t m_nTime = 0;
    Window m_Second;
    double m_fCurrentRate = 0;
};

} // namespace Platform
