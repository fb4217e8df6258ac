#pragma once
// TStraightBulletActor: a bullet that flies in a straight line at a constant Velocity (units per
// second, in the coordinates of the element it hangs under), whatever its own orientation. An
// enemy's turret fire hangs these under the game plane's node, so they travel with the plane.
// The game plane is updated before the bullet in each frame.
#include "Game/Main/Actors/BulletActor.h"
#include "TAV/Core/Vector3.h"

class TStraightBulletActor : public TBulletActor {
    TAV_DECLARE_CLASS(TStraightBulletActor);
    // The bullet's part, then "Velocity".
    TAV_DECLARE_FIELDS();

public:
    // The bullet's initialisation; then the game plane goes first in each frame.
    void Initialize(bool bPropertiesRead) override;
    // Moves by Velocity x the frame time, then the bullet's step.
    void UpdateSelf(float fFrameTime) override;

    const TVector3& GetVelocity() const { return m_vVelocity; }
    void SetVelocity(const RwV3d& vVelocity) { m_vVelocity = vVelocity; }

private:
    TVector3 m_vVelocity{0.0f, 0.0f, 0.0f};
};
