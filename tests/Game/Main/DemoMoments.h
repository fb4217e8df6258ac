#pragma once
// The demo level played headless at a fixed step to a moment of its run: the application and
// game packages load as the game state loads them (the level package with the game level), the
// level starts, and frames run as the main loop runs them (pads read, then the level's frame and
// the garbage pass) until the moment is reached: a time into a section of the flow, or any state
// a caller can test. On the way the game's autopilot may hold the first player's pad, steered by
// the run's own clock so that every run is the same: it flies, aims at the nearest enemy, fires
// and now and then fires rockets.
//
// Needs the graphics layer open, every class factory made and the demo data on the drive; used by
// the demo's golden tests and its frame benchmark.
#include "Game/Main/Linux/Autopilot.h"
#include "Kits/RenderWare/RwVector.h"
#include "Platform/Pads/Pads.h"
#include "Platform/System/PerformanceCounter.h"

#include <functional>
#include <optional>
#include <string>

class TGameLevel;
class TGamePlaneActor;

namespace TestSupport {

class DemoMoments {
public:
    // The fixed step: the game's frame at 30 frames a second.
    static constexpr float FRAME = 1.0f / 30.0f;

    // Plugs the first player's scripted pad in (at rest), loads the packages and starts the level,
    // whose frames then take fStep seconds each. Loaded() tells whether the level and its game
    // plane are there.
    explicit DemoMoments(float fStep = FRAME);
    // Pulls the pad; the instances stay for their owner to destroy.
    ~DemoMoments();
    DemoMoments(const DemoMoments&) = delete;
    DemoMoments& operator=(const DemoMoments&) = delete;

    bool Loaded() const { return m_pLevel != nullptr && m_pPlane != nullptr; }
    TGameLevel* Level() const { return m_pLevel; }
    TGamePlaneActor* Plane() const { return m_pPlane; }

    // Gives the first player's pad to the autopilot, or lets it rest.
    void SetPiloted(bool bPiloted) { m_bPiloted = bPiloted; }
    // What the first player's pad holds while the autopilot does not steer it (at rest at first).
    void SetHeldPad(const Platform::PadState& state) { m_HeldPad = state; }

    // One frame of the main loop.
    void Frame();
    // Frames until the plane's flow marker has been fSeconds in the section named pSection, counted
    // from the frame it became the active section; false when nMaxFrames pass first.
    bool RunToSection(const char* pSection, float fSeconds, int nMaxFrames);
    // Frames until fnReached holds after one; false when nMaxFrames pass first.
    bool RunUntil(const std::function<bool()>& fnReached, int nMaxFrames);
    void RunFor(float fSeconds);

    // The picture of the level's camera in the back buffer, cleared and drawn as a game frame draws
    // it, not presented.
    void Render();

    // The active section of the plane's flow marker; empty without one.
    std::string ActiveSection() const;
    // Frames run since the level started.
    int Frames() const { return m_nFrames; }
    // Where a world point shows in the level camera's picture, as fractions of its width (from the
    // left) and height (from the top); nothing when the point is not in front of the camera.
    std::optional<RwV2d> PicturePoint(const RwV3d& vWorld) const;

private:
    // The game's clocks (the level's timers, the waves' groups) run on the frames' fixed step, so
    // that every run of a moment is the same however fast the machine is.
    Platform::ManualCounter m_Counter;
    Platform::CounterSource* m_pPreviousCounter = nullptr;
    float m_fStep;
    TAutopilot m_Pilot{0};
    bool m_bPiloted = false;
    Platform::PadState m_HeldPad{};
    TGameLevel* m_pLevel = nullptr;
    TGamePlaneActor* m_pPlane = nullptr;
    int m_nFrames = 0;
    std::string m_Section;
    int m_nSectionFrames = 0;
};

} // namespace TestSupport
