#include "Game/Main/Actors/GameLevel.h"

#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/Explosion.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameData.h"
#include "Game/Main/Actors/GameLevelData.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/ScreenRectangle.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/Actors/StaticLevelData.h"
#include "Game/Main/Application/AppStateGame.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/Main/HUD/HUD.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "Game/SolidSupport/CollisionObserver.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Kits/RenderWare/RwFile.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "Platform/Device/DeviceTypes.h"
#include "Platform/Files/Drive.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DataError.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/SoundListener.h"
#include "TAV/Sound/SoundMgr.h"
#include "TAV/Sound/SoundSource.h"
#include "TAV/Xml/PackagePlaces.h"
#include "TAV/Xml/XmlArchive.h"

#include <algorithm>

TAV_IMPLEMENT_CLASS(TGameLevel, TLevel, FACTORY_PRIORITY_LEVEL, 1);
TAV_IMPLEMENT_FIELDS(TGameLevel, TLevel);

TAV_PROPERTIES(TGameLevel) {
    TAV_REQUIRED_PROPERTY(POINTER, "AppStateGame", GetAppStateGame);
    TAV_PROPERTY(POINTER, "SectionManager", GetSectionManager);
    // Without it nothing in the level hits anything.
    TAV_REQUIRED_PROPERTY(POINTER, "CollisionSoup", GetCollisionSoup);
    TAV_PROPERTY(REAL, "QuitLength", GetQuitLength, SetQuitLength);
    TAV_REQUIRED_PROPERTY(POINTER, "GamePlaneActor", GetGamePlaneActor);
    TAV_REQUIRED_PROPERTY(POINTER, "BulletPool", GetBulletPool);
    TAV_PROPERTY(BOOLEAN, "QuitGame", GetQuitGame, SetQuitGame);
    TAV_PROPERTY(BOOLEAN, "IsQuitting", GetIsQuitting, SetIsQuitting);
    TAV_PROPERTY(BOOLEAN, "DebugMode", GetDebugMode, SetDebugMode);
    TAV_PROPERTY(BOOLEAN, "DebugCamSwitch", GetDebugCamSwitch, SetDebugCamSwitch);
    TAV_PROPERTY(BOOLEAN, "RenderWatch", GetRenderWatch, SetRenderWatch);
    TAV_PROPERTY(POINTER, "DebugCamera", GetDebugCamera);
    TAV_REQUIRED_PROPERTY(POINTER, "GameCamera", GetGameCamera);
    TAV_REQUIRED_PROPERTY(POINTER, "HUD", GetHUD);
    TAV_REQUIRED_PROPERTY(POINTER, "DemoMusic", GetDemoMusic, SetDemoMusic);
    TAV_PROPERTY(POINTER, "GameLevelData", GetGameLevelData, SetGameLevelData);
    TAV_REQUIRED_PROPERTY(POINTER, "GameOverRectangle", GetGameOverRectangle, SetGameOverRectangle);
}

template <class TArchive>
void TGameLevel::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "AppStateGame", m_pAppStateGame);
    ExchangeNamedValue(pArchive, "SectionManager", m_pSectionManager);
    ExchangeNamedValue(pArchive, "CollisionSoup", m_pCollisionSoup);
    ExchangeNamedValue(pArchive, "QuitLength", m_fQuitLength);
    ExchangeNamedValue(pArchive, "GamePlaneActor", m_pGamePlaneActor);
    ExchangeNamedValue(pArchive, "BulletPool", m_pBulletPool);
    ExchangeNamedValue(pArchive, "DebugCamera", m_pDebugCamera);
    ExchangeNamedValue(pArchive, "GameCamera", m_pGameCamera);
    ExchangeNamedValue(pArchive, "HUD", m_pHUD);
    ExchangeNamedValue(pArchive, "DemoMusic", m_pDemoMusic);
    ExchangeNamedValue(pArchive, "GameLevelData", m_pGameLevelData);
    ExchangeNamedValue(pArchive, "GameOverRectangle", m_pGameOverRectangle);
}

