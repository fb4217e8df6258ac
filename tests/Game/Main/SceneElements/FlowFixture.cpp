/*
 * Builds the flow's pieces for the tests, with the larger helpers resting on the smaller: curve
 * text becomes a file in the drive, turtles and camera points get a node, and a spline takes its
 * pieces through TSplineParts. Nodes, file names and a spline's lists are set before Initialize is
 * called on the piece.
 */
#include "FlowFixture.h"

#include "CurveText.h"

#include <gtest/gtest.h>

std::string FlowTest::WriteCurve(const char* pName, const char* pText)
{
    std::string sBytes;
    std::string sError;
    // A text that does not parse fails the test without stopping it, so the file is still written
    // with whatever bytes came out.
    EXPECT_TRUE(CurveTextToBytes(pText, sBytes, sError)) << sError;
    m_Drive.WriteFile(std::string("Data/") + pName + ".curve", sBytes);
    return std::string("Data\\") + pName + ".curve";
}

TSceneNode* FlowTest::MakeNode()
{
    auto* pNode = Create<TSceneNode>();
    pNode->Initialize(false);
    return pNode;
}

TFlowTurtle* FlowTest::MakeTurtle()
{
    auto* pTurtle = Create<TFlowTurtle>();
    pTurtle->SetSceneElement(MakeNode());
    pTurtle->Initialize(false);
    return pTurtle;
}

TFlowSplineRadius* FlowTest::MakeRadius(float fPosition, float fRadius)
{
    // The keypoint is already initialised when its radius is set; only the position goes in
    // before.
    auto* pRadius = MakeKeypoint<TFlowSplineRadius>(fPosition);
    pRadius->SetRadius(fRadius);
    return pRadius;
}

TFlowSplineInfluence* FlowTest::MakeInfluence(float fPosition, const RwV3d& vRadii)
{
    auto* pInfluence = MakeKeypoint<TFlowSplineInfluence>(fPosition);
    pInfluence->SetInfluenceRadius(vRadii);
    return pInfluence;
}

TFlowSpline* FlowTest::MakeSpline(const TSplineParts& parts)
{
    auto* pSpline = Create<TFlowSpline>();
    pSpline->SetSplineFilename(parts.sFile.c_str());
    pSpline->SetFlowLookAt(parts.pLookAt);
    pSpline->SetFlowUpVector(parts.pUpVector);
    pSpline->SetSplineStartFrame(parts.fStartFrame);
    pSpline->SetSplineEndFrame(parts.fEndFrame);
    pSpline->GetTriggerList().assign(parts.triggers.begin(), parts.triggers.end());
    pSpline->GetRadiusList().assign(parts.radii.begin(), parts.radii.end());
    pSpline->GetInfluenceList().assign(parts.influences.begin(), parts.influences.end());
    pSpline->Initialize(false);
    return pSpline;
}

TFlowSpline* FlowTest::MakePlainSpline(const std::string& sFile, std::vector<TFlowSplineTrigger*> triggers)
{
    TSplineParts parts;
    parts.sFile = sFile;
    parts.triggers = std::move(triggers);
    return MakeSpline(parts);
}

TFlowSpline* FlowTest::MakeCameraSpline(std::vector<TFlowSplineTrigger*> triggers)
{
    TSplineParts parts;
    parts.sFile = WriteCurve("Line", STRAIGHT_LINE);
    parts.pLookAt = MakeCameraPoint<TFlowLookAt>(WriteCurve("Look", LOOK_PATH));
    parts.pUpVector = MakeCameraPoint<TFlowUpVector>(WriteCurve("Up", UP_PATH));
    // Both camera paths run from frame 0 to frame 30, so the end frame matches their last key; the
    // start frame keeps its default of 0.
    parts.fEndFrame = 30.0f;
    parts.triggers = std::move(triggers);
    return MakeSpline(parts);
}
