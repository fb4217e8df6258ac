#pragma once
// A flow of three sections, read from a package as a level package gives it, with its curves
// written from text into the test's data drive:
//
//   S1  directed: one spline along +z from (0, 0, 0) to (0, 0, 100), look-at and up paths, radius
//       5 at its start and 10 at its end; it hands over to S2.
//   S2  free: two parallel splines along +z from z = 120 to z = 220, A at x = 0 and B at x = 20,
//       influence radii 8 8 10; both hand over to S3.
//   S3  directed: one spline from (0, 0, 240) to (0, 0, 340), without a follow-up.
//
// Every directed spline spans 300 animation frames over its length of 100, so its speed factor
// is 1: a marker at Speed 1 covers it in 10 seconds. The script "Script" starts at S1; the
// marker "Marker" has the directed turtle "Turtle" as its sub-activity. Frame runs the game
// plane's frame protocol on the marker.
#include "Game/Engine/Scene/SceneFixture.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Game/Main/SceneElements/FlowSpline.h"
#include "Game/Main/SceneElements/FlowTurtle.h"
#include "Support/DataDrive.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/InstanceWalks.h"

#include <string>
#include <vector>

// Listens to events that carry the flow marker (signature "MFlowMarkerLog") and logs the
// markers it hears, in order, with the active section each was in at that moment.
class TFlowEventLog : public TInstance {
    TAV_DECLARE_CLASS(TFlowEventLog);

public:
    TFlowEventLog();

    void OnFlowEvent(TFlowMarker* pFlowMarker);

    TEventHandler m_OnFlowEvent;
    std::vector<TFlowMarker*> m_aHeard;
    std::vector<TFlowSection*> m_aSections;
};

// Writes the flow's curves into the drive.
void WriteFlowCurves(TestSupport::DataDrive& drive);
// Writes a package of the flow with the marker's and the extra instances' properties into the
// drive, and loads it.
void LoadFlowPackage(TestSupport::DataDrive& drive, const std::string& sMarkerProperties, const std::string& sExtra);

class FlowRunTest : public SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the flow's curves and a package of the flow with the marker's and the extra
    // instances' properties, and loads it.
    void LoadFlow(const std::string& sMarkerProperties = "<Speed>1</Speed>", const std::string& sExtra = "");

    static TFlowMarker* Marker();
    static TFlowSection* Section(const char* pName);
    static TFlowSpline* Spline(const char* pName);
    static TFlowTurtle* Turtle();
    static TSectionScript* Script();
    static TSectionManager* Manager();

    // The game plane's start: the script's begin event with the marker.
    void Start();
    // One frame as the game plane drives the marker: begin of frame, Advance, the update, the
    // flow frame, the view frame at the marker's world position, end of frame; then the garbage.
    void Frame(float fFrameTime);
    // Frames of fFrameTime until the predicate holds, at most nMaxFrames; answers whether it held.
    template <class FPredicate>
    bool FramesUntil(FPredicate fnPredicate, float fFrameTime = 0.1f, int nMaxFrames = 2000)
    {
        for (int i = 0; i < nMaxFrames; ++i) {
            if (fnPredicate())
                return true;
            Frame(fFrameTime);
        }
        return fnPredicate();
    }

    TestSupport::DataDrive m_Drive;
};
