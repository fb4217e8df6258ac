#include "Game/Main/DemoMoments.h"

#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwFrame.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Input/InputManager.h"
#include "TAV/Xml/XmlArchive.h"

#include <algorithm>
#include <cmath>

namespace TestSupport {

namespace {

// The plane's depth beyond which an enemy counts as in front of it.
constexpr float MIN_TARGET_DEPTH = 0.1f;

int16_t StickValue(float fFraction) { return static_cast<int16_t>(std::clamp(fFraction, -1.0f, 1.0f) * 32767.0f); }

} // namespace

DemoMoments::DemoMoments(VirtualPad& pad) : m_Pad(pad)
{
    for (const char* pPackage : {"Data\\_packages\\_Application_Xbox.xmp", "Data\\_packages\\_Game.xmp"}) {
        TXmlArchive archive;
        archive.LoadFromFile(pPackage, ELoadMode::LOAD_AUTO);
    }
    m_pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
    m_pPlane = m_pLevel != nullptr ? m_pLevel->GetGamePlaneActor() : nullptr;
    if (Loaded())
        m_pLevel->Start();
}

DemoMoments::~DemoMoments()
{
    // The level takes its live bullets with it, as when a game ends, before the sound objects go.
    if (TInstance* pLevel = FindInstanceByName("GameLevel.Game"))
        MarkAsGarbage(pLevel);
    TerminateGarbage();
}

void DemoMoments::SetFiring(bool bFiring)
{
    m_bFiring = bFiring;
    if (!bFiring) {
        m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    }
}

void DemoMoments::Frame()
{
    if (m_bFiring)
        Aim();
    TApplication::GetSingleton()->GetInputMgr()->Update(FRAME);
    m_pLevel->BeginFrame(FRAME);
    m_pLevel->Update(FRAME);
    m_pLevel->EndFrame(FRAME);
    TerminateGarbage();
    ++m_nFrames;
    const std::string section = ActiveSection();
    m_nSectionFrames = section == m_Section ? m_nSectionFrames + 1 : 0;
    m_Section = section;
}

bool DemoMoments::RunToSection(const char* pSection, float fSeconds, int nMaxFrames)
{
    const int nFramesIn = static_cast<int>(std::lround(fSeconds / FRAME));
    return RunUntil([&] { return m_Section == pSection && m_nSectionFrames >= nFramesIn; }, nMaxFrames);
}

bool DemoMoments::RunUntil(const std::function<bool()>& fnReached, int nMaxFrames)
{
    for (int i = 0; i < nMaxFrames; ++i) {
        Frame();
        if (fnReached())
            return true;
    }
    return false;
}

void DemoMoments::RunFor(float fSeconds)
{
    for (int i = std::lround(fSeconds / FRAME); i > 0; --i)
        Frame();
}

void DemoMoments::Render()
{
    TApplication::GetSingleton()->BeginRender();
    m_pLevel->RenderAll();
}

std::string DemoMoments::ActiveSection() const
{
    const TFlowMarker* pMarker = m_pPlane->GetFlowMarker();
    const TFlowSection* pSection = pMarker != nullptr ? pMarker->GetActiveSection() : nullptr;
    return pSection != nullptr ? pSection->GetName() : "";
}

std::optional<RwV2d> DemoMoments::PicturePoint(const RwV3d& vWorld) const
{
    const TSceneCamera* pSceneCamera = m_pLevel->GetSceneCamera();
    const RwCamera* pCamera = pSceneCamera != nullptr ? pSceneCamera->GetRwCamera() : nullptr;
    RwFrame* pFrame = pCamera != nullptr ? RwCameraGetFrame(pCamera) : nullptr;
    RwMatrix view;
    if (pFrame == nullptr || RwMatrixInvert(&view, RwFrameGetLTM(pFrame)) == nullptr)
        return std::nullopt;
    RwV3d vCamera;
    RwV3dTransformPoint(&vCamera, &vWorld, &view);
    if (vCamera.z <= RwCameraGetNearClipPlane(pCamera))
        return std::nullopt;
    // The camera's right vector points to the picture's left.
    const RwV2d& window = *RwCameraGetViewWindow(pCamera);
    const RwV2d& offset = *RwCameraGetViewOffset(pCamera);
    const float fAcross = (offset.x - vCamera.x / vCamera.z) / window.x;
    const float fUp = (vCamera.y / vCamera.z - offset.y) / window.y;
    return RwV2d{0.5f + 0.5f * fAcross, 0.5f - 0.5f * fUp};
}

std::optional<RwV3d> DemoMoments::NearestTarget() const
{
    const RwMatrix& toPlane = *m_pPlane->GetWorldTransformInverse();
    std::optional<RwV3d> target;
    float fNearest = 0.0f;
    for (TActivity* pActivity : m_pLevel->GetDescendantList()) {
        auto* pEnemy = Cast<TEnemyActor>(pActivity);
        if (pEnemy == nullptr || !pEnemy->IsOnGamePlane())
            continue;
        const RwV3d& vWorld = pEnemy->GetWorldTransform()->pos;
        RwV3d vOnPlane;
        RwV3dTransformPoint(&vOnPlane, &vWorld, &toPlane);
        if (vOnPlane.z > MIN_TARGET_DEPTH && (!target || vOnPlane.z < fNearest)) {
            target = vWorld;
            fNearest = vOnPlane.z;
        }
    }
    return target;
}

void DemoMoments::Aim()
{
    TFighterActor* pFighter = m_pPlane->GetFirstFighter();
    const std::optional<RwV3d> target = NearestTarget();
    const std::optional<RwV2d> from =
        pFighter != nullptr ? PicturePoint(pFighter->GetWorldTransform()->pos) : std::nullopt;
    const std::optional<RwV2d> to = target ? PicturePoint(*target) : std::nullopt;
    // Straight up the picture when there is nothing to aim at: the fighter fires all the same.
    float fRight = 0.0f;
    float fDown = -1.0f;
    if (from && to) {
        const float fLength = std::hypot(to->x - from->x, to->y - from->y);
        if (fLength > 1e-6f) {
            fRight = (to->x - from->x) / fLength;
            fDown = (to->y - from->y) / fLength;
        }
    }
    // The stick's y points down, as the picture's rows run.
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, StickValue(fRight));
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, StickValue(fDown));
}

} // namespace TestSupport
