#pragma once
// The console's input manager: four pad devices, on ports 0 to 3 at device indices 0 to 3, that
// follow plugging and pulling before each poll.
#include "TAV/Input/InputManager.h"

class TInputManagerXbox : public TInputManager {
public:
    void Initialize() override;
    // Pads plugged in during the frame read as connected in the same update.
    void Update(float fElapsed) override;
};
