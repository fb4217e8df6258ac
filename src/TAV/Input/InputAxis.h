#pragma once
// An analog channel: the mean of its bound controls' values; pressed at a mean of the threshold
// (0.4) or more, so a stick held in its negative direction is not pressed.
#include "TAV/Input/InputChannel.h"

class TInputAxis : public TInputChannel {
public:
    void Update(TInputManager* pManager, float fTime) override;
};
