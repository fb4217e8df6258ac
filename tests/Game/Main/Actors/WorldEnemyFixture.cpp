/*
 * Builds the enemies, markers and path assets that the world enemy and spawner tests share. A path
 * takes the same way as game data: its curve text becomes bytes in the test drive, and the asset
 * reads them back by file name.
 */
#include "WorldEnemyFixture.h"

#include "Game/Engine/Scene/CurveFixture.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowTurtle.h"

TAV_IMPLEMENT_CLASS(TTestWorldEnemy, TWorldEnemyActor, FACTORY_PRIORITY_ACTOR, 1);

TTestWorldEnemy* WorldEnemyTest::MakeWorldEnemy()
{
    auto* pEnemy = Create<TTestWorldEnemy>();
    pEnemy->SetSceneElement(MakeNode(m_pRoot, m_pRoot));
    pEnemy->SetParentActivity(m_pLevel);
    pEnemy->Initialize(false);
    return pEnemy;
}

TFlowMarker* WorldEnemyTest::MakeMarker(const char* pName, const RwMatrix& mTurtle)
{
    auto* pTurtle = Create<TFlowTurtle>();
    pTurtle->SetSceneElement(MakeNode(m_pRoot, m_pRoot));
    // The turtle's node hangs directly below the scene root, so this local frame also serves as
    // the world frame the tests reckon with.
    pTurtle->ResetLocalTransform(&mTurtle);
    auto* pMarker = CreateNamed<TFlowMarker>(pName);
    pMarker->SetFlowTurtleDirected(pTurtle);
    return pMarker;
}

TFlowTurtle* WorldEnemyTest::TurtleOf(TFlowMarker* pMarker) { return pMarker->GetFlowTurtleDirected(); }

std::string WorldEnemyTest::WritePath(const char* pName, const char* pCurveText)
{
    // "Line" gives "Data/Game/Paths/Line.curve"; a second path of the same name goes to the same
    // file.
    const std::string sDataPath = std::string("Data/Game/Paths/") + pName + ".curve";
    m_Drive.WriteFile(sDataPath, TestSupport::CurveBytes(pCurveText));
    return sDataPath;
}

TRelativeSplineAnimationAsset* WorldEnemyTest::MakeAsset(const std::string& sDataPath)
{
    auto* pAsset = Create<TRelativeSplineAnimationAsset>();
    // The name must be set before Initialize, which reads the file once.
    pAsset->SetAnimationFilename(sDataPath.c_str());
    pAsset->Initialize(false);
    return pAsset;
}

TRelativeSplineAnimationAsset* WorldEnemyTest::MakePathAsset(const char* pName, const char* pCurveText)
{
    return MakeAsset(WritePath(pName, pCurveText));
}