TGameLevel::TGameLevel() = default;

TGameLevel::~TGameLevel()
{
    if (TScreenRectangle* pRectangle = m_pGameOverRectangle.GetLivePtr()) {
        m_pGameOverRectangle.Reset();
        MarkAsGarbage(pRectangle);
    }
}

TGameLevel* TGameLevel::GetCurrent()
{
    TApplication* pApplication = TApplication::GetSingleton();
    if (pApplication == nullptr)
        return nullptr;
    TInstance* pLevel = pApplication->GetCurLevel();
    if (pLevel == nullptr || static_cast<void*>(pLevel) == TAV_INVALID_PTR)
        return nullptr;
    return Cast<TGameLevel>(pLevel);
}

TGamePlaneActor* TGameLevel::GetCurrentGamePlane()
{
    TGameLevel* pLevel = GetCurrent();
    return pLevel != nullptr ? pLevel->GetGamePlaneActor() : nullptr;
}

TCollisionSoup* TGameLevel::GetCurrentCollisionSoup()
{
    TGameLevel* pLevel = GetCurrent();
    return pLevel != nullptr ? pLevel->GetCollisionSoup() : nullptr;
}

TActor* TGameLevel::GetPlayPlane() const { return GetGamePlaneActor(); }

void TGameLevel::SetAppStateGame(TAppStateGame* pState) { m_pAppStateGame.Assign(pState); }

void TGameLevel::SetSectionManager(TSectionManager* pSectionManager) { m_pSectionManager.Assign(pSectionManager); }

void TGameLevel::SetCollisionSoup(TCollisionSoup* pSoup) { m_pCollisionSoup.Assign(pSoup); }

void TGameLevel::SetGamePlaneActor(TGamePlaneActor* pGamePlane) { m_pGamePlaneActor.Assign(pGamePlane); }

void TGameLevel::SetBulletPool(TParticlePool* pPool) { m_pBulletPool.Assign(pPool); }

void TGameLevel::SetHUD(THUD* pHUD) { m_pHUD.Assign(pHUD); }

void TGameLevel::SetDemoMusic(TSoundSource* pMusic) { m_pDemoMusic.Assign(pMusic); }

void TGameLevel::SetGameLevelData(TGameLevelData* pData) { m_pGameLevelData.Assign(pData); }

void TGameLevel::SetGameOverRectangle(TScreenRectangle* pRectangle) { m_pGameOverRectangle.Assign(pRectangle); }

void TGameLevel::Initialize(bool bPropertiesRead)
{
    // The running level read back over itself (a saved level loaded again) keeps the level package
    // and file that it loaded, and the instances they made.
    const bool bRunning = GetCurrent() == this;
    TLevel::Initialize(bPropertiesRead);
    m_bReadFromPackage = bPropertiesRead;
    if (!bRunning)
        LoadLevel();
}

void TGameLevel::LoadLevel()
{
    // Without its game state (the package's load named it) the level is never played.
    if (TAppStateGame* pState = GetAppStateGame())
        pState->SetGameLevel(this);
    TApplication* pApplication = TApplication::GetSingleton();
    if (!TAV_ASSERT(pApplication != NULL))
        return;
    pApplication->SetCurLevel(this);

    TGameData* pGameData = pApplication->GetGameData();
    TStaticLevelData* pLevelToPlay = TAV_ASSERT(pGameData != NULL) ? pGameData->GetLevelToPlay() : nullptr;
    if (pLevelToPlay != nullptr) {
        // The game ends on a level package that cannot be read, with the line its load printed;
        // one that is not named, or not there, was named at its package line as it was read.
        const char* pFilename = pLevelToPlay->GetFilename();
        if (TrimBlanks(pFilename).empty() || !rwfexist(GetDataPath(pFilename))) {
            pApplication->StopForUnreadablePackage();
            return;
        }
        TXmlArchive archive;
        if (!archive.LoadWholeFile(GetDataPath(pFilename), ELoadMode::LOAD_AUTO)) {
            pApplication->StopForUnreadablePackage();
            return;
        }
    }
    // The level data of the package has bound itself to this level while it loaded. Level data
    // that the load destroyed (an instance of the level's context kept in another package, named
    // as it died) is as good as none.
    TGameLevelData* pLevelData = GetGameLevelData();
    if (pLevelData == nullptr) {
        ReportNoLevelData(pGameData, pLevelToPlay);
        pApplication->StopForUnreadablePackage();
        return;
    }
    // A level file that is not there, or of another kind (its name then reads as none), was named
    // at its package's line: the level plays without its static geometry.
    const TFixedString<256> sLevelFile(GetDataPath(pLevelData->GetZelFilenameXBox()));
    if (*pLevelData->GetZelFilenameXBox() != '\0' && Platform::DriveFileExists(sLevelFile))
        Load(sLevelFile);

    if (TSoundSource* pMusic = GetDemoMusic())
        pMusic->Play();
    BindDebugInput();
    pApplication->SetRequestReset(true);
}

