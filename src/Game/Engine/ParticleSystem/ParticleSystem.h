#pragma once
// TParticleSystem: the actor that groups the emitters of one particle effect and restarts them
// together. The application's debug test restarts the system named "TestPS" when the loaded data
// has one.
#include "Game/Engine/ActorSystem/ActivityContainer.h"
#include "TAV/Core/ClassMacros.h"

class TParticleSystem : public TActivityContainer {
    TAV_DECLARE_CLASS(TParticleSystem);

public:
    // Restarts every emitter of the system. The emitters register with the system as the
    // particle emitters join the game; until then a system has none.
    void Restart() {}
};
