/*
 * Each frame, render and reset override logs its word before it calls the base class, so the
 * container's own entry precedes whatever that base call causes to be logged. The two descendant
 * hooks only log and do not forward to the base.
 */
#include "TestContainer.h"

#include "TAV/ActivityFramework/ActivityFixture.h"

TAV_IMPLEMENT_CLASS(TTestContainer, TActivityContainer, FACTORY_PRIORITY_ACTIVITY, 1);

void TTestContainer::UpdateSelf(float fFrameTime)
{
    Log("self");
    TActivityContainer::UpdateSelf(fFrameTime);
}

void TTestContainer::BeginFrame(float fFrameTime)
{
    Log("begin");
    TActivityContainer::BeginFrame(fFrameTime);
}

void TTestContainer::EndFrame(float fFrameTime)
{
    Log("end");
    TActivityContainer::EndFrame(fFrameTime);
}

void TTestContainer::Render()
{
    Log("render");
    TActivityContainer::Render();
}

void TTestContainer::RenderDebug()
{
    Log("debug");
    TActivityContainer::RenderDebug();
}

void TTestContainer::Reset()
{
    Log("reset");
    TActivityContainer::Reset();
}

void TTestContainer::OnDescendantAdded(TActivityContainer* pContainer, TActivity* pActivity)
{
    Log("heard " + NameOf(pContainer) + "+" + NameOf(pActivity));
}

void TTestContainer::OnDescendantRemoved(TActivityContainer* pContainer, TActivity* pActivity)
{
    Log("heard " + NameOf(pContainer) + "-" + NameOf(pActivity));
}

void TTestContainer::Log(const std::string& sWhat)
{
    LogActivity(this, sWhat);
    // The callback is optional; calling an empty std::function would throw.
    if (m_fnOnEvent)
        m_fnOnEvent(sWhat);
}
