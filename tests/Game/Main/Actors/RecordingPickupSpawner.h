#pragma once
// A pickup spawner that counts the drops it is asked to choose for and chooses none.
#include "Game/Main/Actors/PickupSpawner.h"

class TRecordingPickupSpawner : public TPickupSpawner {
    TAV_DECLARE_CLASS(TRecordingPickupSpawner);

public:
    TPickupCategory* ChoosePickupCategory() override
    {
        ++m_nRequests;
        return nullptr;
    }

    int m_nRequests = 0;
};
