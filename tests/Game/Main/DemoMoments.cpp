/*
 * Loads the demo packages with the performance counter and the first pad under its own control,
 * then steps the level frame by frame. Each frame advances the manual counter and the frame count
 * by the same step, and the autopilot's time comes from that count, so runs repeat exactly. The
 * run methods all go through Frame(), which also tracks how long the active section has lasted.
 * The destructor gives the counter and the pad back.
 */
#include "Game/Main/DemoMoments.h"

#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwFrame.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "Platform/Pads/Pads.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Input/InputManager.h"
#include "TAV/Xml/XmlArchive.h"

#include <cmath>

namespace TestSupport {

DemoMoments::DemoMoments(float fStep) : m_fStep(fStep)
{
    m_pPreviousCounter = Platform::SetCounterSource(&m_Counter);
    // The port is scripted before the packages load, so that no other pad takes it.
    Platform::SetPadScript(0, [this] {
        return m_bPiloted ? m_Pilot.Steer(static_cast<double>(m_nFrames) * m_fStep) : m_HeldPad;
    });
    for (const char* pPackage : {"Data\\_packages\\_Application_Xbox.xmp", "Data\\_packages\\_Game.xmp"}) {
        TXmlArchive archive;
        archive.LoadFromFile(pPackage, ELoadMode::LOAD_AUTO);
    }
    // Either pointer may end up null; then the level is not started, and callers must check
    // Loaded() first, since the other methods use both pointers unchecked.
    m_pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
    m_pPlane = m_pLevel != nullptr ? m_pLevel->GetGamePlaneActor() : nullptr;
    if (Loaded())
        m_pLevel->Start();
}

DemoMoments::~DemoMoments()
{
    // The script captures this object, so it must not outlive it.
    Platform::SetPadScript(0, nullptr);
    Platform::SetCounterSource(m_pPreviousCounter);
}

void DemoMoments::Frame()
{
    TApplication::GetSingleton()->GetInputMgr()->Update(m_fStep);
    m_pLevel->BeginFrame(m_fStep);
    m_pLevel->Update(m_fStep);
    m_pLevel->EndFrame(m_fStep);
    TerminateGarbage();
    m_Counter.AdvanceSeconds(m_fStep);
    ++m_nFrames;
    const std::string section = ActiveSection();
    // The frame in which a section becomes active counts as 0, the next one as 1.
    m_nSectionFrames = section == m_Section ? m_nSectionFrames + 1 : 0;
    m_Section = section;
}

bool DemoMoments::RunToSection(const char* pSection, float fSeconds, int nMaxFrames)
{
    // Rounded, as the float quotient can fall just short of a whole number: 12 seconds at 1/30
    // give 360 frames.
    const int nFramesIn = static_cast<int>(std::lround(fSeconds / m_fStep));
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
    for (int i = std::lround(fSeconds / m_fStep); i > 0; --i)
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
    // This also keeps the divisions by z below away from zero.
    if (vCamera.z <= RwCameraGetNearClipPlane(pCamera))
        return std::nullopt;
    // The camera's right vector points to the picture's left.
    const RwV2d& window = *RwCameraGetViewWindow(pCamera);
    const RwV2d& offset = *RwCameraGetViewOffset(pCamera);
    // With offset 0 and window.x 0.5, a point at x/z = 0.25 gives -0.5, hence 0.25 of the width:
    // left of the middle.
    const float fAcross = (offset.x - vCamera.x / vCamera.z) / window.x;
    const float fUp = (vCamera.y / vCamera.z - offset.y) / window.y;
    return RwV2d{0.5f + 0.5f * fAcross, 0.5f - 0.5f * fUp};
}

} // namespace TestSupport