void TGameLevel::ReportNoLevelData(const TGameData* pGameData, const TStaticLevelData* pLevelToPlay)
{
    // Without a level chosen, the game data's chain broke where its load named it (or its code
    // was told): the game data sums up why the game stops.
    if (pLevelToPlay == nullptr && pGameData != nullptr) {
        pGameData->TellNoLevelToPlay();
        return;
    }
    const std::string sPackage =
        pLevelToPlay != nullptr ? " the level package " + std::string(PackageFileName(pLevelToPlay->GetFilename())) : "";
    const std::string sMessage = std::string(LabelInstance(this)) + ": no TGameLevelData of" +
                                 (sPackage.empty() ? " the packages" : sPackage) +
                                 " names this level in its GameLevel: there is no level to play";
    if (const TPackagePlace* pPlace = FindPackagePlace(this))
        DataErrorFailed(pPlace->m_pFile->c_str(), static_cast<int>(pPlace->m_nLine), sMessage.c_str());
    else
        TAV_ASSERT_MSG(false, sMessage.c_str());
}

void TGameLevel::Start()
{
    TLevel::Start();
    if (TGamePlaneActor* pGamePlane = GetGamePlaneActor())
        pGamePlane->Start();
}

void TGameLevel::Update(float fFrameTime)
{
    TLevel::Update(fFrameTime);
    HandleDebugInput(fFrameTime);
    UpdateSoundListener();
    TestLevelCollisions();
    if (TCollisionSoup* pSoup = m_pCollisionSoup.GetLivePtr())
        pSoup->Update();
    if (THUD* pHUD = m_pHUD.GetLivePtr())
        pHUD->Update(fFrameTime);
    UpdateGameOver(fFrameTime);
}

void TGameLevel::UpdateSoundListener()
{
    // Without the game camera (the package's check named it) the listener stays where it is.
    TSceneCamera* pCamera = m_pGameCamera.GetLivePtr();
    if (pCamera == nullptr)
        return;
    TApplication* pApplication = TApplication::GetSingleton();
    TSoundMgr* pSoundMgr = pApplication != nullptr ? pApplication->GetSoundMgr() : nullptr;
    TSoundListener* pListener = pSoundMgr != nullptr ? pSoundMgr->GetListener() : nullptr;
    if (pListener != nullptr)
        pListener->SetOrientation(pCamera->GetWorldTransform());
}

void TGameLevel::TestLevelCollisions()
{
    for (TActivity* pActivity : m_DescendantList) {
        auto* pObserver = Cast<ICollisionObserver>(pActivity);
        if (pObserver == nullptr)
            continue;
        TCollisionObject* pObject = pObserver->GetCollisionObject();
        if (pObject == nullptr)
            continue;
        TLevelCollisionInfo info;
        info.p3Start = pObject->GetPreviousPosition();
        info.p3End = pObject->GetCurrentPosition();
        if (IntersectSegment(GetParts(), info))
            pObject->StoreLevelCollision(info);
    }
}

