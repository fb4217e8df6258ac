#pragma once
// TPlayerGameSettings: a player's game settings: the level that the game starts, "LastLevel".
// The first current player's settings choose the level of every game (see TGameData).
#include "Game/Main/Actors/StaticLevelData.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"

class TPlayerGameSettings : public TInstance {
    TAV_DECLARE_CLASS(TPlayerGameSettings);
    TAV_DECLARE_FIELDS();

public:
    // NULL when unset or when the level data is gone.
    TStaticLevelData* GetLastLevel() const { return m_pLastLevel.GetLivePtr(); }
    void SetLastLevel(TStaticLevelData* pLastLevel) { m_pLastLevel.Assign(pLastLevel); }

private:
    TRawPtr<TStaticLevelData> m_pLastLevel;
};
