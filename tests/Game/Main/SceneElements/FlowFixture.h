#pragma once
// The smallest flow for the tests: a data drive holding curve files written from the writers'
// text form, and the flow's pieces built as a level package builds them (properties set, then
// initialised): scene nodes, turtles, look-at and up-vector points, splines and keypoints.
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/SceneElements/FlowLookAt.h"
#include "Game/Main/SceneElements/FlowSpline.h"
#include "Game/Main/SceneElements/FlowSplineInfluence.h"
#include "Game/Main/SceneElements/FlowSplineRadius.h"
#include "Game/Main/SceneElements/FlowSplineTrigger.h"
#include "Game/Main/SceneElements/FlowTurtle.h"
#include "Game/Main/SceneElements/FlowUpVector.h"
#include "Support/DataDrive.h"
#include "TAV/ActivityFramework/ActivityFixture.h"

#include <string>
#include <vector>

// The line from (0, 0, 0) to (0, 0, 10) at even speed: curve time and length fraction agree.
inline constexpr const char* STRAIGHT_LINE = "spline\n"
                                             "knot 0 0 0  0 0 10  0 0 10\n"
                                             "knot 0 0 10  0 0 10  0 0 10\n";
// A point from (0, 0, 20) at frame 0 to (0, 0, 50) at frame 30, one unit a frame.
inline constexpr const char* LOOK_PATH = "animation 0 30\n"
                                         "key 0  0 0 20  0 0 0\n"
                                         "key 30  0 0 50  0 0 0\n";
// A point from (0, 10, 0) at frame 0 to (0, 10, 30) at frame 30.
inline constexpr const char* UP_PATH = "animation 0 30\n"
                                       "key 0  0 10 0  0 0 0\n"
                                       "key 30  0 10 30  0 0 0\n";

class FlowTest : public ActivityTest {
protected:
    // Writes the curve of the text into the drive as "Data/NAME.curve"; answers its data path.
    std::string WriteCurve(const char* pName, const char* pText);

    TSceneNode* MakeNode();
    // A turtle on a node of its own, initialised.
    TFlowTurtle* MakeTurtle();
    // A look-at or up-vector point on a node of its own reading the path file, initialised.
    template <class TCameraPoint>
    TCameraPoint* MakeCameraPoint(const std::string& sPathFile)
    {
        auto* pPoint = Create<TCameraPoint>();
        pPoint->SetSceneElement(MakeNode());
        pPoint->SetAnimationFilename(sPathFile.c_str());
        pPoint->Initialize(false);
        return pPoint;
    }

    template <class TKeypoint>
    TKeypoint* MakeKeypoint(float fPosition)
    {
        auto* pKeypoint = Create<TKeypoint>();
        pKeypoint->SetPosition(fPosition);
        pKeypoint->Initialize(false);
        return pKeypoint;
    }
    TFlowSplineRadius* MakeRadius(float fPosition, float fRadius);
    TFlowSplineInfluence* MakeInfluence(float fPosition, const RwV3d& vRadii);

    // The pieces of a spline before it reads its file; Build sets and initialises it.
    struct TSplineParts {
        std::string sFile;
        TFlowLookAt* pLookAt = nullptr;
        TFlowUpVector* pUpVector = nullptr;
        float fStartFrame = 0.0f;
        float fEndFrame = 0.0f;
        std::vector<TFlowSplineTrigger*> triggers;
        std::vector<TFlowSplineRadius*> radii;
        std::vector<TFlowSplineInfluence*> influences;
    };
    TFlowSpline* MakeSpline(const TSplineParts& parts);
    // A spline without camera points or keypoints but the triggers.
    TFlowSpline* MakePlainSpline(const std::string& sFile, std::vector<TFlowSplineTrigger*> triggers = {});
    // A spline along STRAIGHT_LINE with look-at and up-vector points on LOOK_PATH and UP_PATH,
    // frames 0..30.
    TFlowSpline* MakeCameraSpline(std::vector<TFlowSplineTrigger*> triggers = {});

    TestSupport::DataDrive m_Drive;
};
