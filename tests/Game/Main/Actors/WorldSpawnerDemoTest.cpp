// The demo level's world spawner as the build writes it: flying the demo flow, its cannon wakes
// at its trigger on S1 and takes its three paths in turn (two on S1, one on S3), crossing ahead of
// the game plane on the first, and sleeps again on S3.
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/Actors/WorldCannonActor.h"
#include "Game/Main/DemoData.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using WorldSpawnerDemoTest = DemoDataTest;

TEST_F(WorldSpawnerDemoTest, TheCannonWakesTakesItsThreePathsAheadOfThePlaneAndSleeps)
{
    TestSupport::LoadDemoPackages();
    auto* pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
    auto* pPlane = Cast<TGamePlaneActor>(FindInstanceByName("GamePlane.Game"));
    auto* pCannon = Cast<TWorldCannonActor>(FindInstanceByName("WorldSpawner.Cannon"));
    ASSERT_NE(nullptr, pLevel);
    ASSERT_NE(nullptr, pPlane);
    ASSERT_NE(nullptr, pCannon);
    EXPECT_EQ(FindInstanceByName("GamePlaneFlowMarker"), pCannon->GetFlowMarker());
    pLevel->Start();

    // What the cannon is doing, logged at each change: asleep, or awake on a path.
    auto State = [&] {
        if (!pCannon->GetIsAwake())
            return std::string("asleep");
        TRelativeSplineAnimationAsset* pPath = pCannon->GetRelativeSplineAnimationAsset();
        return pPath != nullptr ? std::string(pPath->GetName()) : std::string("awake without a path");
    };
    std::vector<std::string> aLog{State()};
    for (int i = 0; i < 30 * 120 && aLog.size() < 5; ++i) {
        pLevel->BeginFrame(1.0f / 30.0f);
        pLevel->Update(1.0f / 30.0f);
        pLevel->EndFrame(1.0f / 30.0f);
        TerminateGarbage();
        const bool bChanged = State() != aLog.back();
        if (bChanged)
            aLog.push_back(State());
        // The trigger that wakes it may fire after its update in that frame: from the next frame
        // on it is ahead of the plane, beside its flight along S1.
        if (!bChanged && State() == "WorldSpawner.Sweep.Path") {
            const RwMatrix& mPlane = *pPlane->GetWorldTransform();
            RwV3d vToCannon;
            RwV3dSub(&vToCannon, &pCannon->GetWorldTransform()->pos, &mPlane.pos);
            const float fAhead = RwV3dDotProduct(&vToCannon, &mPlane.at);
            ASSERT_GT(fAhead, 2.0f) << "frame " << i;
            ASSERT_LT(RwV3dLength(&vToCannon), 15.0f) << "frame " << i;
        }
    }
    EXPECT_EQ((std::vector<std::string>{"asleep", "WorldSpawner.Sweep.Path", "WorldSpawner.Dive.Path",
                                        "WorldSpawner.Climb.Path", "asleep"}),
              aLog);
}

} // namespace
