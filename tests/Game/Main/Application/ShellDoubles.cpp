/*
 * Doubles that turn calls from the application shell into entries in one shared log,
 * TTestState::s_aLog, so a test can compare the order of calls as a single string. Most log first
 * and then call a base class, which puts entries made deeper down after the caller's own. Time
 * passes only where a double spends seconds on the manual counter.
 */
#include "ShellDoubles.h"

#include "Game/Engine/General/Clock.h"
#include "Game/Main/Application/Application.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/NamedValue.h"

#include <cstdio>

TAV_IMPLEMENT_CLASS(TProbeMainState, TAppStateMain, FACTORY_PRIORITY_APPLICATION, 1);
TAV_IMPLEMENT_CLASS(TTestGameLevel, TGameLevel, FACTORY_PRIORITY_LEVEL, 1);
TAV_IMPLEMENT_CLASS(TTestCategory, TCategory, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_CLASS(TTestControllerCategory, TTestCategory, FACTORY_PRIORITY_CONTROLLER, 1);
TAV_IMPLEMENT_CLASS(TBareCategory, TCategory, FACTORY_PRIORITY_DATA, 1);

namespace {

void LogWithTime(const char* pWhat, float fFrameTime)
{
    // Six significant digits hide float rounding: a frame of 0.1f after "level:end" is logged as
    // "level:end 0.1".
    char sText[64];
    std::snprintf(sText, sizeof(sText), "%s %g", pWhat, static_cast<double>(fFrameTime));
    TTestState::s_aLog.push_back(sText);
}

} // namespace

void SpendSeconds(double fSeconds)
{
    if (g_pShellTestCounter != nullptr)
        g_pShellTestCounter->AdvanceSeconds(fSeconds);
}

void TProbeMainState::Update(float fFrameTime)
{
    // Asked before the base update, which may enter the next sub-state; asked afterwards, the
    // frame that enters one would lose its "main:update".
    if (GetSubState() == nullptr)
        TTestState::s_aLog.push_back("main:update");
    TAppStateMain::Update(fFrameTime);
    if (GetIsDone() && m_pGarbageWhenDone.GetLivePtr() != nullptr)
        MarkAsGarbage(m_pGarbageWhenDone.GetLivePtr());
}

void TProbeMainState::Render()
{
    TTestState::s_aLog.push_back("main:render");
    if (GetIsDone()) {
        // The raw pointer stays set after its instance has gone, so the two tests together tell
        // "gone" from "never assigned".
        if (m_pGarbageWhenDone != NULL && m_pGarbageWhenDone.GetLivePtr() == nullptr)
            TTestState::s_aLog.push_back("main:garbage-gone");
        SpendSeconds(m_fLastRenderSeconds);
    }
}

void TTestGameLevel::Initialize(bool bPropertiesRead)
{
    // Goes straight to TLevel, so no Initialize of TGameLevel's own runs.
    TLevel::Initialize(bPropertiesRead);
    if (TAppStateGame* pGameState = GetAppStateGame())
        pGameState->SetGameLevel(this);
    TApplication::GetSingleton()->SetCurLevel(this);
    SpendSeconds(s_fLoadSeconds);
    TApplication::GetSingleton()->SetRequestReset(true);
}

void TTestGameLevel::Start() { TTestState::s_aLog.push_back("level:start"); }

void TTestGameLevel::Update(float fFrameTime)
{
    LogWithTime("level:update", fFrameTime);
    TLevel::Update(fFrameTime);
    // The count belongs to the instance but the limit is static: a value left by one test also
    // applies to levels created later.
    if (++m_nUpdates == s_nQuitAtUpdate) {
        TTestState::s_aLog.push_back("quit");
        SetQuitGame(true);
    }
}

void TTestGameLevel::BeginFrame(float fFrameTime)
{
    LogWithTime("level:begin", fFrameTime);
    TActivityContainer::BeginFrame(fFrameTime);
}

void TTestGameLevel::EndFrame(float fFrameTime)
{
    LogWithTime("level:end", fFrameTime);
    TActivityContainer::EndFrame(fFrameTime);
}

void TTestGameLevel::Render()
{
    TTestState::s_aLog.push_back("level:render");
    SpendSeconds(s_fRenderSeconds);
}

void TTestGameLevel::RenderDebug() { TTestState::s_aLog.push_back("level:renderdebug"); }

void TTestGameLevel::Reset()
{
    TTestState::s_aLog.push_back("level:reset");
    TLevel::Reset();
}

void TTestSpawnArgs::Reset()
{
    TSpawnArgs::Reset();
    m_pCompanion = nullptr;
}

void TTestCategory::OnPropertiesChanged()
{
    TCategory::OnPropertiesChanged();
    // ReadProperties only stores the value; a "Value" of 21 becomes 42 here.
    m_nDerived = 2 * m_nValue;
    m_bListedWhenDerived = m_CategoryNode.IsLinked();
}

void TTestCategory::ReadProperties(IArchiveReader* pReader)
{
    TCategory::ReadProperties(pReader);
    ReadNamedValue(pReader, "Value", m_nValue);
}

void TTestCategory::PrepareInstance(TSpawnArgs& args)
{
    // Must be saved before the new clock overwrites it below.
    m_pSeenAtPrepare = args.out_pInstance;
    TTestState::s_aLog.push_back("category:prepare");
    args.out_pInstance = TClock::GetFactory()->CreateInstance();
}

void TTestCategory::SetUpInstance(TSpawnArgs& args)
{
    TTestState::s_aLog.push_back("category:setup");
    // The unchecked cast relies on the record coming from this category's CreateSpawnArgs.
    static_cast<TTestSpawnArgs&>(args).m_pCompanion = args.out_pInstance;
}

void TTestCategory::InitializeInstance(TSpawnArgs& args)
{
    TTestState::s_aLog.push_back("category:initialize");
    args.out_pInstance->Initialize(false);
}

std::string TakeLog()
{
    std::string sText = JoinedLog();
    TTestState::s_aLog.clear();
    return sText;
}