bool TGameLevel::IsAnyFighterEnabled()
{
    TGamePlaneActor* pGamePlane = m_pGamePlaneActor.GetLivePtr();
    if (pGamePlane == nullptr)
        return false;
    for (TFighterActor* pFighter : pGamePlane->GetFighterList())
        if (pFighter != nullptr && pFighter->GetIsEnabled())
            return true;
    return false;
}

void TGameLevel::UpdateGameOver(float fFrameTime)
{
    TScreenRectangle* pRectangle = m_pGameOverRectangle.GetLivePtr();
    if (IsAnyFighterEnabled()) {
        if (pRectangle != nullptr)
            pRectangle->SetIsVisible(false);
        return;
    }
    if (pRectangle != nullptr) {
        pRectangle->SetIsVisible(true);
        pRectangle->SetSrcBlend(Platform::BLEND_SRC_ALPHA);
        pRectangle->SetDestBlend(Platform::BLEND_INV_SRC_ALPHA);
        // A length that is not positive ends the game at once, fully faded.
        const float fAlpha = m_fQuitLength > 0.0f ? std::min(m_fGameOverTime / m_fQuitLength, 1.0f) : 1.0f;
        pRectangle->SetColor({1.0f, 1.0f, 1.0f, fAlpha});
    }
    if (m_fGameOverTime >= m_fQuitLength)
        m_bQuitGame = true;
    m_fGameOverTime += fFrameTime;
}

void TGameLevel::Render()
{
    TLevel::Render();
    // What the package left out (its check named it) is not drawn.
    if (THUD* pHUD = m_pHUD.GetLivePtr())
        pHUD->Render();
    if (TScreenRectangle* pRectangle = m_pGameOverRectangle.GetLivePtr())
        pRectangle->Render();
}

void TGameLevel::Reset()
{
    ResetLevelClock();
    TLevel::Reset();
}

void TGameLevel::OnDescendantAdded(TActivityContainer* pContainer, TActivity* pActivity)
{
    TLevel::OnDescendantAdded(pContainer, pActivity);
    m_DescendantList.push_back(pActivity);
}

void TGameLevel::OnDescendantRemoved(TActivityContainer* pContainer, TActivity* pActivity)
{
    TLevel::OnDescendantRemoved(pContainer, pActivity);
    std::erase(m_DescendantList, pActivity);
}

void TGameLevel::SpawnExplosion(const RwMatrix& mWorld, bool bEnemy)
{
    TGamePlaneActor* pGamePlane = GetGamePlaneActor();
    if (pGamePlane == nullptr)
        return;
    // The explosion hangs under the plane's node in the level's scene: a package that left either
    // unset named it at load, and the level shows no explosion.
    if ((m_bReadFromPackage && GetSceneRoot() == nullptr) ||
        (pGamePlane->GetReadFromPackage() && pGamePlane->GetSceneNode() == nullptr))
        return;
    RwV3d vPosition;
    RwV3dTransformPoint(&vPosition, &mWorld.pos, pGamePlane->GetWorldTransformInverse());

    auto* pNode = static_cast<TSceneNode*>(TSceneNode::GetFactory()->CreateInstance());
    pNode->SetRoot(GetSceneRoot());
    TSceneNode* pPlaneNode = pGamePlane->GetSceneNode();
    TAV_ASSERT(pPlaneNode != NULL);
    pNode->SetParent(pPlaneNode);
    pNode->Initialize(false);

    auto* pExplosion = static_cast<TExplosion*>(TExplosion::GetFactory()->CreateInstance());
    pExplosion->SetParentActivity(this);
    pExplosion->AddDependency(pGamePlane);
    pExplosion->SetSceneElement(pNode);
    pExplosion->SetInitialPosition(vPosition);
    pExplosion->SetEnemy(bEnemy);
    pExplosion->SetDontUpdateThisFrame(true);
    pExplosion->Initialize(false);
    ReportGameEvent(EGameEvent::ExplosionStarted, pExplosion, vPosition);
}
