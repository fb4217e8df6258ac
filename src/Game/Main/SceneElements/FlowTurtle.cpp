/*
 * Stores a curve time and, in each update while enabled, takes the path's matrix at that time as
 * the actor's local transform. The transform is set before the actor's own step, which therefore
 * runs with the new place.
 */
#include "Game/Main/SceneElements/FlowTurtle.h"

#include "Game/Engine/Scene/Bezier.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TFlowTurtle, TActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TFlowTurtle, TActor);

TAV_PROPERTIES(TFlowTurtle) {
    TAV_PROPERTY(REAL, "Position", GetPosition, SetPosition);
    TAV_PROPERTY(BOOLEAN, "Enabled", GetEnabled, SetEnabled);
}

void TFlowTurtle::Initialize(bool bPropertiesRead)
{
    TActor::Initialize(bPropertiesRead);
    // A time set before initialisation is dropped here.
    m_fPosition = 0.0f;
    UpdateSelf(0.0f);
}

void TFlowTurtle::UpdateSelf(float fFrameTime)
{
    // Enabled without a path, the turtle stays put.
    if (m_bEnabled && TAV_ASSERT(m_pBezier != NULL)) {
        TMatrix mFrame;
        m_pBezier->GetMatrix(m_fPosition, &mFrame, -1);
        SetLocalTransform(&mFrame);
    }
    TActor::UpdateSelf(fFrameTime);
}

template <class TArchive>
void TFlowTurtle::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Position", m_fPosition);
    ExchangeNamedValue(pArchive, "Enabled", m_bEnabled);
}
