// The demo flow's curves as the build writes them: every one reads, the flow lines as splines and
// the camera paths as animations; no flow line runs straight up or down, where its frame would
// have no level right axis; along S1 and S3 the up point never comes near the line from the eye
// to the look-at point; and S3 ends where and as S1 starts, so that a new round starts smoothly.
#include "Game/Engine/Scene/Bezier.h"
#include "Support/DataDrive.h"
#include "TAV/Core/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// The built curves, copied into a data drive of the test's own.
class FlowDemoCurves : public testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path copy = std::filesystem::path(m_Drive.HostFolder()) / "Data/Game/Levels/Flow";
        std::filesystem::create_directories(copy);
        std::filesystem::copy(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data/Game/Levels/Flow", copy);
    }

    static TBezier* ReadDemoCurve(TBezier& curve, const std::string& sName)
    {
        const std::string sPath = "Data\\Game\\Levels\\Flow\\" + sName + ".curve";
        return curve.Load(TFixedString<256>(GetDataPath(sPath.c_str()))) ? &curve : nullptr;
    }

    TestSupport::DataDrive m_Drive;
};

TEST_F(FlowDemoCurves, FlowLinesAreSplinesThatNeverRunUpright)
{
    for (const char* pName : {"S1", "S2_A", "S2_B", "S3"}) {
        SCOPED_TRACE(pName);
        TBezier line;
        ASSERT_NE(nullptr, ReadDemoCurve(line, pName));
        EXPECT_EQ(TBezier::TYPE_Spline, line.GetType());
        for (int i = 0; i <= 100; ++i) {
            TMatrix mFrame;
            line.GetMatrix(i / 100.0f, &mFrame, -1);
            EXPECT_LT(std::fabs(mFrame.at.y), 0.5f) << "at time " << i / 100.0f;
        }
    }
}

TEST_F(FlowDemoCurves, TheCameraHasAnUpDirectionAllAlongTheDirectedLines)
{
    for (const std::string sName : {"S1", "S3"}) {
        SCOPED_TRACE(sName);
        TBezier line, look, up;
        ASSERT_NE(nullptr, ReadDemoCurve(line, sName));
        ASSERT_NE(nullptr, ReadDemoCurve(look, sName + "_LookAt"));
        ASSERT_NE(nullptr, ReadDemoCurve(up, sName + "_Up"));
        EXPECT_EQ(TBezier::TYPE_Animation, look.GetType());
        EXPECT_EQ(look.GetEndTime(), up.GetEndTime());
        for (int i = 0; i <= 100; ++i) {
            // The eye goes by length, the camera points by frame, both in step.
            const float fFraction = i / 100.0f;
            const float fFrame = look.GetStartTime() + fFraction * (look.GetEndTime() - look.GetStartTime());
            TVector3 vEye, vLook, vUp;
            line.GetPosition(&vEye, line.ArcLengthToTime(fFraction), -1);
            look.GetPosition(&vLook, fFrame, -1);
            up.GetPosition(&vUp, fFrame, -1);
            vLook -= vEye;
            vUp -= vEye;
            vLook.Normalize();
            vUp.Normalize();
            EXPECT_GT(vLook.Cross(vUp).Length(), 0.5f) << "at frame " << fFrame;
        }
    }
}

TEST_F(FlowDemoCurves, S3EndsNearTheStartOfS1)
{
    TBezier first, last;
    ASSERT_NE(nullptr, ReadDemoCurve(first, "S1"));
    ASSERT_NE(nullptr, ReadDemoCurve(last, "S3"));
    TVector3 vStart, vEnd;
    first.GetPosition(&vStart, 0.0f, -1);
    last.GetPosition(&vEnd, 1.0f, -1);
    vEnd -= vStart;
    EXPECT_LT(vEnd.Length(), 5.0f);
}

// When the script begins S1 again, the flight goes on as it was at S3's end: the same point, the
// same heading, and the camera looking at the same point with the same up point.
TEST_F(FlowDemoCurves, S1BeginsWhereAndAsS3Ends)
{
    TBezier first, last;
    ASSERT_NE(nullptr, ReadDemoCurve(first, "S1"));
    ASSERT_NE(nullptr, ReadDemoCurve(last, "S3"));
    TMatrix mStart, mEnd;
    first.GetMatrix(0.0f, &mStart, -1);
    last.GetMatrix(1.0f, &mEnd, -1);
    EXPECT_LT((TVector3(mEnd.pos) - TVector3(mStart.pos)).Length(), 0.01f);
    EXPECT_GT(RwV3dDotProduct(&mEnd.at, &mStart.at), 0.9999f);

    for (const std::string sCamera : {"_LookAt", "_Up"}) {
        SCOPED_TRACE(sCamera);
        TBezier firstCamera, lastCamera;
        ASSERT_NE(nullptr, ReadDemoCurve(firstCamera, "S1" + sCamera));
        ASSERT_NE(nullptr, ReadDemoCurve(lastCamera, "S3" + sCamera));
        TVector3 vStart, vEnd;
        firstCamera.GetPosition(&vStart, firstCamera.GetStartTime(), -1);
        lastCamera.GetPosition(&vEnd, lastCamera.GetEndTime(), -1);
        EXPECT_LT((vEnd - vStart).Length(), 0.01f);
    }
}

} // namespace
