#pragma once
// TStaticLevelData: a level that the game knows, by the file name of the level's instance
// package (relative to the data root). The game data lists the known levels; a player's game
// settings name the one to play as their "LastLevel", and the game level loads its package.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"

class TStaticLevelData : public TInstance {
    TAV_DECLARE_CLASS(TStaticLevelData);
    TAV_DECLARE_FIELDS();

public:
    const char* GetFilename() const { return m_sFilename; }

private:
    TFixedString<256> m_sFilename;
};
