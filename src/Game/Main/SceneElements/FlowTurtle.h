#pragma once
// TFlowTurtle: a point that stands on a flow spline's path at a curve time and takes the path's
// frame there as its own: its at axis runs along the path, its right axis stays level. The flow
// marker's directed turtle is the flow frame of a directed section; in a free section each spline
// has a turtle of its own that follows the marker's nearest point on that spline.
//
// Setting the time only stores it: the turtle moves to it in its update (the callers run it with
// no elapsed time to move it at once), and only while it is enabled. It rides a path that its
// spline owns and keeps.
#include "Game/Engine/ActorSystem/Actor.h"
#include "TAV/Core/ClassMacros.h"

class TBezier;

class TFlowTurtle : public TActor {
    TAV_DECLARE_CLASS(TFlowTurtle);
    TAV_DECLARE_FIELDS();

public:
    // The actor's initialisation, then the turtle stands at time 0.
    void Initialize(bool bPropertiesRead) override;
    // While enabled, moves to the path's frame at the turtle's time; then the actor's step.
    void UpdateSelf(float fFrameTime) override;

    float GetPosition() const { return m_fPosition; }
    void SetPosition(float fPosition) { m_fPosition = fPosition; }
    bool GetEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    TBezier* GetBezier() const { return m_pBezier; }
    void SetBezier(TBezier* pBezier) { m_pBezier = pBezier; }

private:
    float m_fPosition = 0.0f;
    bool m_bEnabled = false;
    TBezier* m_pBezier = nullptr;
};
