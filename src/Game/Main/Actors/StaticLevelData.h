#pragma once
// TStaticLevelData: a level that the game knows, by the file name of the level's instance
// package (relative to the data root). The game data lists the known levels; a player's game
// settings name the one to play as their "LastLevel", and the game level loads its package.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"

class TStaticLevelData : public TInstance {
    TAV_DECLARE_CLASS(TStaticLevelData);

public:
    const char* GetFilename() const { return m_sFilename; }

    void WriteProperties(IArchiveWriter* pWriter) override;
    void WriteSnapshot(TSnapshot* pSnapshot) override;
    void ReadProperties(IArchiveReader* pReader) override;
    void ReadSnapshot(TSnapshot* pSnapshot) override;

private:
    template <class TArchive>
    void ExchangeProperties(TArchive* pArchive);

    TFixedString<256> m_sFilename;
};
